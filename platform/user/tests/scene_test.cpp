// One small scene compared pixel for pixel with its picture: owner-drawn
// buttons in their states, word-wrapped Arial and Times New Roman, an edge
// frame and a masked blit, all in windows on the headless desktop.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/tests/msg_log.h"
#include "testing/golden.h"

#include <cstdlib>

using namespace usertest;

namespace {

// Draws one fixed scene into a 312 by 196 window and compares the screen with a stored picture.
// The test makes the fonts first, because the paint code reads them through these two globals. It
// then hooks the log's handler, registers a window class and sets up four buttons. Messages run
// only once the button states are set; WM_DRAWITEM then leads to DrawButton and the top window's
// WM_PAINT to PaintScene.
HFONT g_arial, g_times;

void DrawButton(const DRAWITEMSTRUCT* d) {
    RECT r = d->rcItem;
    FillRect(d->hDC, &r, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(d->hDC, &r, (d->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    char text[32];
    GetWindowText(d->hwndItem, text, sizeof text);
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC,
                 GetSysColor((d->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    HGDIOBJ old = SelectObject(d->hDC, g_arial);
    // The text gets its own rectangle, so the one-pixel shift of a pressed button moves the label
    // but not the focus frame, which is cut from r below.
    RECT t = r;
    if (d->itemState & ODS_SELECTED)
        OffsetRect(&t, 1, 1);
    DrawText(d->hDC, text, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(d->hDC, old);
    if (d->itemState & ODS_FOCUS) {
        InflateRect(&r, -4, -4);
        DrawFocusRect(d->hDC, &r);
    }
}

void PaintScene(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    const char* words = "Orvalen 2001 gathers articles, pictures and maps into one encyclopedia.";
    RECT a{10, 50, 150, 130}, t{160, 50, 300, 130};
    HGDIOBJ old = SelectObject(dc, g_arial);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, words, -1, &a, DT_WORDBREAK);
    SelectObject(dc, g_times);
    DrawText(dc, words, -1, &t, DT_WORDBREAK);
    SelectObject(dc, old);
    // Four pixels outside the two text blocks: left 10 - 4 = 6, top 50 - 4 = 46, right 300 + 4 =
    // 304, bottom 130 + 4 = 134.
    RECT frame{6, 46, 304, 134};
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    // A picture laid over a pattern through its mask: SRCAND with the mask, SRCPAINT with the
    // image.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP image = CreateCompatibleBitmap(dc, 32, 32);
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    HGDIOBJ oldBmp = SelectObject(mem, image);
    RECT all{0, 0, 32, 32};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ ob = SelectObject(mem, red);
    HGDIOBJ op = SelectObject(mem, GetStockObject(NULL_PEN));
    Ellipse(mem, 2, 2, 30, 30);
    // The same DC now draws into the mask, with the null pen still selected. White is laid down
    // first because the bitmap was made without initial bits; the black disc then covers the same
    // pixels as the red one.
    SelectObject(mem, mask);
    PatBlt(mem, 0, 0, 32, 32, WHITENESS);
    SelectObject(mem, GetStockObject(BLACK_BRUSH));
    Ellipse(mem, 2, 2, 30, 30);
    SelectObject(mem, op);
    SelectObject(mem, ob);
    // Cells start at x = 10, 60 and 110 and are 40 wide, so the 32-pixel blits at 14, 64 and 114
    // sit four pixels inside them.
    for (int i = 0; i < 3; ++i) {
        RECT cell{10 + i * 50, 145, 10 + i * 50 + 40, 185};
        FillRect(dc, &cell, GetSysColorBrush(i == 1 ? COLOR_HIGHLIGHT : COLOR_3DSHADOW));
    }
    SelectObject(mem, mask);
    // The order matters: the AND blackens the disc and keeps the cell around it, then the OR puts
    // red into the black hole. Outside the disc the image is black, so the OR changes nothing
    // there.
    BitBlt(dc, 14, 149, 32, 32, mem, 0, 0, SRCAND);
    SelectObject(mem, image);
    BitBlt(dc, 14, 149, 32, 32, mem, 0, 0, SRCPAINT);
    // No mask is used here: XOR with the black surround leaves the highlight colour, and inside
    // the disc it inverts only the red channel.
    BitBlt(dc, 64, 149, 32, 32, mem, 0, 0, SRCINVERT);
    SelectObject(mem, mask);
    BitBlt(dc, 114, 149, 32, 32, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBmp);
    DeleteObject(red);
    DeleteObject(image);
    DeleteObject(mask);
    DeleteDC(mem);
    EndPaint(h, &ps);
}

TEST_F(DesktopTest, SceneMatchesItsPicture) {
    g_arial = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    g_times =
        CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    log.handler = [](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m == WM_DRAWITEM) {
            DrawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(l));
            *r = TRUE;
            return true;
        }
        if (m == WM_PAINT && GetParent(h) == nullptr) {
            PaintScene(h);
            return true;
        }
        return false;
    };
    // Starting from the class Logged keeps its window procedure, so messages of the new class
    // still reach log.handler; only the background and the name differ.
    WNDCLASS wc{};
    GetClassInfo(nullptr, "Logged", &wc);
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = "Scene";
    RegisterClass(&wc);
    HWND top = CreateWindowEx(0, "Scene", "Scene", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 312,
                              196, nullptr, nullptr, nullptr, nullptr);
    const char* labels[4] = {"Normal", "Pushed", "Focus", "Off"};
    HWND b[4];
    // The buttons start at x = 10, 84, 158 and 232, each 68 wide with a gap of 6, so the last ends
    // at 300.
    for (int i = 0; i < 4; ++i)
        b[i] = CreateWindowEx(
            0, "BUTTON", labels[i], WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10 + i * 74, 10, 68, 28,
            top, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + i)), nullptr, nullptr);
    SendMessage(b[1], BM_SETSTATE, TRUE, 0);
    SetFocus(b[2]);
    EnableWindow(b[3], FALSE);
    pl::user::RunUntilIdle();
    auto& screen = static_cast<pl::HeadlessScreen&>(pl::GetScreen());
    RECT area{0, 0, 312, 196};
    EXPECT_TRUE(ov::testing::ScreenMatchesGolden(
        screen, std::string(USER_TEST_DIR) + "/golden/scene.png",
        std::string(USER_TEST_OUT_DIR) + "/scene_actual.png", area));
    // The fonts must outlive the painting done inside RunUntilIdle, so they go only after the
    // comparison.
    DeleteObject(g_arial);
    DeleteObject(g_times);
}

} // namespace
