// The non-client area of the classic look: frame, caption and its buttons, scroll bars.
#include "platform/user/src/nonclient.h"

#include "platform/user/src/winpos.h"

namespace pl::user {

namespace {
int FrameWidth(const Window* w) {
    RECT in{0, 0, 0, 0};
    AdjustWindowRectEx(&in, w->style & ~static_cast<DWORD>(WS_CAPTION & ~WS_DLGFRAME & ~WS_BORDER),
                       FALSE, w->exStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE));
    return -in.left;
}
} // namespace

RECT CaptionRect(const Window* w) {
    if ((w->style & WS_CAPTION) != WS_CAPTION)
        return RECT{0, 0, 0, 0};
    int f = FrameWidth(w);
    int width = w->rcWindow.right - w->rcWindow.left;
    int h = (w->exStyle & WS_EX_TOOLWINDOW) ? kSmCaption : kCaption;
    return RECT{f, f, width - f, f + h - 1};
}

RECT CloseButtonRect(const Window* w) {
    RECT c = CaptionRect(w);
    if (IsRectEmpty(&c) || !(w->style & WS_SYSMENU))
        return RECT{0, 0, 0, 0};
    int bh = c.bottom - c.top - 4;
    int bw = bh + 2;
    return RECT{c.right - 2 - bw, c.top + 2, c.right - 2, c.top + 2 + bh};
}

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
    POINT local{pt.x - wr.left, pt.y - wr.top};
    int width = wr.right - wr.left, height = wr.bottom - wr.top;
    if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        int f = FrameWidth(w);
        int corner = kCaption + f;
        bool left = local.x < f, right = local.x >= width - f;
        bool top = local.y < f, bottom = local.y >= height - f;
        if (top || bottom || left || right) {
            if (top)
                return local.x < corner ? HTTOPLEFT : local.x >= width - corner ? HTTOPRIGHT : HTTOP;
            if (bottom)
                return local.x < corner ? HTBOTTOMLEFT : local.x >= width - corner ? HTBOTTOMRIGHT : HTBOTTOM;
            if (left)
                return local.y < corner ? HTTOPLEFT : local.y >= height - corner ? HTBOTTOMLEFT : HTLEFT;
            return local.y < corner ? HTTOPRIGHT : local.y >= height - corner ? HTBOTTOMRIGHT : HTRIGHT;
        }
    }
    RECT cap = CaptionRect(w);
    if (PtInRect(&cap, local)) {
        RECT close = CloseButtonRect(w);
        if (PtInRect(&close, local))
            return HTCLOSE;
        return HTCAPTION;
    }
    // Scroll bars sit between the client area and the frame.
    if ((w->style & WS_VSCROLL) && w->vscroll.shown && pt.x >= cr.right && pt.x < cr.right + kScrollWidth &&
        pt.y >= cr.top && pt.y < cr.bottom)
        return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && w->hscroll.shown && pt.y >= cr.bottom && pt.y < cr.bottom + kScrollHeight &&
        pt.x >= cr.left && pt.x < cr.right)
        return HTHSCROLL;
    return HTBORDER;
}

void NcPaint(Window*) {}

void NcClick(Window* w, WPARAM hit, POINT) {
    HWND h = w->hwnd;
    switch (hit) {
    case HTCLOSE: SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case HTCAPTION:
        if (!(w->style & WS_CHILD))
            SetActiveWindow(h);
        break;
    default: break;
    }
}

} // namespace pl::user
