// CArticleMainWin: the tab buttons and their panes, tables, copying, saving
// as text, printing and the messages passed on to the text pane.
#include <cstring>
#include <memory>

#include "articles/panes/ArticleOutlineWin.h"
#include "articles/panes/ArticleRelatedWin.h"
#include "articles/panes/ArticleUpdateWin.h"
#include "articles/panes/ClipboardText.h"
#include "articles/window/ArticleMainWin.h"
#include "articles/window/ArticleStateObj.h"
#include "articles/window/FramePost.h"
#include "articles/window/TableRequest.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "ui/printsel/PrintSelectionWnd.h"

// Carries out what the reader asks for from the tab buttons and menu, and what the panes send as
// messages. Button commands end in ToggleTab, which keeps m_nOpenTab, the panes' visibility and
// the buttons' checks in step; m_pUpdate, the pane for a single update, lives only alongside the
// online tab. Tables leave as messages posted to the frame: a history state first, then the
// request that opens the table window. Copying and printing choose among the text pane and the
// other panes by visibility, focus and selection. Many message handlers just pass their parameters
// to the text pane and do nothing while it has no window.
BOOL CArticleMainWin::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case ID_OUTLINE:
        ToggleOutline();
        return TRUE;
    case ID_RELATED:
        ToggleRelated();
        return TRUE;
    case ID_ONLINE:
        ToggleOnline();
        return TRUE;
    default:
        return COVMainWin::OnCommand(wParam, lParam);
    }
}

// One call both opens and closes: asking for the tab that is open closes it, asking for another
// switches to it. From kTabNone, kTabRelated gives m_nOpenTab 1; a second kTabRelated gives -1
// again.
void CArticleMainWin::ToggleTab(int nTab) {
    CWnd* pane = GetTabPane(nTab);
    // No pane, no tab: the feature is not part of the program yet.
    if (!pane || !pane->m_hWnd)
        return;
    const BOOL opening = m_nOpenTab != nTab;
    m_nOpenTab = opening ? nTab : kTabNone;
    // The frame's search and dictionary tabs are hidden whether this tab opens or closes, so
    // neither stays up beside the pane shown here.
    if (IFeatureFrame* frame = Frame()) {
        for (CWnd* tab : {frame->GetSearchTabWin(), frame->GetDictionaryTabWin()})
            if (tab && tab->m_hWnd)
                tab->ShowWindow(SW_HIDE);
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_OV_BUTTON_RELEASED, 0, 3);
    // The other two panes are hidden without asking which was open, so the result does not depend
    // on the earlier state.
    for (int other : {kTabOutline, kTabRelated, kTabOnline}) {
        if (other == nTab)
            continue;
        if (CWnd* p = GetTabPane(other); p && p->m_hWnd)
            p->ShowWindow(SW_HIDE);
        if (CRollOverButton* b = GetTabButton(other); b && b->m_hWnd)
            b->SetCheck(FALSE);
    }
    // The update pane belongs with the online tab, and goes when that closes.
    if (nTab != kTabOnline || !opening)
        DestroyPane(m_pUpdate);
    if (opening) {
        // The online tab takes the whole tab area again until an update shows.
        if (nTab == kTabOnline)
            pane->MoveWindow(&m_rcTab, TRUE);
        pane->ShowWindow(SW_SHOW);
        pane->SetFocus();
        pane->BringWindowToTop();
    } else {
        // The focus goes back to the text, since the keyboard would otherwise be left with a pane
        // that is no longer visible.
        pane->ShowWindow(SW_HIDE);
        if (m_pTextPane && m_pTextPane->m_hWnd)
            m_pTextPane->SetFocus();
    }
    if (CRollOverButton* b = GetTabButton(nTab); b && b->m_hWnd)
        b->SetCheck(opening);
    // Comes last, when m_nOpenTab and the panes' visibility already agree.
    Refresh(TRUE);
}

// Unlike ToggleTab, this leaves the focus and the frame's own tabs alone, and it may be called
// with no tab open.
void CArticleMainWin::CloseTabPanes() {
    m_nOpenTab = kTabNone;
    for (int tab : {kTabOutline, kTabRelated, kTabOnline}) {
        if (CWnd* p = GetTabPane(tab); p && p->m_hWnd)
            p->ShowWindow(SW_HIDE);
        if (CRollOverButton* b = GetTabButton(tab); b && b->m_hWnd)
            b->SetCheck(FALSE);
    }
    DestroyPane(m_pUpdate);
    Invalidate(FALSE);
}

LRESULT CArticleMainWin::OnCloseTabs(WPARAM, LPARAM) {
    CloseTabPanes();
    return 0;
}

