// CFont's creation calls, apart so that drawing without text needs no font layer.
#include "platform/afx/win/afx_dc.h"

// Creates GDI fonts and attaches them to the CFont, returning what Attach reports. The point-size
// calls form a chain: CreatePointFont puts the size into a LOGFONT's height field,
// CreatePointFontIndirect converts it for the device, and CreateFontIndirect makes the font.
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                               nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}
BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName) {
        size_t i = 0;
        // Stops at LF_FACESIZE - 1 characters to leave room for the terminator, so longer face
        // names are cut.
        for (; i + 1 < LF_FACESIZE && lpszFaceName[i]; ++i)
            lf.lfFaceName[i] = lpszFaceName[i];
        lf.lfFaceName[i] = '\0';
    }
    return CreatePointFontIndirect(&lf, pDC);
}
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    if (!lpLogFont)
        return FALSE;
    // Works on a copy, so the caller's height stays a point size and the structure can be reused.
    LOGFONT lf = *lpLogFont;
    int dpi = 96;
    // Resolution comes from the attribute DC; without one, or when it reports nothing positive, 96
    // is assumed.
    if (pDC && pDC->m_hAttribDC)
        dpi = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSY);
    lf.lfHeight = pl::PointSizeToHeight(lpLogFont->lfHeight, dpi > 0 ? dpi : 96);
    return CreateFontIndirect(&lf);
}
