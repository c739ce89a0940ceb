// CArticleMainWin: the tab buttons and their panes, tables, copying, saving
// as text, printing and the messages passed on to the text pane.
#include <cstring>
#include <memory>

#include "articles/window/ArticleMainWin.h"
#include "articles/window/ArticleStateObj.h"
#include "articles/window/ClipboardText.h"
#include "articles/window/FramePost.h"
#include "articles/window/TableRequest.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "ui/printsel/PrintSelectionWnd.h"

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

void CArticleMainWin::ToggleTab(int nTab) {
    CWnd* pane = GetTabPane(nTab);
    // No pane, no tab: the feature is not part of the program yet.
    if (!pane || !pane->m_hWnd)
        return;
    const BOOL opening = m_nOpenTab != nTab;
    m_nOpenTab = opening ? nTab : kTabNone;
    if (IFeatureFrame* frame = Frame()) {
        for (CWnd* tab : {frame->GetSearchTabWin(), frame->GetDictionaryTabWin()})
            if (tab && tab->m_hWnd)
                tab->ShowWindow(SW_HIDE);
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_OV_BUTTON_RELEASED, 0, 3);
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
        pane->ShowWindow(SW_SHOW);
        pane->SetFocus();
        pane->BringWindowToTop();
    } else {
        pane->ShowWindow(SW_HIDE);
        if (m_pTextPane && m_pTextPane->m_hWnd)
            m_pTextPane->SetFocus();
    }
    if (CRollOverButton* b = GetTabButton(nTab); b && b->m_hWnd)
        b->SetCheck(opening);
    Refresh(TRUE);
}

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

void CArticleMainWin::ShowUpdateItem(int nIndex) {
    if (m_pUpdate) {
        m_pUpdate->EnableWindow(FALSE);
        m_pUpdate->ShowWindow(SW_HIDE);
        DestroyPane(m_pUpdate);
    }
    UpdateWindow();
    if (m_pOnline && m_pOnline->m_hWnd)
        m_pOnline->MoveWindow(&m_rcUpperTab, TRUE);
    UpdateWindow();
    // The online items and their update pane come with the online services.
    (void)nIndex;
    ::ReleaseCapture();
}

void CArticleMainWin::OpenTable(BOOL bNoHistory, int nTable) {
    if (!m_pDocument || !m_pDocument->IsLoaded())
        return;
    const int count = m_pDocument->GetTableCount();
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
    const int current = nTable < 200   ? m_pDocument->MapTableId(index)
                        : nTable < 229 ? nTable - 200
                                       : index;
    if (current < 0 || current >= count)
        return;
    m_pDocument->SetCurrentTable(current);
    if (!bNoHistory && m_pDocument->GetReference()) {
        std::unique_ptr<CReference> clone(m_pDocument->GetReference()->Clone());
        auto* positions = new CHitList;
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

void CArticleMainWin::OnUpdateCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pTextPane && m_pTextPane->m_hWnd && m_pTextPane->HasSelection());
}

void CArticleMainWin::CopySelection() {
    if (!HasTextPaneFocus())
        return;
    std::unique_ptr<CString> text(m_pTextPane->GetSelectedText(-1));
    if (!text || text->IsEmpty())
        return;
    PutTextOnClipboard(m_hWnd, *text, static_cast<size_t>(text->GetLength()));
}

void CArticleMainWin::SaveArticleAs() {
    if (!m_pDocument || !m_pDocument->IsLoaded())
        return;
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
    auto visibleChild = [current](int nId) -> CWnd* {
        CWnd* child = current && current->m_hWnd ? current->GetDlgItem(nId) : nullptr;
        return child && child->IsWindowVisible() ? child : nullptr;
    };
    CWnd* results = visibleChild(8007);
    choice.m_bSearchResults = results && results->SendMessage(WM_OV_HAS_RESULTS, 0, 0) != 0;
    choice.m_bDictionary = visibleChild(8008) != nullptr;
    const INT_PTR bits = choice.DoModal();
    if (bits == 0 || bits == IDCANCEL)
        return;
    // The text pane prints the article's parts itself.
    for (const DWORD part :
         {CPrintSelectionWnd::kEntireArticle, CPrintSelectionWnd::kCurrentSection,
          CPrintSelectionWnd::kCurrentPage, CPrintSelectionWnd::kSelectedParagraphs})
        if ((bits & part) && m_pTextPane && m_pTextPane->m_hWnd)
            m_pTextPane->SendMessage(WM_OV_PRINT_PART, 0, static_cast<LPARAM>(part));
    // The outline, related and online tabs print with their features,
    // which this program does not have yet.
    if (bits & CPrintSelectionWnd::kDictionary)
        if (IFeatureFrame* frame = Frame(); frame && frame->GetDictionaryTabWin())
            if (auto* dictionary = dynamic_cast<IDictionaryTab*>(frame->GetDictionaryTabWin()))
                dictionary->Print();
    if (bits & CPrintSelectionWnd::kSearchResults)
        if (IFeatureFrame* frame = Frame(); frame && frame->GetSearchTabWin())
            frame->GetSearchTabWin()->SendMessage(WM_OV_PRINT_RESULTS, 0, 0);
}

LRESULT CArticleMainWin::OnPaneItem(WPARAM wParam, LPARAM lParam) {
    if (wParam == 2)
        ShowUpdateItem(static_cast<int>(lParam));
    else if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->ScrollToItem(static_cast<int>(wParam), static_cast<short>(lParam));
    return 0;
}

LRESULT CArticleMainWin::OnPaneSection(WPARAM, LPARAM) {
    // The outline tab follows the text's first visible section once it exists.
    return 0;
}

LRESULT CArticleMainWin::OnFindNext(WPARAM, LPARAM) {
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->FindNext();
    return 0;
}

LRESULT CArticleMainWin::OnSetFontSize(WPARAM, LPARAM lParam) {
    if (m_pTextPane && m_pTextPane->m_hWnd) {
        m_pTextPane->SetFontSize(static_cast<int>(lParam));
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
