/*
 * Holds a button to a recorded placement and finds its bitmaps in one of two modules. SetPlacement
 * stores position, size and flags; OnWindowPosChanging then updates the coordinates from actual
 * changes and puts the stored flags in place of the requested ones. LoadImages needs SetPicture to
 * have been called first.
 */
#include "ui/controls/CustomDibButton.h"

#include "core/mainwin/FeatureHost.h"

IMPLEMENT_DYNAMIC(CCustomDibButton, CDibButton)

BEGIN_MESSAGE_MAP(CCustomDibButton, CDibButton)
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

BOOL CCustomDibButton::SetPlacement(int x, int y, int cx, int cy, UINT nFlags) {
    // This only records the values; the window does not move here.
    m_x = x;
    m_y = y;
    m_cx = cx;
    m_cy = cy;
    m_nPlacementFlags = nFlags;
    return TRUE;
}

void CCustomDibButton::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    CDibButton::OnWindowPosChanging(lpwndpos);
    // Under SWP_NOMOVE or SWP_NOSIZE the matching fields of the structure carry no request, so the
    // recorded ones must stay.
    if (!(lpwndpos->flags & SWP_NOMOVE)) {
        m_x = lpwndpos->x;
        m_y = lpwndpos->y;
    }
    if (!(lpwndpos->flags & SWP_NOSIZE)) {
        m_cx = lpwndpos->cx;
        m_cy = lpwndpos->cy;
    }
    // The placement flags rule the change; what the change does not do at
    // all (move, size) and showing or hiding stay as asked.
    const UINT kept = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED;
    // With the default placement flags, a request of SWP_NOMOVE | SWP_NOACTIVATE becomes
    // SWP_NOZORDER | SWP_NOREDRAW | SWP_NOMOVE.
    lpwndpos->flags = m_nPlacementFlags | (lpwndpos->flags & kept);
}

BOOL CCustomDibButton::LoadImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled,
                                  UINT nAltUp, UINT nAltSelected, UINT nAltFocus,
                                  UINT nAltDisabled) {
    try {
        // The order decides which module wins. If neither holds the up image, m_hModule stays null
        // and FindImage throws.
        HINSTANCE modules[] = {OVGetResolutionLibrary(), AfxGetResourceHandle()};
        m_hModule = nullptr;
        for (HINSTANCE h : modules)
            if (h && !m_hModule && ::FindResource(h, MAKEINTRESOURCE(nUp), RT_BITMAP))
                m_hModule = h;
        m_hImages[kUp] = FindImage(m_hModule, nUp);
        m_hImages[kSelected] = nSelected ? FindImage(m_hModule, nSelected) : nullptr;
        if (!m_pPicture)
            AfxThrowMemoryException();
        // Must keep the order of the Image enum from kFocus on, since entry i goes into slot
        // kFocus + i.
        const UINT rest[] = {nFocus, nDisabled, nAltUp, nAltSelected, nAltFocus, nAltDisabled};
        for (int i = 0; i < 6; ++i)
            m_hImages[kFocus + i] = rest[i] ? FindImage(m_hModule, rest[i]) : nullptr;
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        // The deriving button owns the picture and deletes it once; this
        // button only forgets it.
        m_pPicture = nullptr;
        return FALSE;
    }
}