// Splits the tab area: the online pane shrinks to the upper rectangle and ShowUpdatePane puts the
// update in the lower one. nIndex counts in m_onlineRefs from 0; with an index outside the list no
// update pane is made.
void CArticleMainWin::ShowUpdateItem(int nIndex) {
    if (m_pUpdate) {
        m_pUpdate->EnableWindow(FALSE);
        m_pUpdate->ShowWindow(SW_HIDE);
        DestroyPane(m_pUpdate);
    }
    // Paints what the vanished pane uncovered at once instead of waiting for the next paint
    // message; the call after the move does the same for the new layout.
    UpdateWindow();
    if (m_pOnline && m_pOnline->m_hWnd)
        m_pOnline->MoveWindow(&m_rcUpperTab, TRUE);
    UpdateWindow();
    if (nIndex >= 0 && nIndex < m_onlineRefs.GetCount())
        if (CReference* ref = m_onlineRefs.GetAt(nIndex)) {
            ShowUpdatePane(*ref);
            // Counts only while m_pUpdate is set: GetShownUpdate answers -1 without a pane, so the
            // number need not be cleared when the pane goes.
            m_nShownUpdate = nIndex;
        }
    ::ReleaseCapture();
}

// Zero is refused before the search, so an entry whose number is 0 can't be matched. The first
// entry with the number wins.
BOOL CArticleMainWin::ShowUpdateByRin(long nUpdateRin) {
    if (nUpdateRin == 0 || !m_pOnline || !m_pOnline->m_hWnd)
        return FALSE;
    for (int i = 0; i < m_onlineRefs.GetCount(); ++i) {
        CReference* ref = m_onlineRefs.GetAt(i);
        if (!ref || ref->GetRin() != nUpdateRin)
            continue;
        // ToggleTab would close the online tab if it were already open, hence the test. It must
        // run before ShowUpdateItem, because opening the tab gives the online pane the whole tab
        // area, which ShowUpdateItem then cuts down to the upper part.
        if (m_nOpenTab != kTabOnline)
            ToggleTab(kTabOnline);
        ShowUpdateItem(i);
        return TRUE;
    }
    return FALSE;
}

// nTable comes in three forms: below 200 a table id that MapTableId turns into an index, from 200
// to 229 an index plus 200, and from 230 a link's number plus 230. So 203 means index 3, while 235
// looks for the entry whose byte 6 is 5.
void CArticleMainWin::OpenTable(BOOL bNoHistory, int nTable) {
    if (!m_pDocument || !m_pDocument->IsLoaded())
        return;
    const int count = m_pDocument->GetTableCount();
    // Starts out of range, so a link number that no entry carries is turned away by the check
    // below.
    int index = count;
    if (nTable < 200) {
        index = static_cast<short>(nTable);
    } else if (nTable < 230) {
        index = nTable - 200;
    } else {
        // A link's table number (byte 6 of its entry): the last table with it.
        // Read from the record: the document's own look-up would make each
        // table it passes the current one.
        const ArticleRecord* record = m_pDocument->GetRecord();
        for (int t = 0; record && t < count; ++t)
            if (const BYTE* entry = record->TableEntry(t))
                if (entry[6] == nTable - 230)
                    index = t;
    }
    if (count == 0 || index < 0 || index >= count)
        return;
    // Only the id form still needs mapping. The mapped value gets its own range check, as it can
    // differ from the index tested above.
    const int current = nTable < 200   ? m_pDocument->MapTableId(index)
                        : nTable < 229 ? nTable - 200
                                       : index;
    if (current < 0 || current >= count)
        return;
    m_pDocument->SetCurrentTable(current);
    if (!bNoHistory && m_pDocument->GetReference()) {
        // The history gets a copy, whose title and position are then set to those of the table
        // while the document keeps its own reference.
        std::unique_ptr<CReference> clone(m_pDocument->GetReference()->Clone());
        auto* positions = new CHitList;
        // Stored in the index-plus-200 form that this method reads: table 3 is recorded as 203,
        // which leads back to index 3.
        positions->Add(CTextLocation(current + 200, 0, 0));
        clone->SetPositionList(positions);
        const char* title = m_pDocument->GetTableTitle(index);
        clone->SetTitle(CString(title ? title : "Table").Left(CArticleStateObj::kTitleLength));
        PostToFrame(WM_OV_PUSH_STATE, 0, new CArticleStateObj(clone.release()));
    }
    // The request carries the document without handing it over.
    PostToFrame(WM_OV_OPEN_REFERENCE, kTableWindowId, new CTableRequest(m_pDocument));
}

