#pragma once
// CFrameWnd: a top-level window that routes commands to itself and the application.
#include "platform/afx/win/afx_wnd.h"

class CCreateContext;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    static const CRect rectDefault;

    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                        DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual CWnd* GetMessageBar() { return nullptr; }
    void SetMessageText(LPCSTR) {}
    CFrameWnd* GetActiveFrame() { return this; }
    void OnUpdateFrameTitle(BOOL) {}

    // Keys of the table translate to commands before the frame's windows see them.
    BOOL LoadAccelTable(LPCSTR lpszResourceName);
    BOOL m_bAutoMenuEnable = TRUE;
    HACCEL m_hAccelTable = nullptr;

protected:
    void PostNcDestroy() override;
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    // Asks each command of a menu that opens for its state (enabled, checked, text).
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    DECLARE_MESSAGE_MAP()
};
