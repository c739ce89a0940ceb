/*
 * Shows strings as wrapped items of differing heights, with the leading tab kept in the stored
 * string and removed only for display. Create sizes the window to whole text lines, then the
 * measure and draw handlers fetch an item's string and pass it through the same text rectangle,
 * shown text and font. Those three must stay common to both handlers, or an item's height would no
 * longer fit its drawn text.
 */
#include "online/panes/OnlineTextListBox.h"

namespace {

BOOL MakeItemFont(CFont& font, CDC* pDC) {
    return font.CreatePointFont(120, "Arial", pDC);
}

bool IsBulleted(const CString& s) {
    return !s.IsEmpty() && s[0] == '\t';
}

} // namespace

IMPLEMENT_DYNAMIC(COnlineTextListBox, CListBox)

CRect COnlineTextListBox::TextRect(const CRect& rItem, const CString& strItem) {
    CRect r = rItem;
    // In an item 300 wide, plain text runs from 15 to 280 and bulleted text from 27 to 280, so the
    // bulleted one may wrap earlier.
    r.left += kLeftMargin + (IsBulleted(strItem) ? kBulletIndent : 0);
    r.right -= kRightMargin;
    return r;
}

CString COnlineTextListBox::ShownText(const CString& strItem) {
    return IsBulleted(strItem) ? strItem.Mid(1) : strItem;
}

BOOL COnlineTextListBox::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    // LBS_HASSTRINGS lets GetText return the item's text in the handlers. LBS_DISABLENOSCROLL
    // keeps the scroll bar in place even when it is not needed, so the wrapping width does not
    // change as the list fills.
    if (!CListBox::Create(WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOTIFY |
                              LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_DISABLENOSCROLL,
                          rect, pParent, nID))
        return FALSE;
    int line = 0;
    {
        CClientDC dc(this);
        CFont font;
        CFont* old = MakeItemFont(font, &dc) ? dc.SelectObject(&font) : nullptr;
        line = dc.GetTextExtent("Hello, World!").cy;
        if (old)
            dc.SelectObject(old);
    }
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // Integer division drops the partial line: with 18-pixel lines a height of 45 becomes 36. A
    // line height of 0 keeps the full height and avoids dividing by zero.
    const int shown = line > 0 ? cy / line * line : cy;
    SetWindowPos(nullptr, 0, 0, cx, shown, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void COnlineTextListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    CRect client;
    GetClientRect(&client);
    lpMIS->itemWidth = static_cast<UINT>(client.Width());
    CString item;
    GetText(static_cast<int>(lpMIS->itemID), item);
    CRect r = TextRect(client, item);
    CClientDC dc(this);
    CFont font;
    CFont* old = MakeItemFont(font, &dc) ? dc.SelectObject(&font) : nullptr;
    lpMIS->itemHeight =
        static_cast<UINT>(dc.DrawText(ShownText(item), &r, DT_CALCRECT | DT_WORDBREAK));
    if (old)
        dc.SelectObject(old);
}

void COnlineTextListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // An empty list box asks for drawing with item -1, which has no text to fetch.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect rItem(lpDIS->rcItem);
    CString item;
    GetText(static_cast<int>(lpDIS->itemID), item);
    CRect rText = TextRect(rItem, item);
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    if (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (!selected) {
            pDC->FillSolidRect(&rItem, RGB(255, 255, 255));
        } else {
            // Only the text column turns black. For a plain item 300 wide that is 15 to 280, with
            // white margins on both sides.
            pDC->FillSolidRect(CRect(rItem.left, rItem.top, rText.left, rItem.bottom),
                               RGB(255, 255, 255));
            pDC->FillSolidRect(CRect(rText.left, rItem.top, rText.right, rItem.bottom),
                               RGB(0, 0, 0));
            pDC->FillSolidRect(CRect(rText.right, rItem.top, rItem.right, rItem.bottom),
                               RGB(255, 255, 255));
        }
        if (IsBulleted(item)) {
            CGdiObject* oldBrush = pDC->SelectStockObject(BLACK_BRUSH);
            // The bullet starts where plain text would, 12 pixels before the indented text, and is
            // 5 wide, which leaves a gap of 7.
            const int x = rText.left - kBulletIndent, y = rText.top + 7;
            pDC->Ellipse(x, y, x + 5, y + 3);
            pDC->SelectObject(oldBrush);
        }
        CFont font;
        CFont* old = MakeItemFont(font, pDC) ? pDC->SelectObject(&font) : nullptr;
        const COLORREF oldText = pDC->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        const COLORREF oldBack = pDC->SetBkColor(selected ? RGB(0, 0, 0) : RGB(255, 255, 255));
        const int drawn = pDC->DrawText(ShownText(item), &rText, DT_WORDBREAK);
        pDC->SetBkColor(oldBack);
        pDC->SetTextColor(oldText);
        if (old)
            pDC->SelectObject(old);
        // The height actually drawn wins over the one measured earlier; the test avoids setting an
        // unchanged height again.
        if (drawn != rItem.Height())
            SetItemHeight(static_cast<int>(lpDIS->itemID), static_cast<UINT>(drawn));
        // DrawFocusRect inverts pixels, so a second call removes the frame. The fills above have
        // wiped any earlier one, and a single call here puts it on.
        if (lpDIS->itemState & ODS_FOCUS)
            pDC->DrawFocusRect(&rText);
    } else if (lpDIS->itemAction & ODA_FOCUS) {
        // A focus change only toggles the dotted frame: the text and its
        // height are as the last full drawing left them.
        pDC->DrawFocusRect(&rText);
    }
}
