/*
 * Runs a panel in which a drop-down list picks a topic and a list box shows its articles. Creation
 * posts the topics message; loading refills the drop-down through LoadTopics, and a choice goes
 * through ReadTopic to the derived class's FillList. Opening an article looks up its flag row and
 * posts a reference to the main window. The methods share m_nLastSel, the topic now in the list,
 * and m_bCollapsed with m_sizeFull, which govern the height.
 */
#include "online/whatson/OnlineArticlePanel.h"

#include <memory>

#include "core/data/DataServices.h"
#include "core/data/FlagSet.h"
#include "core/data/KeywordSet.h"
#include "core/data/Rin.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/Messages.h"
#include "online/cloud/OnlineReference.h"
#include "platform/user/commctrl.h"

IMPLEMENT_DYNAMIC(COnlineArticlePanel, CCaptionPanelWnd)

BEGIN_MESSAGE_MAP(COnlineArticlePanel, CCaptionPanelWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_WINDOWPOSCHANGING()
ON_CONTROL(CBN_SELENDOK, COnlineArticlePanel::kComboId, OnTopicChosen)
ON_CONTROL(LBN_DBLCLK, COnlineArticlePanel::kListId, OpenSelection)
ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

DWORD OnlineCategoryBit(const CString& strCode) {
    // The position in OvCategoryCodes is the bit number, so reordering that table would change the
    // masks: a match at index 2 gives 1u << 2, or 4.
    for (int i = 0; i < 8; ++i)
        if (strCode.CompareNoCase(OvCategoryCodes[i]) == 0)
            return 1u << i;
    return 0;
}

int COnlineArticlePanel::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CCaptionPanelWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The height given to a drop-down list includes its dropped part, so the closed field is lower
    // than this rectangle and has to be measured before the article list can go below it.
    if (!m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                        CRect(9, 9, 289, 206), this, kComboId))
        return -1;
    CRect combo;
    m_combo.GetWindowRect(&combo);
    ScreenToClient(&combo);
    if (!m_list.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT |
                           LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS,
                       CRect(9, combo.bottom + 8, 400, 300), this, kListId))
        return -1;
    // Posted rather than sent, so the topics load only after creation has finished.
    PostMessage(GetTopicsMessage(), 0, 0);
    return 0;
}

void COnlineArticlePanel::OnSize(UINT nType, int cx, int cy) {
    CCaptionPanelWnd::OnSize(nType, cx, cy);
    // With the left edge at 9, cx - 16 leaves 7 pixels free on the right: a client width of 400
    // gives a list from 9 to 393.
    if (m_list.m_hWnd)
        m_list.SetWindowPos(nullptr, 0, 0, cx - 16, cy - 44, SWP_NOMOVE | SWP_NOZORDER);
}

void COnlineArticlePanel::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    CCaptionPanelWnd::OnWindowPosChanging(lpwndpos);
    // A request without a size carries no usable cx and cy and must not overwrite m_sizeFull.
    if (!m_bCollapsed || (lpwndpos->flags & SWP_NOSIZE))
        return;
    // The wanted size is kept before the cut: a request for a height of 226 stores 226 and leaves
    // the window at 70.
    m_sizeFull = CSize(lpwndpos->cx, lpwndpos->cy);
    if (lpwndpos->cy > kCollapsedHeight)
        lpwndpos->cy = kCollapsedHeight;
}

// IsDialogMessage has already dispatched any message it accepts, so TRUE is returned to keep that
// message from being handled twice.
BOOL COnlineArticlePanel::PreTranslateMessage(MSG* pMsg) {
    // Tab moves between the two lists, Enter sends IDOK.
    if (m_hWnd && ::IsDialogMessage(m_hWnd, pMsg))
        return TRUE;
    return CCaptionPanelWnd::PreTranslateMessage(pMsg);
}

