/*
 * Creates the panes' child windows and fonts, and places the scroll thumb from the document's file
 * length and top entry offset.
 */
#include "dictionary/window/DictionaryPane.h"

#include <cstring>

#include "dictionary/engine/DictionaryDoc.h"
#include "platform/kernel/muldiv.h"

BOOL CreateDictionaryPane(CWnd* pPane, CWnd* pParent, LPCTSTR pszTitle, int nStockBrush,
                          const RECT& rect, UINT nID) {
    const LPCTSTR cls =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                            static_cast<HBRUSH>(::GetStockObject(nStockBrush)));
    return pPane->CreateEx(0, cls, pszTitle, WS_CHILD | WS_BORDER | WS_VSCROLL | WS_CLIPSIBLINGS,
                           rect, pParent, nID);
}

BOOL MakeDictionaryFont(CFont& font, CDC* pDC, int nPoints, int nWeight, BOOL bItalic) {
    LOGFONT lf{};
    // Negative, so it sets the character height without the internal leading: 9 points at 96 dots
    // per inch give -12.
    lf.lfHeight = -MulDiv(nPoints, pDC->GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic ? TRUE : FALSE;
    lf.lfCharSet = ANSI_CHARSET;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    return font.CreateFontIndirect(&lf);
}

void SetDictionaryThumb(CWnd* pPane, int nVisible) {
    const long length = CDictionaryDoc::GetFileLength();
    const long top = CDictionaryDoc::GetTopEntryOffset();
    // Multiplied as long long so that a large offset cannot overflow: offset 500000 of 1000000
    // with 20 rows gives 10. An empty file gives 0.
    int pos = length > 0 ? static_cast<int>(static_cast<long long>(top) * nVisible / length) : 0;
    if (length > 0 && top >= length - 500)
        pos = nVisible;
    pPane->SetScrollRange(SB_VERT, 0, nVisible, FALSE);
    pPane->SetScrollPos(SB_VERT, pos, TRUE);
}
