/*
 * Draws a list of articles, each with a bold title line, a wrapped description and a marker while
 * the article is not downloaded. AddItem joins title and description with a line feed as the
 * item's text and keeps the article number as item data; SplitItem undoes the join for measuring
 * and drawing. Row heights depend on the list's width, so they are set on insertion, again when
 * the width changes, and corrected in DrawItem if the drawn text disagrees. The text is read back
 * with GetText, so an owner-drawn list needs LBS_HASSTRINGS.
 */
#include "online/whatson/OnlineArticleListbox.h"

#include <algorithm>

#include "core/data/Rin.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/OnlineReference.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(COnlineArticleListbox, CListBox)

BEGIN_MESSAGE_MAP(COnlineArticleListbox, CListBox)
ON_WM_SIZE()
ON_REGISTERED_MESSAGE(g_nArticleDownloadedMsg, OnArticleDownloaded)
END_MESSAGE_MAP()

namespace {

// CreatePointFont counts in tenths of a point, so 110 is 11 points, scaled for the given DC.
BOOL MakeFont(CFont& font, CDC* pDC, BOOL bBold) {
    return font.CreatePointFont(110, bBold ? "Arial Bold" : "Arial", pDC);
}

// The title and the description of an item's text.
void SplitItem(const CString& text, CString& title, CString& description) {
    // Only the first line feed separates: "A\nB\nC" gives the title "A" and the description
    // "B\nC". Text without one is all title.
    const int feed = text.Find('\n');
    title = feed < 0 ? text : text.Left(feed);
    description = feed < 0 ? CString() : text.Mid(feed + 1);
}

} // namespace

// Inserting at the upper bound keeps the numbers sorted, which the binary search in IsDownloaded
// requires. A number may come in twice without changing the answer.
void COnlineArticleListbox::InsertDownloaded(DWORD dwRin) {
    m_adwDownloaded.insert(std::upper_bound(m_adwDownloaded.begin(), m_adwDownloaded.end(), dwRin),
                           dwRin);
}

int COnlineArticleListbox::AddItem(long nRin, LPCTSTR pszTitle, LPCTSTR pszDescription) {
    const int index = AddString(CString(pszTitle) + "\n" + pszDescription);
    // A negative index is the list box's error code; it goes back to the caller before any number
    // is stored.
    if (index < 0)
        return index;
    SetItemData(index, static_cast<DWORD_PTR>(nRin));
    const CRin rin(nRin);
    COnlineReference ref(rin, rin.GetCode() + ".rcv");
    if (ref.IsAvailable())
        InsertDownloaded(static_cast<DWORD>(nRin));
    return index;
}

void COnlineArticleListbox::ResetItems() {
    ResetContent();
    // The numbers go with the rows; AddItem finds them afresh for the next set.
    m_adwDownloaded.clear();
}

BOOL COnlineArticleListbox::IsDownloaded(long nRin) const {
    return std::binary_search(m_adwDownloaded.begin(), m_adwDownloaded.end(),
                              static_cast<DWORD>(nRin));
}

LRESULT COnlineArticleListbox::OnArticleDownloaded(WPARAM wParam, LPARAM) {
    // The message carries the article's number in wParam. It is noted even if no row shows the
    // article, and the repaint then leaves out the marker of a matching row.
    InsertDownloaded(static_cast<DWORD>(wParam));
    Invalidate();
    UpdateWindow();
    return 0;
}

int COnlineArticleListbox::CalcItemHeight(CDC* pDC, int nIndex) {
    // -1 means not yet measured. The bold line's height is the same for all rows, so it is worked
    // out once and DrawItem uses it too.
    if (m_nFirstLineHeight == -1) {
        CFont bold;
        CFont* old = MakeFont(bold, pDC, TRUE) ? pDC->SelectObject(&bold) : nullptr;
        m_nFirstLineHeight = pDC->GetTextExtent("Hello, World!").cy;
        if (old)
            pDC->SelectObject(old);
    }
    CString text, title, description;
    GetText(nIndex, text);
    SplitItem(text, title, description);
    CRect client;
    GetClientRect(&client);
    // DT_CALCRECT with DT_WORDBREAK keeps this width and finds the height, so the 10000 is just
    // room and nothing is drawn. The margins must be those of DrawItem, or the lines would wrap
    // differently.
    CRect r(kLeftMargin, 0, client.Width() - kRightMargin, 10000);
    CFont font;
    CFont* old = MakeFont(font, pDC, FALSE) ? pDC->SelectObject(&font) : nullptr;
    const int height = pDC->DrawText(description, &r, DT_CALCRECT | DT_WORDBREAK);
    if (old)
        pDC->SelectObject(old);
    return m_nFirstLineHeight + height;
}

