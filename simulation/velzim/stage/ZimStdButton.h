#pragma once
// The standard buttons a module places on the stage (Reset, Run/Stop, Next
// and Previous scene), with their looks from the module's own pictures.
// Run/Stop has two sets of looks: Run while stopped, Stop while running.
#include "simulation/velzim/ZimTypes.h"

class ZimStdButton : public CBitmapButton {
public:
    ZimStdButton(HINSTANCE hModule, int bTwoState, const int* pBitmapIds);
    ~ZimStdButton() override;

    virtual void UpdatePosition(ZimStage* pStage);

    // Creates the window at (x, y) in stage picture coordinates, sized to its
    // first look, as a child of the stage unless another parent is given.
    BOOL CreateButton(ZimStage* pStage, int nKind, int x, int y, CPalette* pPalette,
                      CWnd* pParent = nullptr);
    // 1 shows the first set of looks, 0 the second (two-state buttons only).
    void SetState(int nState);
    int GetState() const { return m_nState; }
    BOOL IsTwoState() const { return m_bTwoState; }
    // Loads the looks from the module; nothing without a module.
    // Loads the looks; with the stage's logical palette and a context they
    // are made anew for the palette (Palette preparation).
    void LoadLooks(const LOGPALETTE* pPalette = nullptr, CDC* pDC = nullptr);
    BOOL HasLooks() const { return m_hLooks[0] != nullptr; }
    const CRect& GetButtonRect() const { return m_rcButton; }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    void AttachLooks();
    void DetachLooks();

    HINSTANCE m_hModule;
    BOOL m_bTwoState;
    int m_nState = 1;
    int m_ids[8] = {};
    HBITMAP m_hLooks[8] = {};
    CRect m_rcButton{0, 0, 0, 0};
    CPalette* m_pPalette = nullptr;
};
