// The non-client area of the classic look: frame, caption and its buttons, scroll bars.
#include "platform/user/src/nonclient.h"

#include <algorithm>

#include "platform/font/wintext.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/menu.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/winpos.h"

namespace pl::user {

HBRUSH CheckerBrush();

// Runs an empty rectangle through AdjustWindowRectEx: the left edge moves out to a negative value,
// whose opposite is the frame width. The client edge is masked out because it lies inside the
// caption and menu, around the client area.
int FrameWidth(const Window* w) {
    RECT in{0, 0, 0, 0};
    AdjustWindowRectEx(&in, w->style & ~static_cast<DWORD>(WS_CAPTION & ~WS_DLGFRAME & ~WS_BORDER),
                       FALSE, w->exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE));
    return -in.left;
}

// The result is in window coordinates, with 0, 0 at the window's top left corner. An empty
// rectangle means there is no caption, which callers test with IsRectEmpty.
RECT CaptionRect(const Window* w) {
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
    // border alone is no caption.
    if ((w->style & WS_CAPTION) != WS_CAPTION)
        return RECT{0, 0, 0, 0};
    int f = FrameWidth(w);
    int width = w->rcWindow.right - w->rcWindow.left;
    int h = (w->exStyle & WS_EX_TOOLWINDOW) ? kSmCaption : kCaption;
    // Stops one row short of the caption height. NcPaint fills that row separately in the face
    // colour.
    return RECT{f, f, width - f, f + h - 1};
}

RECT CloseButtonRect(const Window* w) {
    RECT c = CaptionRect(w);
    if (IsRectEmpty(&c) || !(w->style & WS_SYSMENU))
        return RECT{0, 0, 0, 0};
    // Two pixels stay free above and below, and the button is two wider than high: a caption
    // rectangle 18 tall gives a button 14 high and 16 wide.
    int bh = c.bottom - c.top - 4;
    int bw = bh + 2;
    return RECT{c.right - 2 - bw, c.top + 2, c.right - 2, c.top + 2 + bh};
}

