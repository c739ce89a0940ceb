// CCmdTarget: command routing through message maps; CCmdUI.
#include "platform/afx/win/afx_cmdtarget.h"
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/afx_wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    // The end of every chain of maps: the AfxSig_end entry stops the search in
    // AfxFindMessageEntry, and the null base below stops the walk in OnCmdMsg.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// The first match wins and both ends of the ID range count, so a single command needs nID equal to
// nLastID. Every table must end with AfxSig_end, the only stop besides a match.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode,
                                            UINT nID) {
    for (; e->nSig != AfxSig_end; ++e)
        if (e->nMessage == nMsg && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
            return e;
    return nullptr;
}

// Message maps store handlers as AFX_PMSG; the entry's nSig picks the member through which the
// pointer gets its real type back. A signature that does not fit the handler would call it with
// the wrong arguments.
union AfxMMF {
    AFX_PMSG pfn;
    void (CCmdTarget::*pfn_vv)();
    void (CCmdTarget::*pfn_vw)(UINT);
    BOOL (CCmdTarget::*pfn_bw)(UINT);
    BOOL (CCmdTarget::*pfn_bv)();
    void (CCmdTarget::*pfn_cmdui)(CCmdUI*);
    void (CCmdTarget::*pfn_notify)(NMHDR*, LRESULT*);
    BOOL (CCmdTarget::*pfn_bnotify)(NMHDR*, LRESULT*);
};

// What pExtra must point to for the two notify signatures.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

BOOL AfxDispatchCmdMsg(CCmdTarget* t, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                       UINT_PTR nSig) {
    AfxMMF mmf;
    mmf.pfn = pfn;
    switch (nSig) {
    case AfxSig_vv:
        (t->*mmf.pfn_vv)();
        return TRUE;
    case AfxSig_vw:
        (t->*mmf.pfn_vw)(nID);
        return TRUE;
    // Handlers with a BOOL result decide for themselves: FALSE reports the command as not handled.
    case AfxSig_bw:
        return (t->*mmf.pfn_bw)(nID);
    case AfxSig_bcmd:
        return (t->*mmf.pfn_bv)();
    case AfxSig_cmdui: {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        BOOL wasContinue = ui->m_bContinueRouting;
        // Cleared so that afterwards a set flag can only come from this handler, meaning it
        // declined. The earlier value is put back for the caller.
        ui->m_bContinueRouting = FALSE;
        (t->*mmf.pfn_cmdui)(ui);
        BOOL handled = !ui->m_bContinueRouting;
        ui->m_bContinueRouting = wasContinue;
        return handled;
    }
    case AfxSig_notify: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        (t->*mmf.pfn_notify)(n->pNMHDR, n->pResult);
        return TRUE;
    }
    case AfxSig_bnotify: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        return (t->*mmf.pfn_bnotify)(n->pNMHDR, n->pResult);
    }
    default:
        (void)nCode;
        return FALSE;
    }
}

// nCode packs the message in its high word and the code in its low word: 0x004E0005 is WM_NOTIFY
// with code 5. A zero high word means WM_COMMAND. CN_UPDATE_COMMAND_UI is compared whole and not
// split.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    UINT nMsg = 0;
    UINT code = static_cast<UINT>(nCode);
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        nMsg = HIWORD(static_cast<DWORD>(nCode));
        code = LOWORD(static_cast<DWORD>(nCode));
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // The walk goes from the object's own class to its bases, so the nearest entry hides those
        // below it. Its result is final: even on FALSE the base maps are not tried.
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(map->lpEntries, nMsg, code, nID);
        if (!e)
            continue;
        if (pHandlerInfo) {
            // Only asked whether a handler exists.
            *static_cast<const AFX_MSGMAP_ENTRY**>(pHandlerInfo) = e;
            return TRUE;
        }
        return AfxDispatchCmdMsg(this, nID, nCode, e->pfn, pExtra, e->nSig);
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
    // Without an application object this does nothing. Each begin adds one to a count, so it needs
    // its own EndWaitCursor.
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : void();
}
void CCmdTarget::EndWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : void();
}
void CCmdTarget::RestoreWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : void();
}

CWaitCursor::CWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : void();
}
// Takes back the constructor's count however the scope is left, by return or by exception.
CWaitCursor::~CWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : void();
}
void CWaitCursor::Restore() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : void();
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    // Items without a usable ID are skipped and reported as handled, so the caller does not look
    // further for them.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    m_bEnableChanged = FALSE;
    // Passes this object as pExtra, which is where the AfxSig_cmdui case finds it.
    BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        // A non-null handler argument makes OnCmdMsg only look the command up, so the command is
        // not run here. With no handler found the item is disabled.
        const AFX_MSGMAP_ENTRY* e = nullptr;
        // A command with a handler stays enabled.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &e));
    }
    return handled;
}
