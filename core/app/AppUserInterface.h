#pragma once
// What the application services need of the windows: the disc prompts, the
// Options dialog, the copy window, messages and the wait cursor, and the
// notice to the current feature window that a disc change may happen. The
// frame and its dialogs implement it; tests answer it from a script.
#include "core/mainwin/Messages.h"
#include "platform/afx/afx.h"

class COVAppServices;

class IAppUserInterface {
public:
    enum Answer { answerOk, answerCancel };

    virtual ~IAppUserInterface() = default;
    // A message box with OK and Cancel and no icon.
    virtual Answer AskOkCancel(const CString& text) = 0;
    // A message box with an OK button; bExclamation adds the exclamation icon.
    virtual void ShowMessage(const CString& text, bool bExclamation) = 0;
    // The framework's standard report of an exception.
    virtual void ReportException(CException* e) = 0;
    virtual void SetWaitCursor(bool bOn) = 0;
    // WM_OV_DISC_CHANGE (nDisc, lFound) to the frame's current feature window; false
    // when there is no frame with a current feature window.
    virtual bool HasCurrentFeatureWindow() = 0;
    virtual void NotifyDiscChange(int nDisc, LPARAM lFound) = 0;
    virtual void UpdateMainWindow() = 0;
    // The Options dialog with no parent; true when the reader left it with OK.
    virtual bool RunOptionsDialog() = 0;
    // The copy window of the screen-size library: copies with
    // COVAppServices::CopyResourceLibrary; true when the file was copied.
    virtual bool RunCopyWindow(COVAppServices& app, const CString& strName,
                               const CString& strSource, const CString& strDest) = 0;
};