void COnlineArticleListbox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    CRect client;
    GetClientRect(&client);
    lpMIS->itemWidth = static_cast<UINT>(client.Width());
    CClientDC dc(this);
    lpMIS->itemHeight = static_cast<UINT>(CalcItemHeight(&dc, static_cast<int>(lpMIS->itemID)));
}

void COnlineArticleListbox::OnSize(UINT nType, int cx, int cy) {
    CListBox::OnSize(nType, cx, cy);
    // A change of height alone does not alter the wrapping, so no row needs measuring.
    if (cx == m_nLastWidth)
        return;
    Invalidate();
    // Stored before the loop, so that if new row heights lead to another size message, it is
    // compared with the current width.
    m_nLastWidth = cx;
    CClientDC dc(this);
    for (int i = 0; i < GetCount(); ++i)
        SetItemHeight(i, static_cast<UINT>(CalcItemHeight(&dc, i)));
}

void COnlineArticleListbox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // An empty list box that gets the focus asks for item -1, which has no text to draw.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect rItem(lpDIS->rcItem);
    CRect rText = rItem;
    rText.left += kLeftMargin;
    rText.right -= kRightMargin;
    if (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
        if (selected) {
            // A selected row turns black only between the margins, which stay white.
            pDC->FillSolidRect(CRect(rItem.left, rItem.top, rText.left, rItem.bottom),
                               PALETTERGB(255, 255, 255));
            pDC->FillSolidRect(CRect(rText.right, rItem.top, rItem.right, rItem.bottom),
                               PALETTERGB(255, 255, 255));
            pDC->FillSolidRect(&rText, PALETTERGB(0, 0, 0));
        } else {
            pDC->FillSolidRect(&rItem, PALETTERGB(255, 255, 255));
        }
        const COLORREF oldText =
            pDC->SetTextColor(selected ? PALETTERGB(255, 255, 255) : PALETTERGB(0, 0, 0));
        const COLORREF oldBack =
            pDC->SetBkColor(selected ? PALETTERGB(0, 0, 0) : PALETTERGB(255, 255, 255));
        CString text, title, description;
        GetText(static_cast<int>(lpDIS->itemID), text);
        SplitItem(text, title, description);
        CFont bold, font;
        CFont* old = MakeFont(bold, pDC, TRUE) ? pDC->SelectObject(&bold) : nullptr;
        pDC->TextOut(rText.left, rText.top, title);
        // Measured while the bold font is still selected, so that the marker lands 10 pixels after
        // the title as drawn.
        const int titleWidth = pDC->GetTextExtent(title).cx;
        if (!IsDownloaded(static_cast<long>(lpDIS->itemData))) {
            try {
                CDib marker(selected ? kMarkerSelected : kMarker);
                marker.Draw(pDC, rText.left + titleWidth + 10, rText.top);
            } catch (CException* e) {
                e->Delete(); // a marker that does not load is left out
            }
        }
        if (MakeFont(font, pDC, FALSE)) {
            CFont* prev = pDC->SelectObject(&font);
            // old must end up as the DC's first font. If the bold font could not be made, that is
            // the one replaced here; otherwise prev is the bold font and is ignored.
            if (!old)
                old = prev;
        }
        const int first = m_nFirstLineHeight < 0 ? 0 : m_nFirstLineHeight;
        CRect rDesc(rText.left, rText.top + first, rText.right, rItem.bottom);
        const int drawn = pDC->DrawText(description, &rDesc, DT_WORDBREAK);
        // With a first line of 18 and a description of 54 the row needs 72; if it is 60 high, it
        // is set to 72 here.
        if (drawn + first != rItem.Height())
            SetItemHeight(static_cast<int>(lpDIS->itemID), static_cast<UINT>(drawn + first));
        if (old)
            pDC->SelectObject(old);
        pDC->SetTextColor(oldText);
        pDC->SetBkColor(oldBack);
        if (lpDIS->itemState & ODS_FOCUS)
            pDC->DrawFocusRect(&rText);
    } else if (lpDIS->itemAction & ODA_FOCUS) {
        // DrawFocusRect inverts pixels, so when only the focus changes, a second call at the same
        // place removes the rectangle.
        pDC->DrawFocusRect(&rText);
    }
}