LRESULT CArticleMainWin::OnPaneTable(WPARAM wParam, LPARAM lParam) {
    OpenTable(static_cast<BOOL>(wParam), static_cast<int>(lParam));
    return 0;
}

// A selection in the text or a visible update pane that can copy is enough. The window handles are
// tested first because MFC's window calls assert without one.
void CArticleMainWin::OnUpdateCopy(CCmdUI* pCmdUI) {
    CArticleUpdateWin* update = GetUpdatePane();
    const BOOL updateCopies =
        update && update->m_hWnd && update->IsWindowVisible() && update->CanCopy();
    pCmdUI->Enable((m_pTextPane && m_pTextPane->m_hWnd && m_pTextPane->HasSelection()) ||
                   updateCopies);
}

// A visible update pane that can copy goes first, unless the text pane has both a selection and
// the focus. With text selected but the focus in the update pane, the update is copied.
void CArticleMainWin::CopySelection() {
    CArticleUpdateWin* update = GetUpdatePane();
    if (update && update->m_hWnd && update->IsWindowVisible() && update->CanCopy() &&
        !(m_pTextPane && m_pTextPane->HasSelection() && HasTextPaneFocus())) {
        update->Copy();
        return;
    }
    if (!HasTextPaneFocus())
        return;
    // The returned string belongs to the caller, and the unique_ptr frees it on the early return
    // too.
    std::unique_ptr<CString> text(m_pTextPane->GetSelectedText(-1));
    if (!text || text->IsEmpty())
        return;
    PutTextOnClipboard(m_hWnd, *text, static_cast<size_t>(text->GetLength()));
}

