#pragma once
// The base of every feature main window: how the frame talks to it (creation
// as a hidden child, activation, the edit and print commands, idle time, the
// disc question) and the default treatment of the objects the frame routes.
#include "core/mainwin/Messages.h"
#include "platform/afx/win/afxwin.h"

class COVMainWin : public CWnd {
    DECLARE_DYNAMIC(COVMainWin)
public:
    COVMainWin() = default;
    ~COVMainWin() override;

    // A hidden child with control identifier nId; a NULL class name uses the
    // feature windows' own class.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, const RECT& rect,
                        CWnd* pParentWnd, UINT nId);
    using CWnd::Create;
    virtual void Print() = 0;
    virtual BOOL CanPrint() { return FALSE; }
    virtual void Copy() {}
    virtual void OnUpdateCopy(CCmdUI* pCmdUI);
    virtual void SelectAll() {}
    virtual void OnUpdateSelectAll(CCmdUI* pCmdUI);
    virtual void OnActivateMainWin(BOOL bActivate);
    virtual BOOL OnIdle(LONG lCount);
    // Makes pWnd a child of this window; answers its previous parent.
    virtual CWnd* AdoptChild(CWnd* pWnd);
    // WM_OV_ACTIVATE: asks the frame to show window nId and answers its answer.
    virtual LRESULT Activate(WPARAM nId, LPARAM lArg);

    // Realises the full palette in the foreground; redraws the top-level
    // window when bForce or when entries changed. Nothing while the start
    // screen is open.
    BOOL RealizeAppPalette(BOOL bForce);

protected:
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    LRESULT OnDeleteRouted(WPARAM wParam, LPARAM lParam);
    LRESULT OnWhichDisc(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
