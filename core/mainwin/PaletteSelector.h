#pragma once
// Stack objects that select a palette into a device context for their
// lifetime. A context that belongs to the frame's current feature window (or
// one of its descendants) realises in the foreground unless the caller asks
// for the background; every other context, memory and printer contexts
// included, realises in the background.
#include "platform/afx/win/afxwin.h"

class CPaletteSelector : public CObject {
public:
    CPaletteSelector(CDC* pDC, CPalette* pPal, BOOL bForceBackground);
    ~CPaletteSelector() override;
    CPaletteSelector(const CPaletteSelector&) = delete;
    CPaletteSelector& operator=(const CPaletteSelector&) = delete;

    // Selects the earlier palette back; a second call does nothing.
    virtual void Restore();

    BOOL IsBackground() const { return m_bBackground; }
    CDC* GetDC() const { return m_pDC; }
    // The palette the selector replaced (NULL when none was recorded).
    CPalette* GetOldPalette() const { return m_pOldPalette; }

    // The background flag the rule gives for pDC when the caller asks for the foreground.
    static BOOL IsBackgroundContext(CDC* pDC);

protected:
    CDC* m_pDC;
    CPalette* m_pOldPalette = nullptr;
    BOOL m_bBackground;

private:
    HPALETTE m_hOldPalette = nullptr;
};

// The application palette.
class CAppPaletteSelector : public CPaletteSelector {
public:
    CAppPaletteSelector(CDC* pDC, BOOL bForceBackground);
};

// The application's full 256-entry palette.
class CFullPaletteSelector : public CPaletteSelector {
public:
    CFullPaletteSelector(CDC* pDC, BOOL bForceBackground);
};

// The application palette, then pPal in the background, realised; Restore
// puts back the palette from before the application palette.
class CAppPaletteRealizer : public CPaletteSelector {
public:
    CAppPaletteRealizer(CDC* pDC, CPalette* pPal, BOOL bForceBackground);
};

// pPal, then pPal once more (in the background only when the caller asked
// for it), realised again.
class CPaletteRealizer : public CPaletteSelector {
public:
    CPaletteRealizer(CDC* pDC, CPalette* pPal, BOOL bForceBackground);
};

// The window object of the context's window; NULL for a memory or printer context.
CWnd* GetWindowFromDC(CDC* pDC);
