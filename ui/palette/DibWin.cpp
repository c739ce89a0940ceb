/*
 * Shows a picture by creating its palette anew for each paint, realising it and drawing the
 * picture from the window's top left corner.
 */
#include "ui/palette/DibWin.h"

#include "core/mainwin/PaletteSelector.h"

BEGIN_MESSAGE_MAP(CDibWin, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CDibWin::CDibWin(LPCTSTR lpszFile, long lOffset) : m_dib(lpszFile, lOffset) {}

CDibWin::~CDibWin() {
    DestroyWindow();
}

void CDibWin::SizeToDib() {
    CRect r(0, 0, m_dib.GetWidth(), m_dib.GetHeight());
    CalcWindowRect(&r);
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDibWin::OnPaint() {
    CPaintDC dc(this);
    CPalette palette;
    palette.Attach(m_dib.CreatePalette());
    {
        // The inner scope ends the realizer before the palette is deleted, as a palette must not
        // be deleted while selected into a DC.
        CAppPaletteRealizer realizer(&dc, &palette, FALSE);
        m_dib.Draw(&dc, 0, 0, 0);
    }
    palette.DeleteObject();
}