// Either style bit is enough for both buttons to get a place. The one whose bit is missing is
// drawn gray by NcPaint and ignored by NcClick. On false the outputs are left unset.
bool MinMaxButtonRects(const Window* w, RECT* minimize, RECT* maximize) {
    RECT close = CloseButtonRect(w);
    if (IsRectEmpty(&close) || !(w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        return false;
    int bw = close.right - close.left;
    *maximize = RECT{close.left - 2 - bw, close.top, close.left - 2, close.bottom};
    *minimize = RECT{maximize->left - bw, close.top, maximize->left, close.bottom};
    return true;
}

// Takes a screen point and tests from the specific to the general. The sizing frame comes before
// the caption, and whatever inside the window matches no part counts as HTBORDER.
LRESULT NcHitTest(Window* w, POINT pt) {
    RECT wr;
    GetWindowRect(w->hwnd, &wr);
    if (!PtInRect(&wr, pt))
        return HTNOWHERE;
    POINT co = ClientScreenOrigin(w);
    RECT cr{co.x, co.y, co.x + (w->rcClient.right - w->rcClient.left),
            co.y + (w->rcClient.bottom - w->rcClient.top)};
    if (PtInRect(&cr, pt))
        return HTCLIENT;
    // CaptionRect, the button rectangles and MenuBarRect use window coordinates, so the point is
    // shifted to match. The scroll bar tests further down keep to screen coordinates.
    POINT local{pt.x - wr.left, pt.y - wr.top};
    int width = wr.right - wr.left, height = wr.bottom - wr.top;
    // A minimized or maximized window isn't sized by its frame, so its edges skip these tests.
    if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        int f = FrameWidth(w);
        // Corners reach further along an edge than the frame is thick, which makes the diagonal
        // sizing areas easier to hit. A point on the top edge closer than this to the left side is
        // HTTOPLEFT.
        int corner = kCaption + f;
        bool left = local.x < f, right = local.x >= width - f;
        bool top = local.y < f, bottom = local.y >= height - f;
        if (top || bottom || left || right) {
            if (top)
                return local.x < corner            ? HTTOPLEFT
                       : local.x >= width - corner ? HTTOPRIGHT
                                                   : HTTOP;
            if (bottom)
                return local.x < corner            ? HTBOTTOMLEFT
                       : local.x >= width - corner ? HTBOTTOMRIGHT
                                                   : HTBOTTOM;
            if (left)
                return local.y < corner             ? HTTOPLEFT
                       : local.y >= height - corner ? HTBOTTOMLEFT
                                                    : HTLEFT;
            return local.y < corner             ? HTTOPRIGHT
                   : local.y >= height - corner ? HTBOTTOMRIGHT
                                                : HTRIGHT;
        }
    }
    RECT cap = CaptionRect(w);
    if (PtInRect(&cap, local)) {
        // The buttons lie within the caption rectangle, so they have to be tested before HTCAPTION
        // is returned.
        RECT close = CloseButtonRect(w);
        if (PtInRect(&close, local))
            return HTCLOSE;
        RECT mn, mx;
        if (MinMaxButtonRects(w, &mn, &mx)) {
            if (PtInRect(&mn, local))
                return HTMINBUTTON;
            if (PtInRect(&mx, local))
                return HTMAXBUTTON;
        }
        return HTCAPTION;
    }
    if (MenuBarOf(w)) {
        RECT bar = MenuBarRect(w);
        if (PtInRect(&bar, local))
            return HTMENU;
    }
    // Scroll bars sit between the client area and the frame.
    if ((w->style & WS_VSCROLL) && w->vscroll.shown && pt.x >= cr.right &&
        pt.x < cr.right + kScrollWidth && pt.y >= cr.top && pt.y < cr.bottom)
        return HTVSCROLL;
    // With both bars shown, the square where they meet belongs to neither and falls through to
    // HTBORDER.
    if ((w->style & WS_HSCROLL) && w->hscroll.shown && pt.y >= cr.bottom &&
        pt.y < cr.bottom + kScrollHeight && pt.x >= cr.left && pt.x < cr.right)
        return HTHSCROLL;
    return HTBORDER;
}

// Built on first use and then shared, so callers must not delete it. The two colours are read at
// that moment.
HBRUSH CheckerBrush() {
    static HBRUSH b = nullptr;
    if (!b) {
        uint32_t bits[64];
        // A COLORREF keeps red in its low byte while the 32-bit bitmap wants blue there, hence the
        // conversion.
        uint32_t a = pl::ColorrefToXrgb(GetSysColor(COLOR_3DHILIGHT)),
                 c = pl::ColorrefToXrgb(GetSysColor(COLOR_3DFACE));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits[y * 8 + x] = ((x + y) & 1) ? a : c;
        HBITMAP bmp = CreateBitmap(8, 8, 1, 32, bits);
        b = CreatePatternBrush(bmp);
        // The pattern brush doesn't need the bitmap after creation, so it can go at once.
        DeleteObject(bmp);
    }
    return b;
}

namespace {
// Created once and kept; callers select it and restore the old font, but must not delete it.
HFONT CaptionFont() {
    static HFONT f = nullptr;
    if (!f)
        f = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       "MS Sans Serif");
    return f;
}

void Fill(HDC dc, RECT r, int color) {
    FillRect(dc, &r, GetSysColorBrush(color));
}

// A raised 3D button face with room for a glyph.
void ButtonFace(HDC dc, RECT r, bool pressed) {
    // The face has to be filled first, since the edge is drawn on top of its outer pixels.
    Fill(dc, r, COLOR_3DFACE);
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

// LineTo leaves out the end point, so callers pass an end one pixel beyond the last one they want.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CloseGlyph(HDC dc, RECT r, COLORREF c) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Each diagonal is drawn twice, one pixel apart, for a stroke two pixels wide. Both cover the
    // rows cy - 3 to cy + 3, because the end rows cy + 4 and cy - 4 are not drawn.
    for (int d = 0; d < 2; ++d) {
        Line(dc, cx - 4 + d, cy - 3, cx + 3 + d, cy + 4, c);
        Line(dc, cx - 4 + d, cy + 3, cx + 3 + d, cy - 4, c);
    }
}

// A filled triangle pointing up, down, left or right, for scroll arrows.
void Arrow(HDC dc, RECT r, int dir, COLORREF c) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Four lines of 2 * i + 1 pixels, that is 1, 3, 5 and 7, build the triangle from its tip to
    // its base.
    for (int i = 0; i < 4; ++i) {
        switch (dir) {
        case 0:
            Line(dc, cx - i, cy - 2 + i, cx + i + 1, cy - 2 + i, c);
            break;
        case 1:
            // Starts with the tip at the lowest row, cy + 1, and widens upwards to cy - 2, the
            // same rows as the up arrow.
            Line(dc, cx - i, cy + 1 - i, cx + i + 1, cy + 1 - i, c);
            break;
        case 2:
            Line(dc, cx - 2 + i, cy - i, cx - 2 + i, cy + i + 1, c);
            break;
        default:
            Line(dc, cx + 1 - i, cy - i, cx + 1 - i, cy + i + 1, c);
            break;
        }
    }
}
} // namespace

