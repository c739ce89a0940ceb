/*
 * Lays out a pane around a single article panel, passes reload requests on to it, and walks the
 * flag rows of one type. OnCreate makes the panel at a starting place and OnSize then fits it
 * under the description text. The row walk is a free function that leaves the use of each row to
 * its caller.
 */
#include "online/whatson/OnlineArticlePane.h"

#include <algorithm>

#include "core/data/DataServices.h"
#include "core/data/FlagSet.h"
#include "core/data/Rin.h"
#include "core/data/XDatabase.h"

IMPLEMENT_DYNAMIC(COnlineArticlePane, COnlinePaneWnd)

BEGIN_MESSAGE_MAP(COnlineArticlePane, COnlinePaneWnd)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

int COnlineArticlePane::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (COnlinePaneWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!GetPanel().Create(m_look.panelCaption, CRect(178, 208, 560, 434), this, 1))
        return -1;
    GetPanel().ShowWindow(SW_SHOW);
    return 0;
}

void COnlineArticlePane::OnSize(UINT nType, int cx, int cy) {
    COnlinePaneWnd::OnSize(nType, cx, cy);
    COnlineArticlePanel& panel = GetPanel();
    // Sizes can arrive before OnCreate has made the panel, and there is nothing to move then.
    if (!panel.m_hWnd)
        return;
    const int left = m_rcText.left, top = m_rcText.bottom + 10;
    // The least width wins in a narrow pane: with left 178 and cx 500, max(420, 538) gives 538, a
    // panel 360 wide.
    const int right = std::max(cx - 80, left + 360);
    const int bottom = std::max(cy - 30, top + m_look.panelMinHeight);
    panel.MoveWindow(left, top, right - left, bottom - top, TRUE);
}

LRESULT COnlineArticlePane::OnLoadData(WPARAM, LPARAM) {
    if (GetPanel().m_hWnd)
        GetPanel().PostMessage(GetPanel().GetTopicsMessage(), 0, 0);
    return 0;
}

void ForEachOnlineFlagRow(LPCTSTR pszType, LPCTSTR pszBadRitMessage,
                          const std::function<void(CFlagSet&, long)>& fn) {
    CDataServices* services = GetDataServices();
    COVDatabase* db = services ? services->GetDatabase() : nullptr;
    if (!db)
        return;
    // The type is compared here, either case, as the flag files write it.
    CFlagSet set(db);
    set.CDaoRecordset::Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
    for (; !set.IsEOF(); set.MoveNext()) {
        if (set.m_Type.CompareNoCase(pszType) != 0)
            continue;
        long rin = 0;
        try {
            rin = CRin(set.m_RIT, TRUE).GetNumber();
        } catch (CRinException* e) {
            e->Delete();
            CString text;
            text.Format(pszBadRitMessage, static_cast<LPCTSTR>(set.m_RIT));
            AfxMessageBox(text, MB_OK);
            continue;
        }
        // Outside the try block, so an exception from fn ends the walk and reaches the caller.
        fn(set, rin);
    }
    set.Close();
}
