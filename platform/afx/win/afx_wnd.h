/*
 * Ties a window handle to a C++ object, so that window calls become methods and derived classes
 * can handle messages. AfxWndProc receives messages by handle, while the virtual WindowProc,
 * OnWndMsg and DefWindowProc take them on the object, which lets a derived class step in at
 * different depths. Commands have their own route, OnCmdMsg, overridden from CCmdTarget. The
 * handle, the flags, the kept window procedure, the owner and the modal result are the state that
 * the groups of methods share.
 */
#pragma once
// CWnd: a window as an object, with its message map, the handle map and the
// wrappers of the window calls.
#include "platform/afx/win/afx_cmdtarget.h"

class CDC;
class CFont;
class CRgn;
class CMenu;
class CDataExchange;
class CScrollBar;
class CFrameWnd;

// m_nFlags
#define WF_TOOLTIPS 0x0001
// The WF_ values are separate bits of m_nFlags: set and test them with masks, and give a new one a
// bit that none of the others uses.
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_OLECTLCONTAINER 0x0100

// RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001
// These go to RunModalLoop's dwFlags, not into m_nFlags. The numbers overlap (0x0001 is both
// MLF_NOIDLEMSG and WF_TOOLTIPS), so the compiler will not notice when the two sets are mixed.
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

class CWnd : public CCmdTarget {
    // Creation by run-time class needs a constructor without arguments, so the default one has to
    // stay.
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    explicit CWnd(HWND hWnd);
    ~CWnd() override;

    // Null while the object stands for no window. It is public and read directly, by the
    // comparisons below and AfxHwndOf among others, so it must not keep the handle of a destroyed
    // window.
    HWND m_hWnd = nullptr;
    // Both answer nullptr for a null object, as callers of the era expect.
    HWND GetSafeHwnd() const;
    // Lets a CWnd object be passed straight to a window call that takes an HWND.
    operator HWND() const { return GetSafeHwnd(); }
    // Compares handles, not object addresses: two objects for the same window are equal, and so
    // are two objects that have no window.
    BOOL operator==(const CWnd& w) const { return w.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& w) const { return w.m_hWnd != m_hWnd; }