// The face is drawn at its own place before r is shifted, so when pressed only the arrow moves, by
// one pixel right and down.
void DrawArrowButton(HDC dc, RECT r, int dir, bool pressed, bool disabled) {
    ButtonFace(dc, r, pressed);
    if (pressed)
        OffsetRect(&r, 1, 1);
    Arrow(dc, r, dir, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
}

// The parts of a scroll bar in window coordinates: arrows, then the thumb.
void ScrollBarParts(const Window* w, bool vert, RECT* bar, RECT* arrow1, RECT* arrow2,
                    RECT* thumb) {
    RECT c = w->rcClient;
    OffsetRect(&c, -w->rcWindow.left, -w->rcWindow.top);
    // The bar lies just outside the client area, on its right or below it.
    RECT b = vert ? RECT{c.right, c.top, c.right + kScrollWidth, c.bottom}
                  : RECT{c.left, c.bottom, c.right, c.bottom + kScrollHeight};
    *bar = b;
    int len = vert ? b.bottom - b.top : b.right - b.left;
    // Half the length at most, so the two arrows don't overlap in a short bar: one 20 pixels long
    // gets arrows of no more than 10.
    int arrowLen = std::min(vert ? kScrollHeight : kScrollWidth, len / 2);
    if (vert) {
        *arrow1 = RECT{b.left, b.top, b.right, b.top + arrowLen};
        *arrow2 = RECT{b.left, b.bottom - arrowLen, b.right, b.bottom};
    } else {
        *arrow1 = RECT{b.left, b.top, b.left + arrowLen, b.bottom};
        *arrow2 = RECT{b.right - arrowLen, b.top, b.right, b.bottom};
    }
    const ScrollState& s = vert ? w->vscroll : w->hscroll;
    int track = len - 2 * arrowLen;
    // Both ends count: 0 to 99 makes 100 positions.
    int range = s.max - s.min + 1;
    *thumb = RECT{0, 0, 0, 0};
    // The thumb stays empty when the track is too short for the smallest thumb, when the range is
    // empty, or when one page already shows it all.
    if (track < 8 || range <= 0 || (s.page && static_cast<int>(s.page) >= range))
        return;
    // The thumb's share of the track is the page's share of the range. With a track of 100 and a
    // range of 100, a page of 10 gives 10 pixels, while a page of 5 is raised to 8. Without a page
    // the thumb has a fixed length, cut to the track.
    int thumbLen = s.page ? std::max(8, MulDivRound(track, static_cast<int>(s.page), range))
                          : std::min(kScrollWidth, track);
    // The last position that can be scrolled to leaves a full page in view: a range of 100 with a
    // page of 10 gives a span of 90. Scaling by it puts the thumb against the second arrow at the
    // end, so track 100, thumb 10 and position 45 give an offset of 45.
    int span = range - std::max(1, static_cast<int>(s.page));
    int pos = span > 0 ? MulDivRound(track - thumbLen, s.pos - s.min, span) : 0;
    if (vert)
        *thumb = RECT{b.left, arrow1->bottom + pos, b.right, arrow1->bottom + pos + thumbLen};
    else
        *thumb = RECT{arrow1->right + pos, b.top, arrow1->right + pos + thumbLen, b.bottom};
}

void DrawScrollBar(HDC dc, const Window* w, bool vert) {
    RECT bar, a1, a2, thumb;
    ScrollBarParts(w, vert, &bar, &a1, &a2, &thumb);
    const ScrollState& s = vert ? w->vscroll : w->hscroll;
    ButtonFace(dc, a1, false);
    ButtonFace(dc, a2, false);
    COLORREF glyph = GetSysColor(COLOR_BTNTEXT);
    COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    Arrow(dc, a1, vert ? 0 : 2, (s.disabledArrows & ESB_DISABLE_LTUP) ? gray : glyph);
    Arrow(dc, a2, vert ? 1 : 3, (s.disabledArrows & ESB_DISABLE_RTDN) ? gray : glyph);
    // The track is what lies between the arrows. It is filled whole and the thumb painted over it,
    // so an empty thumb leaves just the pattern.
    RECT track = vert ? RECT{bar.left, a1.bottom, bar.right, a2.top}
                      : RECT{a1.right, bar.top, a2.left, bar.bottom};
    // The classic track is a checkerboard of face and highlight.
    HBRUSH check = CheckerBrush();
    FillRect(dc, &track, check ? check : GetSysColorBrush(COLOR_SCROLLBAR));
    if (!IsRectEmpty(&thumb))
        ButtonFace(dc, thumb, false);
}

// Works from the outside inwards in window coordinates: frame, caption with buttons and title,
// menu bar, client edge, scroll bars and the square between them.
void NcPaint(Window* w) {
    if (!IsVisibleOnScreen(w))
        return;
    HWND h = w->hwnd;
    RECT client = w->rcClient;
    OffsetRect(&client, -w->rcWindow.left, -w->rcWindow.top);
    RECT r{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
    // The client area covers the entire window, so there is nothing to draw.
    if (EqualRect(&r, &client))
        return;
    // Paired with the ReleaseDC at the end, so a new early return belongs above this line.
    HDC dc = GetWindowDC(h);
    // Only the frame is ours: the client area keeps what the window drew.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    DWORD style = w->style, ex = w->exStyle;
    bool active = GetActiveWindow() == h;
    if ((ex & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE) {
        // BF_ADJUST shrinks r by the edge just drawn, so that what follows lands inside it.
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else if ((ex & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME))) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // Counts the one-pixel rings between the raised edge and the caption. A dialog frame gets
        // 0 + 1 = 1 in the face colour; a thick frame adds kFrame - kDlgFrame, in the border
        // colour for its active state.
        int ring = (style & WS_THICKFRAME) ? kFrame - kDlgFrame : 0;
        if ((style & (WS_BORDER | WS_DLGFRAME)) || (ex & WS_EX_DLGMODALFRAME))
            ring += 1;
        for (int i = 0; i < ring; ++i) {
            FrameRect(dc, &r,
                      GetSysColorBrush((style & WS_THICKFRAME)
                                           ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                           : COLOR_3DFACE));
            InflateRect(&r, -1, -1);
        }
    } else if (style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    RECT cap = CaptionRect(w);
    if (!IsRectEmpty(&cap)) {
        Fill(dc, cap, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        Fill(dc, RECT{cap.left, cap.bottom, cap.right, cap.bottom + 1}, COLOR_3DFACE);
        RECT text = cap;
        text.left += 3;
        RECT close = CloseButtonRect(w);
        if (!IsRectEmpty(&close)) {
            // The title's right limit moves left as buttons are added, because DrawText clips to
            // this rectangle and a long title would otherwise run over them.
            text.right = close.left - 2;
            ButtonFace(dc, close, false);
            CloseGlyph(dc, close, GetSysColor(COLOR_BTNTEXT));
            RECT mn, mx;
            if (MinMaxButtonRects(w, &mn, &mx)) {
                ButtonFace(dc, mx, false);
                ButtonFace(dc, mn, false);
                COLORREF c = GetSysColor(COLOR_BTNTEXT);
                COLORREF off = GetSysColor(COLOR_GRAYTEXT);
                COLORREF maxc = (style & WS_MAXIMIZEBOX) ? c : off,
                         minc = (style & WS_MINIMIZEBOX) ? c : off;
                // FrameRect needs a brush where Line takes a colour, so the same colour is
                // prepared in both forms.
                HBRUSH maxb = CreateSolidBrush(maxc);
                if (style & WS_MAXIMIZE) {
                    // Restore: two windows, the front one lower left.
                    RECT back{mx.left + 5, mx.top + 2, mx.right - 4, mx.bottom - 6};
                    RECT front{mx.left + 3, mx.top + 5, mx.right - 6, mx.bottom - 3};
                    FrameRect(dc, &back, maxb);
                    Line(dc, back.left, back.top + 1, back.right, back.top + 1, maxc);
                    // Filling the front window hides the part of the back one that it overlaps, so
                    // this must come between the two outlines.
                    Fill(dc, front, COLOR_3DFACE);
                    FrameRect(dc, &front, maxb);
                    Line(dc, front.left, front.top + 1, front.right, front.top + 1, maxc);
                } else {
                    RECT box{mx.left + 3, mx.top + 2, mx.right - 4, mx.bottom - 3};
                    FrameRect(dc, &box, maxb);
                    // Together with the top row of the outline this makes a title bar two pixels
                    // thick.
                    Line(dc, box.left, box.top + 1, box.right, box.top + 1, maxc);
                }
                DeleteObject(maxb);
                Line(dc, mn.left + 4, mn.bottom - 5, mn.right - 6, mn.bottom - 5, minc);
                Line(dc, mn.left + 4, mn.bottom - 4, mn.right - 6, mn.bottom - 4, minc);
                text.right = mn.left - 2;
            }
        }
        // The old font is put back afterwards; the shared caption font must not stay selected when
        // the DC is released.
        HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        SelectObject(dc, oldFont);
    }
    if (MenuBarOf(w))
        DrawMenuBarInto(dc, w, HotBarItem(h));
    if (ex & WS_EX_CLIENTEDGE) {
        // The sunken edge encloses the shown scroll bars as well as the client area, so the
        // rectangle grows by them before the edge width is added.
        RECT e = client;
        if ((style & WS_VSCROLL) && w->vscroll.shown)
            e.right += kScrollWidth;
        if ((style & WS_HSCROLL) && w->hscroll.shown)
            e.bottom += kScrollHeight;
        InflateRect(&e, kEdge, kEdge);
        DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
    }
    bool v = (style & WS_VSCROLL) && w->vscroll.shown,
         hz = (style & WS_HSCROLL) && w->hscroll.shown;
    if (v)
        DrawScrollBar(dc, w, true);
    if (hz)
        DrawScrollBar(dc, w, false);
    // Neither bar covers the square at the lower right where they meet, so it is filled here.
    if (v && hz)
        Fill(dc,
             RECT{client.right, client.bottom, client.right + kScrollWidth,
                  client.bottom + kScrollHeight},
             COLOR_3DFACE);
    ReleaseDC(h, dc);
}

void TrackWindowScrollBar(HWND hwnd, bool vert, POINT screenPt);

// Dragging the caption moves the window, dragging a thick frame's edge sizes
// it, until the button is released (Escape puts it back).
void MoveSizeLoop(HWND h, WPARAM hit, POINT start) {
    RECT orig;
    GetWindowRect(h, &orig);
    HWND parent = GetParent(h);
    bool child = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) != 0;
    MINMAXINFO mmi{};
    // The defaults are filled in first, so a window that ignores WM_GETMINMAXINFO still gets a
    // usable minimum size.
    if (Window* w = Get(h))
        mmi = DefaultMinMaxInfo(w);
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(h);
    // The rectangles here are in screen coordinates, but a child is positioned relative to its
    // parent. Mapping two points converts both corners of the rectangle.
    auto place = [&](RECT r) {
        if (child) {
            MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
        }
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    MSG m;
    // Ends when another window takes the capture or this one is destroyed. Either can happen while
    // a message is dispatched below.
    while (GetCapture() == h && IsWindow(h)) {
        if (!GetMessage(&m, nullptr, 0, 0)) {
            // GetMessage has consumed the quit message, so it is posted again for the outer loop
            // to see.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            place(orig);
            break;
        }
        bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE || up) {
            // Measured from the starting point and applied to the original rectangle, not the last
            // one, so holding an edge at its minimum builds up no drift.
            int dx = m.pt.x - start.x, dy = m.pt.y - start.y;
            RECT r = orig;
            if (hit == HTCAPTION) {
                OffsetRect(&r, dx, dy);
            } else {
                // The edge stops where the width would fall below the minimum. With left 100,
                // right 300 and a minimum of 120, dragging by 150 gives min(250, 180) = 180, so
                // the width stays 120.
                if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT)
                    r.left = std::min(r.left + dx, r.right - mmi.ptMinTrackSize.x);
                if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT)
                    r.right = std::max(r.right + dx, r.left + mmi.ptMinTrackSize.x);
                if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT)
                    r.top = std::min(r.top + dy, r.bottom - mmi.ptMinTrackSize.y);
                if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
                    r.bottom = std::max(r.bottom + dy, r.top + mmi.ptMinTrackSize.y);
            }
            place(r);
            // The release is placed like a move before the loop ends, so the window lands exactly
            // where the button came up.
            if (up)
                break;
            continue;
        }
        // Other messages go on as usual, so painting and timers continue during the drag.
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // If the capture has passed to another window it isn't ours to release.
    if (GetCapture() == h)
        ReleaseCapture();
    if (IsWindow(h))
        SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
}

// Acts on a hit code such as NcHitTest returns, with pt in screen coordinates. Close, minimize,
// maximize and menu go out as WM_SYSCOMMAND, so the window's own procedure can step in.
void NcClick(Window* w, WPARAM hit, POINT pt) {
    // The handle is copied because the messages sent below may destroy the window. After such a
    // call only h may be used, not w.
    HWND h = w->hwnd;
    switch (hit) {
    case HTVSCROLL:
        TrackWindowScrollBar(h, true, pt);
        break;
    case HTHSCROLL:
        TrackWindowScrollBar(h, false, pt);
        break;
    case HTCLOSE:
        SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case HTMENU:
        // The low four bits of a system command are free for the hit code, so HTMENU travels in
        // them.
        SendMessage(h, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU,
                    MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
        break;
    case HTMINBUTTON:
        if (w->style & WS_MINIMIZEBOX)
            SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case HTMAXBUTTON:
        if (w->style & WS_MAXIMIZEBOX)
            SendMessage(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
    case HTCAPTION:
        if (!(w->style & WS_CHILD))
            SetActiveWindow(h);
        // Activation can run window code, so the handle is checked again and the style read
        // afresh. A maximized or minimized window isn't dragged.
        if (IsWindow(h) && !(GetWindowLong(h, GWL_STYLE) & (WS_MAXIMIZE | WS_MINIMIZE)))
            MoveSizeLoop(h, hit, pt);
        break;
    // NcHitTest returns these codes only for a thick frame that is neither minimized nor
    // maximized, so the style isn't tested again here.
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        MoveSizeLoop(h, hit, pt);
        break;
    default:
        break;
    }
}

} // namespace pl::user
