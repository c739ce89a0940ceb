#pragma once
// The 8-point fonts of the drop-downs and the search windows, for a window's
// client context.
#include "platform/afx/win/afxwin.h"

BOOL MakePointFont(CFont& font, CWnd* pWnd, int nWeight, LPCTSTR pszFace = "Arial");
