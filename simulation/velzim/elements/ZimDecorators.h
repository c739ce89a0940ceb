#pragma once
// The decorators drawn into the stage's back buffer: one frame of a bitmap
// strip, a text label, an arrow with its magnitude, and the boxed numeric
// read-out. The window-based kinds are in ZimControls.h.
#include "simulation/velzim/elements/ZimFrameStrip.h"
#include "simulation/velzim/elements/ZimPlayer.h"

// "%W.Pf" from the step (P: its decimals) and the range (W: room for the
// whole part), W starting at nBaseWidth.
CString ZimBuildNumberFormat(double dStep, double dMin, double dMax, int nBaseWidth);
// The shown text of a number already rounded to 0 where it should be.
CString ZimNumberText(double v, double dMin, double dMax, const CString& strFormat);

class ZimBitmapDecorator : public ZimDecorator {
public:
    ZimBitmapDecorator(HINSTANCE hModule, ZimStage* pStage, const ZimDecoratorProps& props,
                       int nState);

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void FollowAnchor() override;

    void SetSource(int nBitmapId, int nMaskId, int nFrames);
    void SetOffsets(int dx, int dy) {
        m_nOffsetX = dx;
        m_nOffsetY = dy;
    }
    int GetFrame() const { return m_strip.GetFrame(); }
    CBitmap* GetBitmapObject() { return m_strip.GetImage(); }
    BOOL PrepareForPalette(const LOGPALETTE* pPalette, CDC* pDC) {
        return m_strip.PrepareForPalette(pPalette, pDC);
    }

private:
    void ChooseFrame();

    int m_nOffsetX, m_nOffsetY;
    ZimFrameStrip m_strip;
};

class ZimTextLabel : public ZimDecorator {
public:
    ZimTextLabel(ZimStage* pStage, const ZimDecoratorProps& props, int nState);

    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void FollowAnchor() override;

private:
    COLORREF m_crText, m_crBack;
    BOOL m_bFixedSize;
};

class ZimArrow : public ZimDecorator {
public:
    ZimArrow(ZimStage* pStage, const ZimDecoratorProps& props, int nState);

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void FollowAnchor() override;

    CPoint GetTail() const { return m_tail; }
    CPoint GetHead() const { return m_head; }
    double GetAngle() const { return m_dAngle; }
    double GetMagnitude() const { return m_dMagnitude; }
    const CString& GetLabel() const { return m_strLabel; }
    const CString& GetFormat() const { return m_strFormat; }

private:
    void Geometry();
    void DrawHead(CDC* pDC, CPoint at, double a);

    double m_dMin, m_dMax, m_dStep;
    int m_nHeadLength, m_nHalfWidth;
    double m_dAddX, m_dAddY;
    int m_nIndexX, m_nIndexY;
    COLORREF m_crLine, m_crBack;
    CString m_strFormat = "%g", m_strLabel;
    CPoint m_tail{0, 0}, m_head{0, 0};
    double m_dAngle = 0, m_dMagnitude = 0;
};

class ZimReadout : public ZimDecorator {
public:
    ZimReadout(ZimStage* pStage, ZimDecoratorType nType, const ZimDecoratorProps& props,
               int nState);

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void FollowAnchor() override;

    const CString& GetFormat() const { return m_strFormat; }
    const CString& GetValueText() const { return m_strText; }

protected:
    void UpdateText();
    void DrawBox(CDC* pDC, CRect r);

    double m_dMin, m_dMax, m_dStep;
    CString m_strFormat = "%g", m_strText;
    CString m_strAbove, m_strBelow, m_strRight, m_strLeft;
    COLORREF m_crBack, m_crText;
};
