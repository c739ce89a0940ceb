#pragma once
// A feature main window with a palette of its own: the application's full
// palette with the colours of the picture or movie it shows in entries 64 to
// 245. The static colours (0 to 9 and 246 to 255) and the application's own
// (10 to 63) stay where the other windows expect them.
#include "core/mainwin/OVMainWin.h"

class CPaletteMainWin : public COVMainWin {
    DECLARE_DYNAMIC(CPaletteMainWin)
public:
    CPaletteMainWin() = default;
    ~CPaletteMainWin() override;

    // Builds and installs the window's palette: the second palette's colours
    // from entry 64, then the first's (from its entry 54 with bFromEntry54);
    // with no first palette, the colours of the movie palette file instead. A
    // palette file that is missing, unreadable or too short to hold colours
    // leaves the palette as it was.
    void LoadPalette(CPalette* pFirst, CPalette* pSecond, CString strPaletteFile,
                     BOOL bFromEntry54);
    // Selects and realises the window's palette (the window's own DC when pDC
    // is null); redraws the top-level window and its children when colours
    // changed in the foreground or bNotify is set. Without a palette of its
    // own, the application palette goes in as a background palette.
    UINT RealizePalette(CDC* pDC, BOOL bForceBackground, BOOL bNotify);

    CPalette* GetPalette() const { return m_pPalette; }

protected:
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    DECLARE_MESSAGE_MAP()

private:
    CPalette* m_pPalette = nullptr;
};
