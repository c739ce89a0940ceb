// MessageBox: a small modal dialog drawn by the window manager in the classic
// look, with an icon, word-wrapped text and its buttons; tests may answer it.
#include "platform/base/cp1252.h"
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/desktop.h"
#include "platform/user/src/controls.h"
#include "platform/user/src/dialog_internal.h"
#include "platform/user/src/queue.h"
#include "platform/user/template_writer.h"

#include <deque>
#include <vector>

namespace pl::user {

namespace {
// Answers are used first in, first out, and each MessageBox call takes one from the front. With
// none queued the box waits for the user.
std::deque<int> g_answers;
std::vector<MessageBoxRecord> g_log;
std::function<void(HWND)> g_onShown;
constexpr UINT_PTR kAnswerTimer = 0x4D42;
constexpr const char* kBoxFace = "MS Sans Serif"; // 8 points, as the box is laid out

// Lives in the stack frame of MessageBox. The dialog keeps only a raw pointer to it, which holds
// good because RunModal runs inside that same call.
struct BoxInfo {
    UINT type;
    int answer; // 0: none queued
};

// Draws into a 32 by 32 pixel cell at x, y. The pen and font selected here stay in use for the
// whole function; the old objects go back into the DC before these are deleted, because GDI
// objects must not be deleted while selected.
void DrawIcon(HDC dc, UINT icon, int x, int y) {
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ op = SelectObject(dc, black);
    HFONT f = CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN,
                         "Times New Roman");
    HGDIOBJ of = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    RECT box{x, y, x + 32, y + 32};
    const char* glyph = nullptr;
    if (icon == MB_ICONHAND) {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ ob = SelectObject(dc, red);
        Ellipse(dc, x, y, x + 32, y + 32);
        SelectObject(dc, ob);
        DeleteObject(red);
        HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        SelectObject(dc, white);
        // Three strokes per diagonal, shifted by -1, 0 and 1 pixel, make the white cross thick
        // while the pen stays one pixel wide.
        for (int d = -1; d <= 1; ++d) {
            MoveToEx(dc, x + 9 + d, y + 9, nullptr);
            LineTo(dc, x + 23 + d, y + 23);
            MoveToEx(dc, x + 23 + d, y + 9, nullptr);
            LineTo(dc, x + 9 + d, y + 23);
        }
        // Puts the black pen back so that white is no longer selected when it is deleted.
        SelectObject(dc, black);
        DeleteObject(white);
    } else if (icon == MB_ICONEXCLAMATION) {
        HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
        HGDIOBJ ob = SelectObject(dc, yellow);
        POINT tri[3] = {{x + 16, y + 1}, {x + 31, y + 30}, {x + 1, y + 30}};
        Polygon(dc, tri, 3);
        SelectObject(dc, ob);
        DeleteObject(yellow);
        glyph = "!";
        // Lowering the top by 6 moves the vertical centre down by 3 pixels, so the mark sits in
        // the wider part of the triangle.
        box.top += 6;
    } else {
        HGDIOBJ ob = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Ellipse(dc, x, y, x + 32, y + 32);
        SelectObject(dc, ob);
        // Icon values other than hand, exclamation and question end up as the "i".
        glyph = icon == MB_ICONQUESTION ? "?" : "i";
    }
    if (glyph) {
        SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(0, 0, 255));
        DrawText(dc, glyph, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, of);
    DeleteObject(f);
    SelectObject(dc, op);
    DeleteObject(black);
}

// WM_INITDIALOG stores the BoxInfo pointer that the later messages read back. The box ends through
// EndDialog, either from the answer timer or from a button, and the value passed there is the
// result.
INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* info = reinterpret_cast<BoxInfo*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        // The queued answer is delivered by a timer, so it arrives through the message loop once
        // the box is up, not during its creation.
        if (info->answer)
            SetTimer(dlg, kAnswerTimer, 10, nullptr);
        return TRUE;
    }
    case WM_TIMER:
        if (wp == kAnswerTimer) {
            // Killed before the callback runs, so the timer can't fire a second time if the
            // callback pumps messages.
            KillTimer(dlg, kAnswerTimer);
            auto* info = reinterpret_cast<BoxInfo*>(GetWindowLongPtr(dlg, DWLP_USER));
            // The callback sees the dialog before EndDialog is called. It runs only for boxes that
            // have a queued answer.
            if (g_onShown)
                g_onShown(dlg);
            EndDialog(dlg, info->answer);
            return TRUE;
        }
        return FALSE;
    case WM_PAINT: {
        auto* info = reinterpret_cast<BoxInfo*>(GetWindowLongPtr(dlg, DWLP_USER));
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dlg, &ps);
        UINT icon = info ? (info->type & MB_ICONMASK) : 0;
        // 11 pixels matches the layout margin of 7 dialog units: 7 * 6 / 4 = 10.5 across and 7 *
        // 13 / 8 = 11.4 down.
        if (icon)
            DrawIcon(dc, icon, 11, 11);
        EndPaint(dlg, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED) {
            int id = LOWORD(wp);
            auto* info = reinterpret_cast<BoxInfo*>(GetWindowLongPtr(dlg, DWLP_USER));
            UINT kind = info ? (info->type & MB_TYPEMASK) : MB_OK;
            // Escape and the close box mean Cancel only where there is one (OK for a lone OK).
            if (id == IDCANCEL && !GetDlgItem(dlg, IDCANCEL)) {
                // In a Yes/No box, for example, Escape is swallowed here: TRUE reports it as
                // handled and the box stays open.
                if (kind != MB_OK)
                    return TRUE;
                id = IDOK;
            }
            EndDialog(dlg, id);
            return TRUE;
        }
        (void)lp;
        return FALSE;
    default:
        return FALSE;
    }
}

