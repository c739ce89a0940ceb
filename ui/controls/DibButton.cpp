/*
 * Paints a button from bitmap resources and hands some of its input to the parent. LoadImages
 * stores the module and the resource handles; on each paint DrawItem lets ChooseImage pick a slot,
 * and DrawImage builds the bitmap anew from the resource. The handles belong to m_hModule, so
 * module and handles must be changed together.
 */
#include "ui/controls/DibButton.h"

#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CDibButton, CButton)

BEGIN_MESSAGE_MAP(CDibButton, CButton)
ON_WM_ERASEBKGND()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDibButton::CDibButton(BOOL bFullPalette) : m_bFullPalette(bFullPalette) {}

// The window goes while the object is still a CDibButton; in the base destructors this class's
// handlers would no longer apply.
CDibButton::~CDibButton() {
    DestroyWindow();
}

// A null module is treated as a missing bitmap, because FindResource would otherwise search the
// program itself.
HRSRC CDibButton::FindImage(HINSTANCE hModule, UINT nID) {
    HRSRC r = hModule ? ::FindResource(hModule, MAKEINTRESOURCE(nID), RT_BITMAP) : nullptr;
    if (!r)
        AfxThrowResourceException();
    return r;
}

BOOL CDibButton::LoadImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled, UINT nAltUp,
                            UINT nAltSelected, UINT nAltFocus, UINT nAltDisabled) {
    m_nUpID = nUp;
    m_nSelectedID = nSelected;
    // The up image's number picks the module for the whole set: with 6999 as the up image, a
    // selected image numbered 7001 is also looked for in the program.
    m_hModule = nUp < 7000 ? AfxGetResourceHandle() : OVGetResolutionLibrary();
    const UINT ids[kImageCount] = {nUp,    nSelected,    nFocus,    nDisabled,
                                   nAltUp, nAltSelected, nAltFocus, nAltDisabled};
    if (nUp == 0)
        return FALSE;
    try {
        for (int i = 0; i < kImageCount; ++i)
            m_hImages[i] = ids[i] ? FindImage(m_hModule, ids[i]) : nullptr;
    } catch (CResourceException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Rules run from the most to the least pressing state, the checked look before the plain one. A
// checked, pressed and focused button with only up and focus images passes over three empty slots
// and shows kFocus.
int CDibButton::ChooseImage(UINT s) const {
    const bool sel = s & ODS_SELECTED, focus = s & ODS_FOCUS, dis = s & ODS_DISABLED;
    const bool alt = m_bChecked;
    const struct {
        bool when;
        int slot;
    } rules[] = {
        {sel && alt, kAltSelected},
        {sel, kSelected},
        {focus && alt, kAltFocus},
        {focus, kFocus},
        {dis && alt, kAltDisabled},
        {dis, kDisabled},
        {alt, kAltUp},
        {true, kUp},
    };
    // A rule counts only if its slot is filled, so a disabled button without a disabled image
    // falls back to the up image.
    for (const auto& r : rules)
        if (r.when && m_hImages[r.slot])
            return r.slot;
    return kImageCount;
}

void CDibButton::DrawImage(CDC* pDC, HRSRC hImage) {
    if (!hImage)
        return;
    try {
        CDib dib(m_hModule, hImage);
        // Declared outside the branches so that the selector is still alive when Draw runs.
        std::unique_ptr<CPaletteSelector> sel;
        if (m_bFullPalette)
            sel = std::make_unique<CFullPaletteSelector>(pDC, TRUE);
        else
            sel = std::make_unique<CAppPaletteSelector>(pDC, TRUE);
        dib.Draw(pDC, 0, 0);
    } catch (CException* e) {
        // A bitmap that cannot be loaded leaves the item unpainted; the exception must not leave
        // the paint handler.
        e->Delete();
    }
}

void CDibButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const int slot = ChooseImage(lpDrawItemStruct->itemState);
    if (slot < kImageCount)
        DrawImage(CDC::FromHandle(lpDrawItemStruct->hDC), m_hImages[slot]);
}

void CDibButton::SizeToContent() {
    if (!m_hImages[kUp])
        return;
    try {
        CDib dib(m_hModule, m_hImages[kUp]);
        SetWindowPos(nullptr, 0, 0, dib.GetWidth(), dib.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } catch (CException* e) {
        e->Delete();
    }
}

void CDibButton::SetCheck(BOOL bChecked) {
    if (bChecked == m_bChecked)
        return;
    m_bChecked = bChecked;
    Invalidate(TRUE);
}

BOOL CDibButton::OnEraseBkgnd(CDC*) {
    // TRUE tells Windows that the background is done, which avoids flicker; pixels the bitmap does
    // not cover keep what they showed.
    return TRUE;
}

// The default handling is left out, so Space does not press the button; the parent gets the key
// with its repeat count and flags set to 0.
void CDibButton::OnKeyDown(UINT nChar, UINT, UINT) {
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_KEYDOWN, nChar, 0);
}

void CDibButton::ForwardMouse(UINT message, CPoint point) {
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Goes through screen coordinates: for a borderless button at (50, 30) in the parent, the
    // point (5, 5) arrives as (55, 35).
    ClientToScreen(&point);
    parent->ScreenToClient(&point);
    parent->PostMessage(message, 0, MAKELPARAM(point.x, point.y));
}

void CDibButton::OnLButtonDown(UINT, CPoint point) {
    // When forwarding, Default is not called, so the button neither captures the mouse nor goes
    // into its pressed state.
    if (m_bForwardMouse)
        ForwardMouse(WM_LBUTTONDOWN, point);
    else
        Default();
}

void CDibButton::OnLButtonUp(UINT, CPoint point) {
    if (m_bForwardMouse)
        ForwardMouse(WM_LBUTTONUP, point);
    else
        Default();
}
