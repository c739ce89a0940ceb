#pragma once
// The services' questions put to the reader with the framework's message
// boxes and windows: the disc prompts, the copy window of the screen-size
// library and the wait cursor. What belongs to the frame (its current feature
// window, the Options dialog) is handed in by whoever has it.
#include <functional>

#include "core/app/AppUserInterface.h"
#include "core/services/MessageBoxService.h"

// It is also the program's message box for the modules below the windows
// once start-up puts it in force (SetMessageBoxService).
class CAppWindowsUI : public IAppUserInterface, public IMessageBoxService {
public:
    int ShowMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) override;
    Answer AskOkCancel(const CString& text) override;
    void ShowMessage(const CString& text, bool bExclamation) override;
    void ReportException(CException* e) override;
    void SetWaitCursor(bool bOn) override;
    bool HasCurrentFeatureWindow() override;
    void NotifyDiscChange(int nDisc, LPARAM lFound) override;
    void UpdateMainWindow() override;
    bool RunOptionsDialog() override;
    bool RunCopyWindow(COVAppServices& app, const CString& strName, const CString& strSource,
                       const CString& strDest) override;

    // The frame's current feature window (null when there is none).
    std::function<HWND()> currentFeatureWindow;
    // The Options dialog; true when left with OK.
    std::function<bool()> optionsDialog;

private:
    HCURSOR m_hOldCursor = nullptr;
    int m_nWait = 0;
};
