#pragma once
// The bases of everything a module registers: the element, the actor with
// its attributes and controls, the decorator that follows or shows an actor,
// and the hot spot that shows its elements while the mouse is over it.
#include <vector>

#include "simulation/velzim/ZimTypes.h"

class ZimActorProps;
class ZimDecoratorProps;
class ZimHotSpotProps;

class ZimPlayer {
public:
    ZimPlayer(ZimStage* pStage, int nState, int nSceneMask, int nOptions, int cx, int cy);
    virtual ~ZimPlayer();

    // The rectangle in stage picture coordinates.
    virtual CRect GetRect() = 0;
    // Repositions a window of its own.
    virtual void Update();
    virtual void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) = 0;
    virtual void SetVisible(int bVisible);
    virtual void Refresh();
    virtual int IsInPopUp();
    virtual ZimPopUp* GetPopUp();
    // 1 for actors, 0 for the others.
    virtual int GetElementClass();
    virtual void SetEnabled(int bEnabled);
    virtual void SetSize(int cx, int cy);

    ZimStage* GetStage() const { return m_pStage; }
    int GetState() const { return m_nState; }
    bool HasState(int nFlags) const { return (m_nState & nFlags) != 0; }
    void SetStateFlags(int nFlags) { m_nState |= nFlags; }
    void ClearStateFlags(int nFlags) { m_nState &= ~nFlags; }
    int GetOptions() const { return m_nOptions; }
    void SetOptions(int nOptions) { m_nOptions = nOptions; }
    int GetSceneMask() const { return m_nSceneMask; }
    int GetWidth() const { return m_cx; }
    int GetHeight() const { return m_cy; }
    CRect& LastDrawnRect() { return m_rcLastDrawn; }
    void SetPopUp(ZimPopUp* p) { m_pPopUp = p; }

protected:
    ZimStage* m_pStage;
    const ZimDataScaler& m_scaler;
    int m_cx, m_cy;
    int m_nState;
    int m_nOptions;
    int m_nSceneMask;
    CRect m_rcLastDrawn{0, 0, 0, 0};
    ZimPopUp* m_pPopUp = nullptr;
};

class ZimActor : public ZimPlayer {
public:
    ZimActor(ZimStage* pStage, ZimActorType nType, const ZimActorProps& props, int nSystemAtts,
             int nState);

    CRect GetRect() override;
    int GetElementClass() override;
    void SetEnabled(int bEnabled) override;

    ZimActorType GetActorType() const { return m_nType; }
    int GetNumAtts() const { return m_nNumAtts; }
    int GetNumStringAtts() const { return m_nNumStringAtts; }
    int GetNumSystemAtts() const { return m_nSystemAtts; }
    // Index 0 is the first numeric attribute; the system ones lie at -1, -2, ...
    bool IsNumericIndex(int i) const { return i >= -m_nSystemAtts && i < m_nNumAtts; }
    bool IsStringIndex(int i) const { return i >= 0 && i < m_nNumStringAtts; }
    double& NumericAtt(int i) { return m_atts[static_cast<size_t>(m_nSystemAtts + i)]; }
    CString& StringAtt(int i) { return m_strings[static_cast<size_t>(i)]; }
    double* NumericAttPtr() { return m_atts.data() + m_nSystemAtts; }
    void* NumericAttBlock() { return m_atts.data(); }
    CString* StringAttPtr() { return m_strings.empty() ? nullptr : m_strings.data(); }
    void SetNumeric(int i, double d) { NumericAtt(i) = d; }
    void SetString(int i, const CString& s) { StringAtt(i) = s; }
    void ResetString(int i) { StringAtt(i) = m_strDefault; }
    const CString& DefaultString() const { return m_strDefault; }
    // Marks it for repainting (not the background) and lets its controls follow.
    void Notify(int bControls);
    void AddControl(ZimDecorator* pControl);
    const std::vector<ZimDecorator*>& Controls() const { return m_controls; }

protected:
    ZimActorType m_nType;
    int m_nSystemAtts;
    int m_nNumAtts;
    int m_nNumStringAtts;
    std::vector<double> m_atts;
    std::vector<CString> m_strings;
    CString m_strDefault;
    std::vector<ZimDecorator*> m_controls;
};

class ZimDecorator : public ZimPlayer {
public:
    ZimDecorator(ZimStage* pStage, ZimDecoratorType nType, const ZimDecoratorProps& props,
                 int nState);

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;
    void SetEnabled(int bEnabled) override;
    virtual double GetX();
    virtual double GetY();
    virtual void FollowAnchor();
    virtual void MoveTo(double x, double y);

    ZimDecoratorType GetDecoratorType() const { return m_nType; }
    ZimActor* GetAnchorActor() const { return m_pAnchor; }
    ZimActor* GetAttActor() const { return m_pAttActor; }
    int GetAttIndex() const { return m_nAttIndex; }
    // The shown actor's attribute times the scale, and its text.
    double GetValue() const;
    CString GetText() const;
    void SetValue(double d);
    void SetAnchorOffsets(double dx, double dy) {
        m_dOffsetX = dx;
        m_dOffsetY = dy;
    }
    double GetOffsetX() const { return m_dOffsetX; }
    double GetOffsetY() const { return m_dOffsetY; }

protected:
    ZimDecoratorType m_nType;
    double m_x = 0, m_y = 0;
    ZimActor* m_pAnchor;
    ZimActor* m_pAttActor;
    int m_nAttIndex;
    double m_dScale;
    double m_dOffsetX, m_dOffsetY;
    BOOL m_bBusy = FALSE;
};

class ZimHotSpot : public ZimPlayer {
public:
    ZimHotSpot(ZimStage* pStage, const ZimHotSpotProps& props, int nState);

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;

    // -1 always, 0 only while stopped, 1 only while running.
    int GetActionFilter() const { return m_nActionFilter; }
    void Attach(ZimPlayer* pElement);
    const std::vector<ZimPlayer*>& Attached() const { return m_attached; }
    // Shows or hides the attached elements; 1 when one of them changed.
    int SetActive(int bActive);
    int IsActive() const { return m_bActive; }

protected:
    double m_x, m_y;
    int m_nActionFilter;
    int m_bActive = 0;
    std::vector<ZimPlayer*> m_attached;
};
