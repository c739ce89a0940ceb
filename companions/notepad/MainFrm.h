#pragma once
// The notepad's main window: menu, toolbar, the view and a status bar.
#include "companions/notepad/PadDoc.h"
#include "companions/notepad/PadView.h"
#include "platform/afx/win/afxwin.h"

#include <memory>
#include <vector>

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(CPadDoc& doc) : m_doc(doc) {}
    // Creates the window with its menu, keys, toolbar and status bar.
    BOOL LoadFrame();
    CPadView& View() { return m_view; }
    CPadDoc& Document() { return m_doc; }
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The recent-file list as the File menu shows it (newest first).
    void SetRecentFiles(const std::vector<CString>& files);
    std::function<void(int)> onRecentFile;
    // Called as the window goes, just before the frame deletes itself.
    std::function<void()> onGone;
    BOOL ToolbarShown() const { return m_bToolbar; }
    BOOL StatusBarShown() const { return m_bStatusBar; }
    // The find and replace texts, so F3 finds again.
    CString m_strFind, m_strReplace;
    BOOL m_bMatchCase = FALSE;

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    void OnSetFocus(CWnd* pOldWnd);
    void OnFileNew() { m_doc.OnFileNew(); }
    void OnFileOpen() { m_doc.OnFileOpen(); }
    void OnFileSave() { m_doc.OnFileSave(); }
    void OnFileSaveAs() { m_doc.OnFileSaveAs(); }
    void OnFilePrint();
    void OnFilePrintSetup();
    void OnAppExit() { SendMessage(WM_CLOSE); }
    void OnAppAbout();
    void OnEditUndo() { m_view.Undo(); }
    void OnEditCut() { m_view.Cut(); }
    void OnEditCopy() { m_view.Copy(); }
    void OnEditPaste() { m_view.Paste(); }
    void OnEditClear() { m_view.Clear(); }
    void OnEditSelectAll() { m_view.SetSel(0, -1); }
    void OnEditFind();
    void OnEditRepeat();
    void OnEditReplace();
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnNextPane() { m_view.SetFocus(); }
    void OnRecentFile(UINT nID);
    void OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_view.CanUndo()); }
    void OnUpdateNeedSel(CCmdUI* pCmdUI);
    void OnUpdateViewToolbar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bToolbar); }
    void OnUpdateViewStatusBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bStatusBar); }
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateToolbar();
    BOOL CreateStatusBar();
    void UpdateIndicators();
    void NotFound();

    CPadDoc& m_doc;
    CPadView m_view;
    std::vector<std::unique_ptr<CButton>> m_toolbar;
    std::vector<std::unique_ptr<CStatic>> m_status;
    CMenu m_menu;
    BOOL m_bToolbar = TRUE, m_bStatusBar = TRUE;
    int m_nToolbarHeight = 0, m_nStatusHeight = 0;
    std::vector<CString> m_recent;
};
