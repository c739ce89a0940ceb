#pragma once
// The notepad's document: one text file, kept as it is (bytes in the system's
// code page, lines ended as the file ends them) in the view's edit control.
#include "platform/afx/win/afxwin.h"

#include <functional>

class CPadView;
class CMainFrame;

// How the document asks the user: the program's document manager shows the
// framework's boxes and file dialogs; tests answer for themselves.
class IPadPrompts {
public:
    virtual ~IPadPrompts() = default;
    // AfxMessageBox's answer (IDYES, IDNO, IDCANCEL, IDOK).
    virtual int Ask(LPCTSTR lpszText, UINT nType) = 0;
    // The open or save dialog; FALSE when the user cancels.
    virtual BOOL PromptFileName(CString& fileName, BOOL bOpenFileDialog) = 0;
};

class CPadDocManager : public IPadPrompts {
public:
    int Ask(LPCTSTR lpszText, UINT nType) override;
    BOOL PromptFileName(CString& fileName, BOOL bOpenFileDialog) override;
    // The filters of the dialogs: the document type has none of its own.
    static const char kFilter[];
};

extern const char kPadTitle[];

class CPadDoc {
public:
    explicit CPadDoc(IPadPrompts& prompts) : m_prompts(prompts) {}
    void SetView(CPadView* pView, CMainFrame* pFrame);

    BOOL OnNewDocument();
    // Failures are told to the user and change nothing.
    BOOL OnOpenDocument(LPCTSTR lpszPathName);
    BOOL OnSaveDocument(LPCTSTR lpszPathName);

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    BOOL OnFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : LPCTSTR(m_strPathName)); }
    BOOL OnFileSaveAs() { return DoSave(nullptr); }
    // Opens a file of the recent list or the command line, after asking
    // about unsaved changes.
    BOOL OpenFile(LPCTSTR lpszPathName);

    // Asks about unsaved changes: FALSE when the user cancels or the save fails.
    BOOL SaveModified();
    BOOL IsModified() const;
    void SetModifiedFlag(BOOL bModified = TRUE);

    IPadPrompts& Prompts() { return m_prompts; }
    const CString& GetPathName() const { return m_strPathName; }
    // The file's name, or "Untitled".
    CString GetTitle() const;
    // Files opened or saved, newest last, for the recent-file list.
    std::function<void(const CString&)> onFileUsed;

private:
    // NULL asks for a name (Save As).
    BOOL DoSave(LPCTSTR lpszPathName);
    void SetPathName(const CString& path);
    void UpdateFrameTitle();

    IPadPrompts& m_prompts;
    CPadView* m_pView = nullptr;
    CMainFrame* m_pFrame = nullptr;
    CString m_strPathName;
};
