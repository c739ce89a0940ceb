#pragma once
// The strip of twelve picture buttons across the top of the frame: the
// ToolKit, Search and Dictionary on the left, history, features, Home and
// Stop on the right. It owns the ToolKit panel that drops down under its
// ToolKit button, and shows pressed the buttons the frame tells it to.
#include "core/mainwin/FeatureQueries.h"
#include "program/toolbar/PlusButton.h"
#include "program/toolbar/ToolbarFrame.h"
#include "ui/controls/RollOverButton.h"
#include "ui/toolkit/Toolkit.h"

class COVToolbar : public CWnd, public IToolkitOwner, public IToolbarTabs {
    DECLARE_DYNAMIC(COVToolbar)
public:
    // Control identifiers of the buttons.
    enum : UINT {
        idSearch = 1,
        idDictionary = 2,
        idGoBack = 3,
        idGoForward = 4,
        idArticle = 5,
        idErascope = 6,
        idAtlas = 7,
        idWanderlane = 8,
        idPlus = 9,
        idToolKit = 10,
        idHome = 11,
        idStop = 12
    };
    enum { kHeight = 62 };

    COVToolbar();
    ~COVToolbar() override;

    // "Toolbar Window" across the parent's client width, 62 pixels high.
    virtual BOOL Create(CWnd* pParent);
    using CWnd::Create;

    int HitTestTabButton(HWND hWnd) const override;
    void ReleaseToolKitButton() override;
    CToolkit* GetToolkit() const { return m_pToolkit; }
    CRollOverButton* GetButton(UINT nId) const;
    UINT GetLatchedButton() const { return m_nLatched; }
    int GetRightGroupLeft() const override { return m_nRightLeft; }
    // The button shown pressed for a feature window; 0 for none.
    static UINT LatchFor(UINT nFeatureId);
    // The Stop button's up, pressed and roll-over bitmaps.
    static void GetStopImages(UINT& nUp, UINT& nPressed, UINT& nRollOver);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnButton(UINT nId);
    LRESULT OnFeatureActivated(WPARAM wParam, LPARAM lParam);
    LRESULT OnReleaseButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnPressButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnMediaPlayState(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL LoadButtonImages();
    void LayoutButtons(int cx);
    void OnTabButton(BOOL bSearch);
    void OnHome();
    IToolbarFrame* Frame() const;
    void Check(CRollOverButton* pButton, BOOL bCheck);

    CRollOverButton* m_pSearch = nullptr;
    CRollOverButton* m_pDictionary = nullptr;
    CRollOverButton* m_pGoBack = nullptr;
    CRollOverButton* m_pGoForward = nullptr;
    CRollOverButton* m_pArticle = nullptr;
    CRollOverButton* m_pWanderlane = nullptr;
    CRollOverButton* m_pAtlas = nullptr;
    CRollOverButton* m_pErascope = nullptr;
    // Shows the online state besides opening the What's Online hub.
    COVPlusButton* m_pPlus = nullptr;
    CToolkit* m_pToolkit = nullptr;
    CRollOverButton* m_pToolKitButton = nullptr;
    CRollOverButton* m_pStop = nullptr;
    CRollOverButton* m_pHome = nullptr;
    int m_nRightLeft = 0;
    int m_nRightEdge = 0;
    HWND m_hDictionary = nullptr;
    HWND m_hSearch = nullptr;
    UINT m_nLatched = 0;
    HBRUSH m_hBrush = nullptr;
    int m_nLayoutClass = -1;
};
