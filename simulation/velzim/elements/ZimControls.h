#pragma once
// The decorators that are windows of their own on the stage: the check box,
// the indicator lamp, the bitmap button with its sound, the text box and the
// spinner. Each object is both the window and the decorator.
#include "simulation/velzim/elements/ZimDecorators.h"
#include "simulation/velzim/stage/ZimStdButton.h"

// A small owner-drawn box that flips its value between 0 and 1 when clicked,
// with its label drawn into the back buffer beside it.
class ZimToggle : public CButton, public ZimDecorator {
public:
    // nBox: the window's side; nLabelGap: where the label starts right of it.
    ZimToggle(ZimStage* pStage, ZimDecoratorType nType, const ZimDecoratorProps& props, int nState,
              int nBox, int nLabelGap);

    void Update() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void FollowAnchor() override;
    void Refresh() override;

    int GetChecked() const { return m_nChecked; }
    // What a click does.
    void Toggle();

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()

    int m_nBox, m_nLabelGap;
    CString m_strLabel;
    int m_nChecked = 0;
};

class ZimCheckBox : public ZimToggle {
public:
    ZimCheckBox(ZimStage* pStage, const ZimDecoratorProps& props, int nState);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

class ZimIndicator : public ZimToggle {
public:
    ZimIndicator(ZimStage* pStage, const ZimDecoratorProps& props, int nState);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

class ZimBitmapButton : public ZimStdButton, public ZimDecorator {
public:
    ZimBitmapButton(HINSTANCE hModule, ZimStage* pStage, const ZimDecoratorProps& props, int nState,
                    ZimPopUp* pPopUp, CPalette* pPalette);

    void Update() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void SetVisible(int bVisible) override;
    void Refresh() override;
    void FollowAnchor() override;

    // What a click does.
    void Press();

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()

    double m_dMin, m_dMax, m_dStep;
    CString m_strStart, m_strEnd;
    int m_nSegment;
};

class ZimTextBox : public CEdit, public ZimDecorator {
public:
    ZimTextBox(ZimStage* pStage, const ZimDecoratorProps& props, int nState);

    void Update() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void FollowAnchor() override;
};

class ZimSpinner : public CSpinButtonCtrl, public ZimReadout {
public:
    ZimSpinner(ZimStage* pStage, const ZimDecoratorProps& props, int nState);

    void Update() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void Refresh() override;
    void FollowAnchor() override;

    void SetRangeProps(double dMin, double dMax, double dStep, double dPageStep);
    int GetPositions() const { return m_nPositions; }
    // The face the control shows: 0 between the ends, 1 at the top, 2 at
    // the bottom, 3 disabled.
    int GetFaceState() const;
    // What the control's scroll notification does.
    void VScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void CountPositions();

    double m_dPageStep;
    int m_nUpSegment, m_nDownSegment;
    int m_nPositions = 1;
    int m_nLastPos = 0;
    BOOL m_bSoundPlayed = FALSE;
    CBitmap m_faces;
    int m_nFaceHeight = 14;
};

// Plays a decorator's sound on the effects channel: the named segments when
// both names are given, else the numbered segment when there is one.
void ZimPlayDecoratorSound(ZimStage* pStage, const CString& strStart, const CString& strEnd,
                           int nSegment);
