#pragma once
// The globe's map: a picture from the program's own bitmap resources (no
// screen-size library here) with its palette and a device-dependent copy of
// its pixels, made at load time.
#include "platform/afx/win/afxwin.h"
#include "ui/dib/Dib.h"

class CGlbeDIB : public CObject {
public:
    // A missing resource, or one that cannot be loaded or locked, raises a
    // resource exception.
    explicit CGlbeDIB(UINT nResourceId);
    ~CGlbeDIB() override;
    CGlbeDIB(const CGlbeDIB&) = delete;
    CGlbeDIB& operator=(const CGlbeDIB&) = delete;

    LONG GetWidth() const { return m_dib.GetWidth(); }
    LONG GetHeight() const { return m_dib.GetHeight(); }
    UINT GetNumColors() const { return m_nColors; }
    RGBQUAD* GetColorTable() const { return m_dib.GetColorTable(); }
    HBITMAP GetBitmapHandle() const { return m_hBitmap; }
    CPalette* GetPalette() const { return m_pPalette; }
    const CDib& GetDib() const { return m_dib; }

private:
    // The palette and the device bitmap; TRUE when the bitmap was made.
    BOOL MakePaletteAndBitmap();

    CDib m_dib; // the locked resource and the four pointers into it
    UINT m_nColors = 0;
    UINT m_nResourceId = 0;
    CObject* m_pOwned = nullptr;
    HBITMAP m_hBitmap = nullptr;
    CPalette* m_pPalette = nullptr;
};
