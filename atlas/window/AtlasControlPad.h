#pragma once
// The overlay control pad: a small rounded panel at the top left of the atlas
// that names the theme being looked at (on one line or two), drops down the
// map's overlays, shows the map's legend or locator picture and has a close
// button.
#include <memory>

#include "ui/palette/PaletteMainWin.h"

class CAtlasOverlayListWnd;
class CDib;
class CDibButton;
class CDibWin;
class CReferenceList;

class CAtlasControlPad : public CPaletteMainWin {
    DECLARE_DYNAMIC(CAtlasControlPad)
public:
    enum { kOneLine = 16, kTwoLines = 32 };
    CAtlasControlPad();
    ~CAtlasControlPad() override;

    BOOL Create(int x, int y, CWnd* pParent, UINT nID);
    using COVMainWin::Create;
    int GetWidth() const;
    int GetHeight() const;
    void Print() override {}

    BOOL IsTwoLines() const { return m_bTwoLines; }
    int GetLabelHeight() const { return m_nLabelHeight; }
    CAtlasOverlayListWnd* GetOverlayList() const { return m_pList.get(); }
    CDibWin* GetLegendWin() const { return m_pLegend.get(); }
    BOOL IsListShown() const { return m_bListShown; }
    // Decides the label mode for the theme now in force.
    void DecideLabelMode();
    // The overlay list toggle (the label's click).
    void ToggleList();
    // The overlay list the drop-down was last filled for (borrowed).
    static CReferenceList* GetFilledFor() { return s_pFilledFor; }
    // Forgets which overlay list the drop-down was filled for (tests).
    static void ResetRunState();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnToggleCommand();
    void OnCloseButton();
    LRESULT OnShowLegend(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowLegend(DWORD dwPosition);
    CRect LabelBox() const;

    std::unique_ptr<CDib> m_pBack;
    std::unique_ptr<CDibButton> m_pClose;
    CWnd* m_pOwner = nullptr;
    std::unique_ptr<CDibWin> m_pLegend;
    std::unique_ptr<CAtlasOverlayListWnd> m_pList;
    CRect m_rectList;
    BOOL m_bTwoLines = FALSE;
    int m_nLabelHeight = kOneLine;
    BOOL m_bListShown = FALSE;
    int m_nLegendTop = 0, m_nLegendBottom = 0;
    CRect m_rectLegend;

    static CReferenceList* s_pFilledFor;
};
