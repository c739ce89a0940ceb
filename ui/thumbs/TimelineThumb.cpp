/*
 * The card's text is laid out by one routine used twice: OnCreate measures with it to shorten the
 * window, and OnPaint draws with it. Both take their area from TextRect and build the same fonts,
 * so the measured height matches what is painted. The title comes from the base's status text and
 * the caption from the article title, and the caption follows directly below the title.
 */
#include "ui/thumbs/TimelineThumb.h"

#include <cstring>

#include "core/data/Reference.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

namespace {

const COLORREF kLightBlue = PALETTERGB(166, 202, 240);

BOOL MakeFont(CFont& font, int weight) {
    LOGFONT lf{};
    // The zeroed structure also supplies the terminator that strncpy may not write. A positive
    // height asks for a cell height of 14, not a character height.
    lf.lfHeight = 14;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    return font.CreateFontIndirect(&lf);
}

// One text broken at spaces into lines from the left edge; false once the
// next line would pass the bottom. y moves on line by line.
bool LayOutText(CDC* pDC, const CString& text, const CRect& r, int& y, BOOL bDraw) {
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int line = tm.tmHeight + tm.tmExternalLeading;
    CString rest = text;
    while (!rest.IsEmpty()) {
        // A line that ends exactly on the bottom still fits. OnCreate relies on this, because it
        // shrinks the text area to precisely the height used.
        if (y + line > r.bottom)
            return false;
        CString piece = rest;
        while (pDC->GetTextExtent(piece).cx > r.Width()) {
            // Drops one word at a time from the end until the piece fits. If "Moon landing site"
            // is too wide, "Moon landing" is tried next, then "Moon".
            const int cut = piece.ReverseFind(' ');
            if (cut <= 0)
                break; // one word wider than the line goes on it alone
            piece = piece.Left(cut);
            piece.TrimRight(' ');
        }
        if (bDraw)
            pDC->TextOut(r.left, y, piece);
        // Continues after the piece just placed; the spaces at the break are skipped so that the
        // next line starts at the left edge.
        rest = rest.Mid(piece.GetLength());
        rest.TrimLeft(' ');
        y += line;
    }
    return true;
}

} // namespace

IMPLEMENT_DYNAMIC(CTimelineThumb, CThumbnail)

BEGIN_MESSAGE_MAP(CTimelineThumb, CThumbnail)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CTimelineThumb::CTimelineThumb(const CReference* pRef, LPCTSTR pszArticleTitle) {
    // A null reference leaves the title empty, and the layout then starts with the caption.
    if (pRef) {
        m_pReference = pRef->Clone();
        m_strStatusText = pRef->GetTitle();
    }
    m_strCaption.Format("from the %s article.", pszArticleTitle ? pszArticleTitle : "");
}

CRect CTimelineThumb::TextRect() const {
    CRect r;
    GetClientRect(&r);
    const int icon = CDib::GetResourceSize(kIcon).cy;
    // In a client area of 220 by 105 the text runs from x 10 to 210 and from 5 pixels below the
    // icon's height down to y 95.
    r.left += 10;
    r.right -= 10;
    r.bottom -= 10;
    r.top += icon + 5;
    return r;
}

int CTimelineThumb::LayOut(CDC* pDC, const CRect& r, BOOL bDraw) {
    CFont bold, normal;
    if (!MakeFont(bold, FW_BOLD) || !MakeFont(normal, FW_NORMAL))
        return 0;
    int y = r.top;
    CFont* old = pDC->SelectObject(&bold);
    // A title cut off at the bottom leaves no room, so the caption is skipped.
    if (LayOutText(pDC, m_strStatusText, r, y, bDraw)) {
        pDC->SelectObject(&normal);
        LayOutText(pDC, m_strCaption, r, y, bDraw);
    }
    // The local fonts are deleted on return and must not still be selected in the DC.
    pDC->SelectObject(old);
    return y - r.top;
}

int CTimelineThumb::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CThumbnail::OnCreate(lpCreateStruct) == -1)
        return -1;
    try {
        CClientDC dc(this);
        const CRect r = TextRect();
        const int used = LayOut(&dc, r, FALSE);
        CRect w;
        GetWindowRect(&w);
        // Only the unused height is removed: with 60 available and 32 used the window loses 28,
        // and the margin of 10 below the text stays. The width is kept, so the line breaks do not
        // change. The window never grows for long text.
        if (used < r.Height())
            SetWindowPos(nullptr, 0, 0, w.Width(), w.Height() - (r.Height() - used),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(&w);
        m_nWidth = w.Width();
        m_nHeight = w.Height();
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    return 0;
}

void CTimelineThumb::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    CRect c;
    GetClientRect(&c);
    CBrush fill(kLightBlue);
    CPen edge(PS_SOLID, 1, PALETTERGB(40, 4, 72));
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&edge);
    dc.Rectangle(&c);
    CPen inner(PS_SOLID, 2, PALETTERGB(65, 72, 59));
    dc.SelectObject(&inner);
    // With a hollow brush the inner frame does not paint over the fill.
    dc.SelectStockObject(NULL_BRUSH);
    CRect in = c;
    in.DeflateRect(3, 3);
    dc.Rectangle(&in);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    try {
        // If the icon cannot be loaded, the card is still painted, just without it.
        CDib icon(kIcon);
        icon.Draw(&dc, 3, 3);
    } catch (CException* e) {
        e->Delete();
    }
    // TextOut fills behind the letters with the background colour, so it has to match the card's
    // fill.
    dc.SetBkColor(kLightBlue);
    LayOut(&dc, TextRect(), TRUE);
}
