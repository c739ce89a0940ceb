#pragma once
// The 8-point fonts of the search windows, for a window's client context.
#include "platform/afx/win/afxwin.h"

BOOL MakeSearchFont(CFont& font, CWnd* pWnd, int nWeight, LPCTSTR pszFace = "Arial");
