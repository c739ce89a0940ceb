/*
 * Builds a font of 8 points for the resolution of the window's device context.
 */
#include "ui/controls/PointFont.h"

#include "platform/kernel/muldiv.h"

#include <cstring>

BOOL MakePointFont(CFont& font, CWnd* pWnd, int nWeight, LPCTSTR pszFace) {
    CClientDC dc(pWnd);
    LOGFONT lf{};
    // At 96 dots per inch this is 8 * 96 / 72, rounded to 11; the minus sign asks for character
    // height rather than cell height.
    lf.lfHeight = -MulDiv(8, dc.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = nWeight;
    // Copies at most one less than the array holds; the zeroed structure supplies the terminator.
    std::strncpy(lf.lfFaceName, pszFace, LF_FACESIZE - 1);
    return font.CreateFontIndirect(&lf);
}
