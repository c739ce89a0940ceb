/*
 * Loads a bitmap resource and makes a palette and a device bitmap from it in the constructor. The
 * object owns both until it is destroyed.
 */
#include "ui/palette/GlbeDIB.h"

#include "platform/res/resource.h"

CGlbeDIB::CGlbeDIB(UINT nResourceId) : m_nResourceId(nResourceId) {
    HINSTANCE hModule = AfxGetResourceHandle();
    HRSRC hResource = ::FindResource(hModule, MAKEINTRESOURCE(nResourceId), RT_BITMAP);
    if (!hResource)
        AfxThrowResourceException();
    m_dib.AttachResource(hModule, hResource);
    m_nColors = m_dib.GetNumColors();
    MakePaletteAndBitmap();
}

CGlbeDIB::~CGlbeDIB() {
    delete m_pOwned;
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    delete m_pPalette;
}

BOOL CGlbeDIB::MakePaletteAndBitmap() {
    delete m_pPalette;
    m_pPalette = new CPalette;
    m_pPalette->Attach(m_dib.CreatePalette());

    HDC hScreen = ::GetDC(nullptr);
    if (!hScreen)
        return FALSE;
    // The palette goes into the screen DC and is realised before the bitmap is made, because
    // CreateDIBitmap converts the colours through the DC's current palette.
    HPALETTE hOld =
        ::SelectPalette(hScreen, static_cast<HPALETTE>(m_pPalette->GetSafeHandle()), FALSE);
    ::RealizePalette(hScreen);
    m_hBitmap = ::CreateDIBitmap(hScreen, m_dib.GetHeader(), CBM_INIT, m_dib.GetBits(),
                                 m_dib.GetBitmapInfo(), DIB_RGB_COLORS);
    // Takes the new palette out of the DC before release, so that it can be deleted later.
    if (hOld)
        ::SelectPalette(hScreen, hOld, TRUE);
    ::ReleaseDC(nullptr, hScreen);
    return m_hBitmap != nullptr;
}
