#pragma once
// What the two panes share: their window class and creation, their fonts by
// point size, and the scroll thumb that shows where the top entry lies in
// the whole dictionary.
#include "platform/afx/win/afxwin.h"

BOOL CreateDictionaryPane(CWnd* pPane, CWnd* pParent, LPCTSTR pszTitle, int nStockBrush,
                          const RECT& rect, UINT nID);
BOOL MakeDictionaryFont(CFont& font, CDC* pDC, int nPoints, int nWeight, BOOL bItalic);
// Range 0 .. nVisible, the thumb at top entry x nVisible / file length, at
// the bottom within the last 500 bytes.
void SetDictionaryThumb(CWnd* pPane, int nVisible);
