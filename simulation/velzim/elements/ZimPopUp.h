#pragma once
// A borderless dialog window that holds other decorators: it opens with a
// sound when its decorator becomes visible, and paints its members itself.
#include <vector>

#include "simulation/velzim/elements/ZimPlayer.h"

enum : UINT {
    ZIM_TEMPLATE_POPUP = 133,        // shown as soon as it is made, no size of its own
    ZIM_TEMPLATE_POPUP_HIDDEN = 134, // made hidden, 204 by 183 dialog units
    ZIM_POPUP_MAX_MEMBERS = 15
};

class ZimPopUp : public CDialog, public ZimDecorator {
public:
    ZimPopUp(ZimStage* pStage, const ZimDecoratorProps& props, int nState);
    ~ZimPopUp() override;

    void Update() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void SetVisible(int bVisible) override;
    void Refresh() override;
    void FollowAnchor() override;

    // 1 when added, 0 when the pop-up already holds its fifteen.
    int AddMember(ZimDecorator* pMember);
    int GetMemberCount() const { return static_cast<int>(m_members.size()); }
    void SetPalette(CPalette* pPalette) { m_pPalette = pPalette; }
    void SetWorkDC(CDC* pDC) { m_pWorkDC = pDC; }
    UINT GetTemplate() const { return m_nTemplate; }
    BOOL IsCreated() const { return m_bCreated; }

    void OnOK() override;
    void OnCancel() override;

protected:
    void OnPaint();
    void OnNcPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BOOL MakeWindow();
    void Place();
    void PlayOpeningSound();

    UINT m_nTemplate;
    BOOL m_bCreated = FALSE;
    CPalette* m_pPalette = nullptr;
    CDC* m_pWorkDC = nullptr;
    std::vector<ZimDecorator*> m_members;
    CString m_strStart, m_strEnd;
    int m_nSegment;
    double m_dPixelX, m_dPixelY;
};
