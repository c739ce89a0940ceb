/*
 * Paints its whole client area in one stored colour and draws nothing else.
 */
#include "articles/window/ClearWin.h"

#include "core/mainwin/PaletteSelector.h"

IMPLEMENT_DYNAMIC(CClearWin, COVMainWin)

BEGIN_MESSAGE_MAP(CClearWin, COVMainWin)
ON_WM_PAINT()
END_MESSAGE_MAP()

CClearWin::~CClearWin() {
    // The window goes while this class's part of the object still exists, before the base
    // destructor runs.
    DestroyWindow();
}

BOOL CClearWin::Create(const RECT& rect, CWnd* pParent) {
    return COVMainWin::Create(nullptr, "Clear Window", rect, pParent, kWindowId);
}

void CClearWin::OnPaint() {
    CPaintDC dc(this);
    CFullPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    CBrush brush(m_crBackground);
    dc.FillRect(&client, &brush);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(m_crBackground);
}