struct Button {
    int id;
    const char* text;
};

// The order is the order on screen from left to right, and also the index that the default button
// bits select. The list is never empty, which the row width and the fallback to button 0 in
// MessageBox rely on.
std::vector<Button> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

} // namespace

void AnswerNextMessageBox(int result) {
    g_answers.push_back(result);
}
// Returns the live vector: a later MessageBox call may reallocate it, so don't hold references to
// its elements across calls.
const std::vector<MessageBoxRecord>& MessageBoxLog() {
    return g_log;
}
// Also drops unused answers and the callback, so nothing carries over into the next test.
void ClearMessageBoxLog() {
    g_log.clear();
    g_answers.clear();
    g_onShown = nullptr;
}
void OnMessageBoxShown(std::function<void(HWND)> f) {
    g_onShown = std::move(f);
}

} // namespace pl::user

using namespace pl::user;

// Logs the call, takes a queued answer, measures the text, lays the box out in dialog units,
// builds a dialog template in memory and runs it modally. The result is the id of the chosen
// button, or the queued answer.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Error";
    // Logged before the dialog is created, so a box that fails to open is still recorded.
    g_log.push_back(MessageBoxRecord{body, title, type});
    BoxInfo info{type, 0};
    if (!g_answers.empty()) {
        info.answer = g_answers.front();
        g_answers.pop_front();
    }
    // Measure the text in the box's font, wrapping at two thirds of the screen.
    static const HFONT font =
        CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, kBoxFace);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // The right edge goes in as the wrapping limit; DT_CALCRECT replaces it and the bottom with
    // the measured size and draws nothing.
    RECT tr{0, 0, GetSystemMetrics(SM_CXSCREEN) * 2 / 3, 0};
    DrawText(dc, body.c_str(), static_cast<int>(body.size()), &tr,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    // Pixels to dialog units at the 6 x 13 base of MS Sans Serif 8.
    auto dux = [](int px) { return static_cast<short>((px * 4 + 5) / 6); };
    auto duy = [](int px) { return static_cast<short>((px * 8 + 12) / 13); };
    bool icon = (type & MB_ICONMASK) != 0;
    std::vector<Button> buttons = ButtonsOf(type);
    short margin = 7, btnW = 50, btnH = 14, gap = 4;
    short textX = icon ? static_cast<short>(margin + dux(32) + margin) : margin;
    short textW = std::max<short>(dux(static_cast<int>(tr.right)), 20);
    short textH = std::max<short>(duy(static_cast<int>(tr.bottom)), icon ? duy(32) : 8);
    // Three buttons take 3 * 50 + 2 * 4 = 158 units. The box is then as wide as the wider of this
    // row and the text, margins included.
    short rowW = static_cast<short>(buttons.size() * btnW + (buttons.size() - 1) * gap);
    short cx = std::max<short>(static_cast<short>(textX + textW + margin),
                               static_cast<short>(rowW + 2 * margin));
    short textY =
        static_cast<short>(icon && textH < duy(32) ? margin + (duy(32) - textH) / 2 : margin);
    // The buttons go below the lower of text and icon. One line beside an icon ends at 7 + 20 =
    // 27, so they start at 34 and the box is 34 + 14 + 7 = 55 high.
    short btnY =
        static_cast<short>(std::max<short>(static_cast<short>(textY + textH),
                                           icon ? static_cast<short>(margin + duy(32)) : 0) +
                           margin);
    short cy = static_cast<short>(btnY + btnH + margin);
    // MB_DEFBUTTON2 is 0x100, giving index 1. An index past the last button falls back to the
    // first.
    UINT def = (type & MB_DEFMASK) >> 8;
    if (def >= buttons.size())
        def = 0;

    TemplateWriter t;
    DWORD style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_NOIDLEMSG;
    // The fields must follow the binary order of a dialog template. DS_SETFONT in the style
    // requires the point size and face name after the title.
    t.Dword(style);
    t.Dword((type & (MB_SYSTEMMODAL | MB_TOPMOST)) ? WS_EX_TOPMOST : 0);
    // Must equal the number of Item calls below: one for the text and one per button.
    t.Word(static_cast<WORD>(1 + buttons.size()));
    t.Word(0);
    t.Word(0);
    t.Word(static_cast<WORD>(cx));
    t.Word(static_cast<WORD>(cy));
    t.Word(0); // menu
    t.Word(0); // class
    t.Text(title);
    t.Word(8);
    t.Text(kBoxFace);
    t.Item(SS_LEFT | SS_NOPREFIX, textX, textY, textW, textH, 0xFFFF, 0x0082, body);
    short bx = static_cast<short>((cx - rowW) / 2);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Only the first button starts a group, so the arrow keys move among the buttons as one
        // set.
        DWORD bs =
            WS_TABSTOP | (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
        t.Item(bs, static_cast<short>(bx + i * (btnW + gap)), btnY, btnW, btnH,
               static_cast<WORD>(buttons[i].id), 0x0080, buttons[i].text);
    }
    // A child passed as owner is replaced by its top-level window, for creation and for the modal
    // loop alike.
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    HWND dlg =
        CreateDialogIndirectParam(nullptr, t.Get(), top, BoxProc, reinterpret_cast<LPARAM>(&info));
    if (!dlg)
        return 0;
    // BoxProc returned TRUE from WM_INITDIALOG, leaving the initial focus to the dialog manager;
    // this moves focus and the Enter key to the requested default.
    if (HWND b = GetDlgItem(dlg, buttons[def].id)) {
        SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(buttons[def].id), 0);
        SetFocus(b);
    }
    // Without a cancel choice the close box does nothing but for a lone OK.
    return static_cast<int>(RunModal(dlg, top));
}