void CArticleMainWin::SaveArticleAs() {
    if (!m_pDocument || !m_pDocument->IsLoaded())
        return;
    // The dialog itself asks before an existing file is chosen, so the save that follows does not
    // ask again.
    CFileDialog dialog(FALSE, "txt", "article.txt",
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       "Text file (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK)
        return;
    if (!m_pDocument->SaveAsText(dialog.GetPathName()))
        AfxMessageBox(kSaveTextError, MB_OK);
}

LRESULT CArticleMainWin::OnSaveAs(WPARAM, LPARAM) {
    SaveArticleAs();
    return 0;
}

// Works in two steps: it finds out what can be printed to set up the choice window, then hands
// each chosen part to the pane that prints it. The panes are looked up again after the dialog.
void CArticleMainWin::PrintSelection() {
    CPrintSelectionWnd choice;
    // Only what can be printed now is offered.
    choice.m_bRelatedCdRom = m_pRelated && m_pRelatedButton && m_pRelatedButton->IsWindowEnabled();
    choice.m_bRelatedOnline = m_pOnline && m_pOnlineButton && m_pOnlineButton->IsWindowEnabled();
    std::unique_ptr<CString> selected(
        m_pTextPane && m_pTextPane->m_hWnd ? m_pTextPane->GetSelectedText(10) : nullptr);
    choice.m_bSelectedParagraphs = selected && !selected->IsEmpty();
    CWnd* current = nullptr;
    if (IFeatureFrame* frame = OVGetFrame())
        current = frame->GetCurrentMainWin();
    // Looks among the children of the frame's current main window, which need not be this one, and
    // treats a hidden child as absent.
    auto visibleChild = [current](int nId) -> CWnd* {
        CWnd* child = current && current->m_hWnd ? current->GetDlgItem(nId) : nullptr;
        return child && child->IsWindowVisible() ? child : nullptr;
    };
    CWnd* results = visibleChild(8007);
    choice.m_bSearchResults = results && results->SendMessage(WM_OV_HAS_RESULTS, 0, 0) != 0;
    choice.m_bDictionary = visibleChild(8008) != nullptr;
    const INT_PTR bits = choice.DoModal();
    // The answer is a set of bits, so several parts can be chosen at once. Cancel has to be ruled
    // out first, as IDCANCEL is 2 and would otherwise be tested as a choice.
    if (bits == 0 || bits == IDCANCEL)
        return;
    // The text pane prints the article's parts itself.
    for (const DWORD part :
         {CPrintSelectionWnd::kEntireArticle, CPrintSelectionWnd::kCurrentSection,
          CPrintSelectionWnd::kCurrentPage, CPrintSelectionWnd::kSelectedParagraphs})
        if ((bits & part) && m_pTextPane && m_pTextPane->m_hWnd)
            m_pTextPane->SendMessage(WM_OV_PRINT_PART, 0, static_cast<LPARAM>(part));
    if ((bits & CPrintSelectionWnd::kArticleOutline))
        if (CArticleOutlineWin* outline = GetOutline())
            outline->Print();
    if ((bits & CPrintSelectionWnd::kRelatedOnline))
        if (IOnlineExtrasTab* online = GetOnlineTab())
            online->Print();
    if ((bits & CPrintSelectionWnd::kRelatedCdRom))
        if (CArticleRelatedWin* related = GetRelated())
            related->Print();
    if (bits & CPrintSelectionWnd::kDictionary)
        if (IFeatureFrame* frame = Frame(); frame && frame->GetDictionaryTabWin())
            if (auto* dictionary = dynamic_cast<IDictionaryTab*>(frame->GetDictionaryTabWin()))
                dictionary->Print();
    if (bits & CPrintSelectionWnd::kSearchResults)
        if (IFeatureFrame* frame = Frame(); frame && frame->GetSearchTabWin())
            frame->GetSearchTabWin()->SendMessage(WM_OV_PRINT_RESULTS, 0, 0);
}

// A wParam of 2 means an update, with lParam its index in the online list; other values go to the
// text pane as the item's kind. There lParam is cut to a signed 16-bit number, so 0xFFFF arrives
// as -1.
LRESULT CArticleMainWin::OnPaneItem(WPARAM wParam, LPARAM lParam) {
    if (wParam == 2)
        ShowUpdateItem(static_cast<int>(lParam));
    else if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->ScrollToItem(static_cast<int>(wParam), static_cast<short>(lParam));
    return 0;
}

LRESULT CArticleMainWin::OnPaneSection(WPARAM, LPARAM lParam) {
    if (CArticleOutlineWin* outline = GetOutline(); outline && outline->m_hWnd)
        outline->SelectSection(static_cast<int>(lParam));
    return 0;
}

LRESULT CArticleMainWin::OnPaneSound(WPARAM, LPARAM lParam) {
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->PlaySound(static_cast<long>(lParam), -1);
    return 0;
}

LRESULT CArticleMainWin::OnPanePopup(WPARAM, LPARAM lParam) {
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->ShowPopupPicture(static_cast<int>(lParam));
    return 0;
}

// Replaces whatever update pane there was. The new one is created without WS_VISIBLE and shown
// only once it has its text.
void CArticleMainWin::ShowUpdatePane(const CReference& ref) {
    DestroyPane(m_pUpdate);
    auto pane = std::make_unique<CArticleUpdateWin>();
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // Until creation succeeds the unique_ptr owns the pane, so a failure frees it and m_pUpdate
    // never points to a pane without a window.
    if (!pane->Create(cls, "ARTICLE UPDATE",
                      WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME, m_rcLowerTab, this,
                      0, UINT{0}))
        return;
    pane->SetReference(ref);
    pane->ShowWindow(SW_SHOW);
    m_pUpdate = pane.release();
}

LRESULT CArticleMainWin::OnFindNext(WPARAM, LPARAM) {
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->FindNext();
    return 0;
}

LRESULT CArticleMainWin::OnSetFontSize(WPARAM, LPARAM lParam) {
    if (m_pTextPane && m_pTextPane->m_hWnd) {
        m_pTextPane->SetFontSize(static_cast<int>(lParam));
        // The new size changes where lines break, so the layout is reset before the repaint is
        // requested.
        m_pTextPane->ResetLayout(FALSE);
        m_pTextPane->Invalidate(FALSE);
    }
    return 0;
}

LRESULT CArticleMainWin::OnSelectAll(WPARAM, LPARAM) {
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->ToggleSelectAll();
    return 0;
}

LRESULT CArticleMainWin::OnStop(WPARAM, LPARAM) {
    StopActivity();
    return 0;
}

LRESULT CArticleMainWin::OnHighlighter(WPARAM, LPARAM) {
    if (m_pTextPane)
        m_pTextPane->ToggleHighlighter();
    return 0;
}

LRESULT CArticleMainWin::OnClearArticleHighlights(WPARAM, LPARAM) {
    if (m_pTextPane && m_pTextPane->HasHighlights())
        m_pTextPane->ClearArticleHighlights();
    return 0;
}

LRESULT CArticleMainWin::OnClearAllHighlights(WPARAM, LPARAM) {
    if (m_pTextPane)
        m_pTextPane->ClearAllHighlights();
    return 0;
}

LRESULT CArticleMainWin::OnStickyNote(WPARAM, LPARAM) {
    // Notes belong to the articles of the discs.
    if (m_pTextPane && GetLocalArticleRin() != 0)
        m_pTextPane->AddStickyNoteHere();
    return 0;
}

LRESULT CArticleMainWin::OnStickyNotesChanged(WPARAM wParam, LPARAM lParam) {
    if (m_pTextPane)
        m_pTextPane->OnStickyNotesChanged(wParam, lParam);
    return 0;
}