LRESULT COnlineArticlePanel::OnLoadTopicList(WPARAM, LPARAM) {
    // Pending painting is done first, so the panel and pane are not left half drawn while the
    // topics are read.
    UpdateWindow();
    CWnd* pane = GetParent();
    if (pane)
        pane->UpdateWindow();
    CString chosen;
    // The topic is remembered by its text, because its index may differ once the list is filled
    // again.
    if (m_nLastSel >= 0 && m_nLastSel < m_combo.GetCount())
        m_combo.GetLBText(m_nLastSel, chosen);
    m_combo.ResetContent();
    LoadTopics();
    const int again = chosen.IsEmpty() ? -1 : m_combo.FindStringExact(-1, chosen);
    if (again >= 0) {
        // SetCurSel sends no CBN_SELENDOK, so the topic has to be read explicitly.
        m_combo.SetCurSel(again);
        ReadTopic(again);
    } else {
        if (m_nLastSel >= 0)
            m_list.ResetItems();
        // With -1 no index counts as the current topic, so OnTopicChosen accepts whichever one is
        // picked next.
        m_nLastSel = -1;
        if (pane && pane->IsWindowVisible() && m_combo.GetCount() > 0)
            m_combo.ShowDropDown(TRUE);
    }
    m_combo.SetFocus();
    return 0;
}

void COnlineArticlePanel::OnTopicChosen() {
    const int sel = m_combo.GetCurSel();
    if (sel < 0 || sel == m_nLastSel)
        return;
    // The flag must be cleared before SetWindowPos; otherwise OnWindowPosChanging would cut the
    // height to 70 again.
    if (m_bCollapsed) {
        m_bCollapsed = FALSE;
        SetWindowPos(nullptr, 0, 0, m_sizeFull.cx, m_sizeFull.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
        SetWindowText(GetOpenCaption());
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        m_list.ShowWindow(SW_SHOW);
    }
    ReadTopic(sel);
    if (SelectsFirstItem()) {
        m_list.SetFocus();
        m_list.SetCurSel(0);
    }
}

void COnlineArticlePanel::ReadTopic(int nSel) {
    // Recorded before the fill, so a topic whose fill fails still counts as chosen and picking it
    // again does not read it again.
    m_nLastSel = nSel;
    m_list.ResetItems();
    CWaitCursor wait;
    try {
        FillList(nSel);
    } catch (CDaoException* e) {
        e->ReportError();
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory available to display Topic list selection",
                      MB_ICONEXCLAMATION);
    } catch (CException* e) {
        e->Delete(); // the items added so far stay
    }
}

void COnlineArticlePanel::OnOK() {
    // Enter opens an article only from the list; with the focus on the drop-down it does nothing
    // here.
    if (::GetFocus() == m_list.m_hWnd && m_list.GetCurSel() >= 0)
        OpenSelection();
}

void COnlineArticlePanel::OpenSelection() {
    const int sel = m_list.GetCurSel();
    if (sel < 0)
        return;
    try {
        const CRin rin(static_cast<long>(m_list.GetItemData(sel)));
        if (!rin.IsTextClass()) {
            AfxMessageBox("The selected item has an unexpected type.  Your selection cannot be "
                          "displayed.",
                          MB_OK);
            return;
        }
        CDataServices* services = GetDataServices();
        COVDatabase* db = services ? services->GetDatabase() : nullptr;
        if (!db)
            return;
        CFlagSet set(db);
        // The RIT is bound, not written into the filter.
        set.m_keywordRits = {rin.GetCode()};
        set.m_nParams = 1;
        set.m_strFilter = KeywordRitFilter(1);
        set.CDaoRecordset::Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
        if (set.IsEOF()) {
            AfxMessageBox("The selected article could no longer be found.", MB_OK);
            return;
        }
        auto ref = std::make_unique<COnlineReference>(rin, set.m_RIT + ".rcv");
        ref->SetMediaType(OV_MEDIA_ARTICLE);
        ref->SetTitle(set.m_Title);
        ref->SetDiscMask(OnlineCategoryBit(set.m_Category));
        set.Close();
        // Once posted, the reference belongs to the message, so release gives it up. Without a
        // main window, or if the post fails, the unique_ptr still frees it.
        if (CWnd* main = AfxGetMainWnd())
            if (main->PostMessage(WM_OV_OPEN_REFERENCE, 8001, reinterpret_cast<LPARAM>(ref.get())))
                ref.release();
    } catch (CDaoException* e) {
        e->ReportError();
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory to complete operation.", MB_OK);
    } catch (CException* e) {
        e->Delete();
    }
}
