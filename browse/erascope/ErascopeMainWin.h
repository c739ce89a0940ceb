#pragma once
// The timeline's feature window (8006): the status strip along the top, the
// thumbnail view below it and the year dial floating over the view.
#include <memory>

#include "core/mainwin/OVMainWin.h"

class CEradialWnd;
class CThumbView;
class CTimeStatWnd;
class IErascopeNeighbours;

class CErascopeMainWin : public COVMainWin {
    DECLARE_DYNAMIC(CErascopeMainWin)
public:
    explicit CErascopeMainWin(IErascopeNeighbours* pNeighbours = nullptr);
    ~CErascopeMainWin() override;

    BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;
    void Print() override;
    LRESULT Activate(WPARAM wParam, LPARAM lParam) override;

    // The NEW button: the dial comes back over the view.
    void ShowDial();
    CEradialWnd* GetDial() const { return m_pDial.get(); }
    CThumbView* GetView() const { return m_pView.get(); }
    CTimeStatWnd* GetStrip() const { return m_pStrip.get(); }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    LRESULT OnRestoreState(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenTimelineItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void ShowSelf();
    void PushToFrame(WPARAM wParam, CObject* pState);

    IErascopeNeighbours* m_pNeighbours;
    std::unique_ptr<CTimeStatWnd> m_pStrip;
    std::unique_ptr<CEradialWnd> m_pDial;
    std::unique_ptr<CThumbView> m_pView;
    CRect m_rectStrip, m_rectDial, m_rectView;
    // The last layout's size; one Erascope window exists.
    static CSize s_lastSize;
};
