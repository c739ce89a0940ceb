// CDC's text calls, apart so that drawing without text needs no font layer.
#include "platform/afx/win/afx_dc.h"

// Passes CDC's text output, measurement and text attributes to GDI. Drawing and setters use m_hDC,
// while the plain queries use m_hAttribDC; the GetOutput versions measure on m_hDC instead, which
// matters when the two handles differ. The CString overloads pass the stored length, so the text
// is not measured by its terminator.
BOOL CDC::TextOut(int x, int y, LPCSTR s, int n) { return ::TextOut(m_hDC, x, y, s, n); }
BOOL CDC::TextOut(int x, int y, const CString& str) {
    return ::TextOut(m_hDC, x, y, str, str.GetLength());
}
BOOL CDC::ExtTextOut(int x, int y, UINT opt, LPCRECT r, LPCSTR s, UINT n, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, opt, r, s, n, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT opt, LPCRECT r, const CString& str, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, opt, r, str, static_cast<UINT>(str.GetLength()), dx);
}
int CDC::DrawText(LPCSTR s, int n, LPRECT r, UINT fmt) { return ::DrawText(m_hDC, s, n, r, fmt); }
int CDC::DrawText(const CString& str, LPRECT r, UINT fmt) {
    return ::DrawText(m_hDC, str, str.GetLength(), r, fmt);
}
CSize CDC::GetTextExtent(LPCSTR s, int n) const {
    // The size starts at zero, so a failed measurement gives an empty extent.
    SIZE sz{};
    ::GetTextExtentPoint32(m_hAttribDC, s, n, &sz);
    return CSize(sz);
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
CSize CDC::GetOutputTextExtent(LPCSTR s, int n) const {
    SIZE sz{};
    ::GetTextExtentPoint32(m_hDC, s, n, &sz);
    return CSize(sz);
}
CSize CDC::GetOutputTextExtent(const CString& str) const { return GetOutputTextExtent(str, str.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hAttribDC, tm); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hDC, tm); }
int CDC::GetTextFace(int n, LPSTR face) const { return ::GetTextFace(m_hAttribDC, n, face); }
int CDC::GetTextFace(CString& rString) const {
    // The buffer is zeroed and one character longer than the count given to GDI, so it stays
    // terminated and a failed call yields an empty name.
    char face[LF_FACESIZE + 1] = {};
    int n = ::GetTextFace(m_hAttribDC, LF_FACESIZE, face);
    rString = face;
    return n;
}
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT f) { return ::SetTextAlign(m_hDC, f); }
// Adds to the spacing of every character drawn later, and returns the old value so it can be
// restored.
int CDC::SetTextCharacterExtra(int n) { return ::SetTextCharacterExtra(m_hDC, n); }
