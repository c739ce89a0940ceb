#pragma once
// CCmdTarget: an object that message maps route commands to; CCmdUI: the
// update of one command's user interface.
#include "platform/afx/win/afx_dispmap.h"
#include "platform/afx/win/afx_msgmap.h"

// OnCmdMsg's nCode for the update pass and for the handler-exists query.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

class CMenu;

namespace pl::afx {
class CmdTargetDispatch;
}

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override;
    // Routes a command (nCode CN_COMMAND or a notification code) or its
    // update (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) through the maps.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Automation: the object's IDispatch, answering through its dispatch map.
    // The object starts with one reference (its creator's); when the last
    // reference goes, OnFinalRelease deletes it.
    void EnableAutomation();
    LPDISPATCH GetIDispatch(BOOL bAddRef);
    // The command target behind an IDispatch this framework made, or null.
    static CCmdTarget* FromIDispatch(LPDISPATCH lpDispatch);
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    DWORD InternalAddRef();
    DWORD InternalRelease();
    virtual void OnFinalRelease();
    long m_dwRef = 1;

protected:
    static const AFX_DISPMAP* GetThisDispatchMap();
    virtual const AFX_DISPMAP* GetDispatchMap() const;
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    friend class CWnd;
    friend struct AfxMapAccess;
    friend class pl::afx::CmdTargetDispatch;

private:
    pl::afx::CmdTargetDispatch* m_pDispatch = nullptr; // made by EnableAutomation
};

struct AfxMapAccess {
    static const AFX_MSGMAP* Map(const CCmdTarget* t) { return t->GetMessageMap(); }
};

// Calls an entry's function with the arguments a command carries.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                       UINT_PTR nSig);
// The first entry of the map chain for a message, or nullptr.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                            UINT nID);

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Asks the target to update; without a handler the item is disabled when
    // bDisableIfNoHndler (commands with no handler are unavailable).
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;    // the menu whose item at m_nIndex stands for the command
    CMenu* m_pSubMenu = nullptr; // the item opens this submenu (m_nID is its first command)
    CWnd* m_pOther = nullptr;    // a control that stands for the command
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
    void ContinueRouting() { m_bContinueRouting = TRUE; }
};

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();
};
