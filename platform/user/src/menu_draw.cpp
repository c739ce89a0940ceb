// Menus in the classic look: the grey bar under the caption, pop-up menus with
// a raised edge, the chosen item in the highlight colour, check marks,
// etched separators, embossed unavailable items and submenu arrows, all in
// MS Sans Serif 8.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/menu.h"
#include "platform/user/src/nonclient.h"

#include <algorithm>

namespace pl::user {

namespace {
constexpr int kBarRow = 19;      // one row of the bar, as SM_CYMENU
constexpr int kBarPadding = 12;  // around an item's text in the bar
constexpr int kItemHeight = 17;  // a text item of a pop-up
constexpr int kSeparator = 9;    // a separator of a pop-up
constexpr int kCheckColumn = 18; // left of the text: room for the check mark
constexpr int kArrowColumn = 16; // right of the text: room for the submenu arrow
constexpr int kKeyGap = 12;      // between the text and its key text

// An item's text up to a tab, and the key text after it.
std::pair<std::string, std::string> SplitText(const std::string& t) {
    size_t tab = t.find('\t');
    if (tab == std::string::npos)
        return {t, ""};
    return {t.substr(0, tab), t.substr(tab + 1)};
}

int TextWidth(HDC dc, const std::string& s) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

struct MeasureDC {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    ~MeasureDC() {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
};

bool Grayed(const MenuItem& it) {
    return (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
}

// Text in an item's rectangle: unavailable items are embossed, unless chosen,
// where they are grey on the highlight.
void ItemText(HDC dc, const std::string& s, RECT r, UINT format, const MenuItem& it, bool hot) {
    SetBkMode(dc, TRANSPARENT);
    int n = static_cast<int>(s.size());
    if (Grayed(it) && !hot) {
        RECT e = r;
        OffsetRect(&e, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawText(dc, s.c_str(), n, &e, format);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
        DrawText(dc, s.c_str(), n, &r, format);
        return;
    }
    SetTextColor(dc, GetSysColor(Grayed(it) ? COLOR_GRAYTEXT
                                 : hot      ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_MENUTEXT));
    DrawText(dc, s.c_str(), n, &r, format);
}

void Pixels(HDC dc, int x, int y, const char* const* rows, int count, COLORREF c) {
    for (int j = 0; j < count; ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == 'x')
                SetPixelV(dc, x + i, y + j, c);
}

void CheckMark(HDC dc, RECT r, COLORREF c) {
    static const char* const kRows[] = {"......x", ".....xx", "x...xxx", "xx.xxx.",
                                        "xxxxx..", ".xxx...", "..x...."};
    Pixels(dc, r.left + (kCheckColumn - 7) / 2 + 1, (r.top + r.bottom - 7) / 2, kRows, 7, c);
}

void SubmenuArrow(HDC dc, RECT r, COLORREF c) {
    static const char* const kRows[] = {"x...", "xx..", "xxx.", "xxxx", "xxx.", "xx..", "x..."};
    Pixels(dc, r.right - kArrowColumn + 5, (r.top + r.bottom - 7) / 2, kRows, 7, c);
}

COLORREF GlyphColor(const MenuItem& it, bool hot) {
    if (Grayed(it))
        return GetSysColor(hot ? COLOR_GRAYTEXT : COLOR_3DSHADOW);
    return GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}
} // namespace

HFONT MenuFont() {
    static HFONT f = nullptr;
    if (!f)
        f = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       "MS Sans Serif");
    return f;
}

// ---------------------------------------------------------------- the bar

RECT MenuBarRect(const Window* w) {
    int f = FrameWidth(w);
    RECT cap = CaptionRect(w);
    int top = IsRectEmpty(&cap) ? f : cap.bottom + 1;
    Menu* m = MenuBarOf(w);
    int h = m ? m->height : 0;
    return RECT{f, top, w->rcWindow.right - w->rcWindow.left - f, top + h};
}

int MenuBarHeight(const Window* w) {
    Menu* m = MenuBarOf(w);
    if (!m)
        return 0;
    int width = w->rcWindow.right - w->rcWindow.left;
    if (m->laidOutFor == width)
        return m->height;
    int f = FrameWidth(w);
    RECT cap = CaptionRect(w);
    int top = IsRectEmpty(&cap) ? f : cap.bottom + 1;
    int barWidth = std::max(0, width - 2 * f);
    MeasureDC mdc;
    // Items run left to right and wrap to a new row where they do not fit;
    // a help item and those after it go to the right end of the last row.
    int x = 0, row = 0;
    size_t helpFrom = m->items.size();
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        int iw = TextWidth(mdc.dc, SplitText(it.text).first) + kBarPadding;
        if (x > 0 && (x + iw > barWidth || (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)))) {
            x = 0;
            ++row;
        }
        if ((it.flags & MF_HELP) && helpFrom == m->items.size())
            helpFrom = i;
        it.rect = RECT{f + x, top + row * kBarRow, f + x + iw, top + (row + 1) * kBarRow};
        x += iw;
    }
    if (helpFrom < m->items.size()) {
        int shift = f + barWidth - m->items.back().rect.right;
        for (size_t i = helpFrom; i < m->items.size(); ++i)
            if (m->items[i].rect.top == m->items.back().rect.top && shift > 0)
                OffsetRect(&m->items[i].rect, shift, 0);
    }
    m->height = (row + 1) * kBarRow;
    m->width = barWidth;
    m->laidOutFor = width;
    return m->height;
}

int MenuBarItemAt(const Window* w, POINT pt) {
    Menu* m = MenuBarOf(w);
    if (!m)
        return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (PtInRect(&m->items[i].rect, pt))
            return static_cast<int>(i);
    return -1;
}

void DrawMenuBarInto(HDC dc, const Window* w, int hot) {
    Menu* m = MenuBarOf(w);
    if (!m)
        return;
    MenuBarHeight(w);
    RECT bar = MenuBarRect(w);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ old = SelectObject(dc, MenuFont());
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        bool isHot = static_cast<int>(i) == hot;
        if (isHot)
            FillRect(dc, &it.rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        ItemText(dc, SplitText(it.text).first, it.rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, it,
                 isHot);
    }
    SelectObject(dc, old);
}

// ---------------------------------------------------------------- pop-ups

void LayoutPopup(Menu* m) {
    MeasureDC mdc;
    int textW = 0, keyW = 0;
    for (const MenuItem& it : m->items) {
        if (IsSeparator(it))
            continue;
        auto [text, key] = SplitText(it.text);
        textW = std::max(textW, TextWidth(mdc.dc, text));
        if (!key.empty())
            keyW = std::max(keyW, TextWidth(mdc.dc, key));
    }
    int inner = kCheckColumn + textW + (keyW ? kKeyGap + keyW : 0) + kArrowColumn;
    int y = kPopupBorder;
    for (MenuItem& it : m->items) {
        int h = IsSeparator(it) ? kSeparator : kItemHeight;
        it.rect = RECT{kPopupBorder, y, kPopupBorder + inner, y + h};
        y += h;
    }
    m->width = inner + 2 * kPopupBorder;
    m->height = y + kPopupBorder;
}

int PopupItemAt(Menu* m, POINT pt) {
    if (!m)
        return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (PtInRect(&m->items[i].rect, pt))
            return static_cast<int>(i);
    return -1;
}

void DrawPopup(HDC dc, Menu* m, int hot) {
    RECT all{0, 0, m->width, m->height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        RECT r = it.rect;
        if (IsSeparator(it)) {
            RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1,
                      (r.top + r.bottom) / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        bool isHot = static_cast<int>(i) == hot;
        if (isHot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        auto [text, key] = SplitText(it.text);
        RECT tr{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        ItemText(dc, text, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE, it, isHot);
        if (!key.empty())
            ItemText(dc, key, tr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, it, isHot);
        if (it.flags & MF_CHECKED)
            CheckMark(dc, r, GlyphColor(it, isHot));
        if (it.flags & MF_POPUP)
            SubmenuArrow(dc, r, GlyphColor(it, isHot));
    }
    SelectObject(dc, old);
}

} // namespace pl::user