    // ---- the handle map
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // In MFC's convention this finds only objects the program attached itself, else nullptr, while
    // FromHandle makes a temporary object when there is none. DeleteTempMap drops those, so a
    // pointer from FromHandle should not be kept past the message being handled.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    // Returns the handle because the window outlives the tie: after this the caller has to look
    // after it.
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- creation
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = nullptr);
    // Takes corners where the other form takes a size: a rect of 10, 20, 110, 70 means a window at
    // 10, 20 that is 100 wide and 50 high. For a child window, Windows carries the ID in the menu
    // argument.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // Runs before the window exists, so a derived class can still change the class, styles and
    // size in cs; FALSE gives the creation up.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // In MFC's convention this is the last call made for a window, which makes it the place where
    // an object made with new may delete itself. Nothing may touch the object after that.
    virtual void PostNcDestroy();

    // ---- messages
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The return value tells whether the message was handled, and the message's own result travels
    // through pResult. They are separate because 0 is a valid result of many handled messages.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // Does nothing, so a CWnd is not deleted through this call; its lifetime stays with the code
    // that owns it.
    void OnFinalRelease() override {}
    LRESULT Default();
    // Const refers to the object, not the window: a message may well change the window. It lets
    // const getters, such as CTreeCtrl::GetCount, ask the control.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    static const MSG* PASCAL GetCurrentMessage();
    // Gives the address of the slot, not its value, so that the caller can replace the stored
    // procedure as well as read it.
    WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }

    // ---- state and styles
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsChild(const CWnd* pWnd) const;
    void SetWindowText(LPCSTR lpszString);
    // nMaxCount counts the terminating null, by the Windows rule: a buffer of 16 holds at most 15
    // characters of text, and a longer text is cut. The CString form spares the caller the sizing.
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    void SetRedraw(BOOL bRedraw = TRUE);
    // The menu bar of a top-level window (a temporary object for a menu made elsewhere).
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();

    // ---- placement
    // The places in the z-order that SetWindowPos takes in place of a window.
    static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;
    enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
    // Turns a client rectangle into the window rectangle for this window's
    // styles; adjustOutside makes room for its scroll bars as well.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
    BOOL ShowWindow(int nCmdShow);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    // Once this succeeds the system owns the region, so the caller must not use or delete hRgn
    // afterwards.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw);

    // ---- the tree
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetDlgItem(int nID) const;
    // Hands out the bare handle, for callers that need no CWnd object for the child.
    void GetDlgItem(int nID, HWND* phWnd) const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetLastActivePopup() const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    static CWnd* PASCAL WindowFromPoint(POINT point);
    static CWnd* PASCAL FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName);
    static CWnd* PASCAL GetDesktopWindow();

    // ---- focus, activation, capture
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* PASCAL GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* PASCAL GetForegroundWindow();
    CWnd* SetCapture();
    static CWnd* PASCAL GetCapture();

    // ---- painting
    void Invalidate(BOOL bErase = TRUE);
    // A null lpRect stands for the whole client area. The window is only marked here; painting
    // follows with a later WM_PAINT or UpdateWindow.
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void ValidateRgn(CRgn* pRgn);
    void UpdateWindow();
    // Called without arguments, it invalidates the whole client area, erases it and paints before
    // returning.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    CDC* GetDC();
    CDC* GetWindowDC();
    // Every GetDC or GetWindowDC needs its ReleaseDC on the same window.
    int ReleaseDC(CDC* pDC);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
                      LPCRECT lpClipRect = nullptr);
    int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                       LPRECT lpRectUpdate, UINT flags);

    // ---- timers
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // ---- scroll bars
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    // By the Windows rule a page size shortens the reach of the thumb: a range of 0 to 99 with a
    // page of 10 stops at 99 - 10 + 1 = 90.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);

    // ---- dialog items
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Clears every button from the first ID to the last and checks one, so the group's IDs must be
    // consecutive with no other control's ID among them.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    // A result of 0 may be a real zero or text that is no number; only lpTrans tells them apart. A
    // signed value comes back in a UINT, so -1 arrives as 0xFFFFFFFF and needs a cast to int.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // TRUE moves values from the controls into the members and validates them, FALSE fills the
    // controls from the members. Both directions use the same DoDataExchange.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // ---- modal loops
    // Pumps the program's messages until EndModalLoop, or until the window goes
    // (then -1, or the value EndModalLoop gave). Loops nest; each ends in turn.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);
    // Starts as -1, the answer for a window that went away without a result. A caller that passes
    // -1 to EndModalLoop makes the two cases look the same.
    int m_nModalResult = -1;

    // ---- caret
    static void PASCAL SetCaretPos(POINT point);
    static CPoint PASCAL GetCaretPos();
    void ShowCaret();
    void HideCaret();

    // ---- default handlers (derived classes call them as the base's)
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The two creation handlers refuse in different ways: here FALSE stops the creation, while
    // OnCreate stops it with -1 and goes on with 0.
    BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnPaint();
    void OnNcPaint();
    // A nonzero answer tells Windows that the background is done; zero leaves it marked for
    // erasing when painting begins.
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnClose();
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    // The non-client mouse handlers get a hit-test code and screen coordinates, the client ones
    // above get key flags and client coordinates. Convert the point before passing it from one
    // kind to the other.
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonUp(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // pScrollBar is null when the message comes from the window's own scroll bar rather than a
    // control. The message carries only 16 bits of position, so long ranges need GetScrollInfo
    // while the thumb is dragged.
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnPaletteChanged(CWnd* pFocusWnd);
    BOOL OnQueryNewPalette();
    void OnCaptureChanged(CWnd* pWnd);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    void OnChildActivate();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnParentNotify(UINT message, LPARAM lParam);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    // Windows paints the control's background with the returned brush but does not delete it, so
    // the brush must outlive the call and stay with its owner.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnEnable(BOOL bEnable);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    LRESULT OnNcHitTest(CPoint point);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    BOOL OnNcActivate(BOOL bActive);
    UINT OnGetDlgCode();
    void OnCancelMode();
    void OnInitMenu(CMenu* pMenu);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    void OnExitMenuLoop(BOOL bIsTrackPopupMenu);

    UINT m_nFlags = 0;
    // The window procedure that was in place before the framework's, for messages passed on to it;
    // null when none is kept.
    WNDPROC m_pfnSuper = nullptr;
    // SetOwner's window, when it gave one (GetOwner then answers it).
    HWND m_hWndOwner = nullptr;

protected:
    virtual WNDPROC* GetSuperWndProcAddrImpl() { return &m_pfnSuper; }
    DECLARE_MESSAGE_MAP()
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The handle of a window object that may be absent.
inline HWND AfxHwndOf(const CWnd* p) {
    // Tests the pointer itself first, so an optional parent or owner can be passed on as a null
    // handle.
    return p ? p->m_hWnd : nullptr;
}
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Registers (once) a class with the framework's window procedure and returns its name.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                           HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// Brackets the creation of a window. Messages such as WM_NCCREATE arrive before the create call
// returns the handle, so the object must be known beforehand; the unhook call ends that state.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();

// Windows finds a class by this text, so registration and creation must both use the macro.
#define AFX_WND "AfxWnd"
#define AFX_WNDFRAMEORVIEW "AfxFrameOrView"
#define AFX_WNDCONTROLBAR "AfxControlBar"
