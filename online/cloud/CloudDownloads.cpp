// The online manager's downloads: the update check, one file, an online
// reference, the files of this run, the download folder and the browser.
#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"
#include "online/cloud/Cloud.h"
#include "online/cloud/DeleteFilesDlg.h"
#include "online/cloud/DownloadToken.h"
#include "online/cloud/OnlineConfigDlg.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/OnlineReference.h"
#include "online/cloud/StatusMessages.h"
#include "online/update/UpdateProcessStatus.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"

#include <memory>

namespace {

// Waits without a stop window of the program's: lets messages through and
// is never stopped.
class CPumpOnlyStop : public IOnlineStopWindow {
public:
    // Looks into the queue before waiting, because MsgWaitForMultipleObjects wakes for new input
    // and a message already seen there could sit through the 20 ms. One call dispatches at most
    // one message, so callers have to keep calling.
    BOOL CheckForStop() override {
        MSG msg;
        // Waits a little for the transfer's next event rather than spinning.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        return FALSE;
    }
    void SetProgress(int) override {}
    void SetStatusText(LPCTSTR) override {}
    void ClearStatusText() override {}
    void ResetProgress() override {}
};

int Box(LPCTSTR pszText, UINT nType = MB_OK) {
    return OVMessageBox(pszText, nullptr, nType);
}

// Callers append file names directly, so the stored folder must end with a backslash, as the
// methods below store it. Without application services the result is empty, which DirectoryExists
// answers with FALSE.
CString DownloadFolder() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetDownloadFolder() : CString();
}

// "D:\cache" becomes "D:\cache\", and a path that already ends so is unchanged. An empty path
// becomes a lone backslash, so callers must rule out empty input first.
CString WithBackslash(CString s) {
    if (s.IsEmpty() || s[s.GetLength() - 1] != '\\')
        s += '\\';
    return s;
}

// The stop window of one call: the caller's, or one made for the call.
class CCallStop {
public:
    // Tries the caller's window, then one from the host, then the pump-only one, so get() has a
    // window to return in each case. A given window is not owned and must outlive this object; one
    // made here goes with it.
    CCallStop(IOnlineStopWindow* pGiven, ICloudHost* pHost) : m_p(pGiven) {
        if (!m_p) {
            if (pHost)
                m_owned = pHost->MakeStopWindow();
            if (!m_owned)
                m_owned = MakePumpOnlyStopWindow();
            m_p = m_owned.get();
        }
    }
    IOnlineStopWindow* get() const { return m_p; }
    void Clear() {
        m_p->ClearStatusText();
        m_p->ResetProgress();
    }

private:
    IOnlineStopWindow* m_p;
    std::unique_ptr<IOnlineStopWindow> m_owned;
};

// The format must hold exactly one %s. The cast passes a plain pointer, as a variable argument
// list cannot convert the CString.
CString Format1(LPCTSTR pszFormat, const CString& a) {
    CString s;
    s.Format(pszFormat, static_cast<LPCTSTR>(a));
    return s;
}

} // namespace

// Stands outside the unnamed namespace so that other files can obtain the window through its
// interface while the class itself stays hidden here.
std::unique_ptr<IOnlineStopWindow> MakePumpOnlyStopWindow() {
    return std::make_unique<CPumpOnlyStop>();
}

// Texts for one attempt. For a download "failed" stays empty, because that message takes the
// description as one more argument and is formatted where it is shown.
struct CCloud::AttemptTexts {
    CString preparing, requesting, cancelling, begun, failed, error;
};

// Shows the reason first and then throws the user exception, which the public operations catch
// without a second message. The other Require methods stop their caller in the same way.
void CCloud::RequireAvailable(LPCTSTR pszNotActive) {
    if (!IsAvailable()) {
        Box(pszNotActive);
        AfxThrowUserException();
    }
}

// When the current folder is missing, PrepareDownloadDirectory switches the setting to the default
// folder and tries to create it. A passed check can therefore mean that the download folder has
// changed, so read it again afterwards.
void CCloud::RequireFolder(LPCTSTR pszFolderText) {
    if (!DirectoryExists(DownloadFolder()) && !PrepareDownloadDirectory()) {
        Box(pszFolderText);
        AfxThrowUserException();
    }
}

void CCloud::RequireIspReachable() {
    UpdateState();
    // Both flags are needed: m_bIspNotConnected is also TRUE when nothing is configured yet, and
    // that case must go on to RequireOnline.
    if (m_bIspManaged && m_bIspNotConnected) {
        IspMessage();
        AfxThrowUserException();
    }
}

// IsOnline answers from the stored state, so callers run RequireIspReachable first to have it
// refreshed.
void CCloud::RequireOnline() {
    if (!IsOnline()) {
        if (Box("Would you like to connect to Orvalen Online now?", MB_OKCANCEL) == IDOK)
            Connect();
        // The second question covers both a reader who declined and a connection attempt that
        // failed.
        if (!IsOnline())
            AfxThrowUserException();
    }
}

// The checks run from the cheapest to the one that may connect, and a failure in one of them
// leaves by exception. TRUE is returned only after RunAttempts has come back normally.
BOOL CCloud::CheckForUpdates(IOnlineStopWindow* pStop) {
    BOOL result = FALSE;
    std::unique_ptr<CCallStop> stop;
    try {
        // pStop may be null, as LaunchBrowser passes it, so it is tested here; later steps go
        // through the wrapper, which supplies a window.
        if (pStop && pStop->CheckForStop())
            AfxThrowUserException();
        RequireAvailable("Sorry.  The online system is not active.  Update file could not be "
                         "downloaded.");
        RequireFolder("The online file cache directory doesn't exist and cannot be created.  "
                      "Unable to update until this is corrected.");
        RequireIspReachable();
        RequireOnline();
        stop = std::make_unique<CCallStop>(pStop, m_pHost);
        // Asked again because connecting may have taken a while and the reader may have changed
        // their mind.
        if (stop->get()->CheckForStop())
            AfxThrowUserException();
        RunAttempts(stop->get(), Attempt::updateCheck, CString(), CString(), nullptr);
        result = TRUE;
        // Set after success alone, so a cancelled or failed check is run again by the next
        // download that asks for one.
        m_bUpdateCheckDone = TRUE;
    } catch (CUserException* e) {
        // The handlers go from the particular to the general: CException is the base of the others
        // and would take their exceptions if it came first.
        e->Delete();
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
    } catch (CMemoryException* e) {
        Box("Insufficient memory to complete operation");
        e->Delete();
    } catch (CException* e) {
        Box("An unexpected or undocumented error has occurred.  Unable to identify client to "
            "the Orvalen web server");
        e->Delete();
    }
    // Still null when a precondition failed, as the wrapper is made after those checks.
    if (stop)
        stop->Clear();
    return result;
}

// With bCheckFirst an update check comes first unless one has already been done. That check does
// the provider and connection tests itself, so they are repeated here only when it is left out.
BOOL CCloud::DownloadFile(IOnlineStopWindow* pStop, const CString& strObject,
                          const CString& strDescription, CUpdateProcessStatus* pStatus,
                          BOOL bCheckFirst) {
    BOOL result = FALSE;
    std::unique_ptr<CCallStop> stop;
    try {
        RequireAvailable("Sorry.  The online system is not active.  Updates file download could "
                         "not be completed.");
        RequireFolder("The online file cache directory doesn't exist and cannot be created.  "
                      "Unable to download until this is corrected.");
        stop = std::make_unique<CCallStop>(pStop, m_pHost);
        if (bCheckFirst && !m_bUpdateCheckDone) {
            // Passes on the window of this call, so the check and the download can be stopped from
            // the same place. A failed check has shown its own message, and the exception ends the
            // download without another.
            if (!CheckForUpdates(stop->get()))
                AfxThrowUserException();
        } else {
            RequireIspReachable();
            RequireOnline();
        }
        if (stop->get()->CheckForStop())
            AfxThrowUserException();
        RunAttempts(stop->get(), Attempt::download, strObject, strDescription, pStatus);
        result = TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        Box("Insufficient memory to complete operation");
        e->Delete();
    } catch (CException* e) {
        Box("An unexpected or undocumented error has occurred.  Unable to download file from "
            "the Orvalen Internet server");
        e->Delete();
    }
    // With a pStatus the text and the bar are left standing for the caller that keeps the status;
    // otherwise the window is cleared here.
    if (stop && !pStatus)
        stop->Clear();
    return result;
}

// Giving up leaves as an exception, so a normal return means that the request succeeded.
void CCloud::RunAttempts(IOnlineStopWindow* pStop, Attempt kind, const CString& strObject,
                         const CString& strDescription, CUpdateProcessStatus* pStatus) {
    while (RunAttempt(pStop, kind, strObject, strDescription, pStatus)) {
    }
}

// With a pStatus the text and percentage come from that object, fed with the bytes received, and
// are shown even after the token has finished. Without one the token's own percentage is shown,
// and only while it is pending.
void CCloud::ShowProgress(IOnlineStopWindow* pStop, CDownloadToken& token, const CString& strBegun,
                          CUpdateProcessStatus* pStatus) {
    if (pStatus) {
        const int bytes = static_cast<int>(token.GetBytesReceived());
        pStop->SetStatusText(pStatus->GetText(bytes));
        pStop->SetProgress(static_cast<int>(pStatus->GetPercent(bytes)));
    } else if (token.IsPending()) {
        pStop->SetStatusText(strBegun);
        pStop->SetProgress(static_cast<int>(token.GetPercent()));
    }
}

// Sends one request and waits until its token is no longer pending. There are three ways out:
// FALSE for success, TRUE when the reader wants another try, and an exception when the attempt is
// given up.
BOOL CCloud::RunAttempt(IOnlineStopWindow* pStop, Attempt kind, const CString& strObject,
                        const CString& strDescription, CUpdateProcessStatus* pStatus) {
    AttemptTexts t;
    if (kind == Attempt::updateCheck) {
        t.preparing = "Preparing to update.";
        t.requesting = "Requesting updates from Orvalen Internet server.  Please stand by...";
        t.cancelling = "Update process cancelled.  One moment please...";
        t.begun = "Downloading online updates file.";
        t.failed = "The Updates file download failed. %s: %s (%ld:%ld).  Would you like to try "
                   "again?";
        t.error = "Error occurred.  Cancelling download. Please stand by...";
    } else {
        t.preparing = Format1("Preparing to download %s.", strDescription);
        t.requesting = Format1("Requesting %s from Orvalen Internet server.  Please stand by...",
                               strDescription);
        t.cancelling = "File download cancelled.  One moment please...";
        t.begun = Format1("Downloading %s.", strDescription);
        t.error = "Error occurred.  Cancelling download.  Please stand by...";
    }
    if (pStatus) {
        pStop->SetStatusText(pStatus->GetText(0));
        pStop->SetProgress(static_cast<int>(pStatus->GetPercent(0)));
    } else {
        pStop->SetStatusText(t.preparing);
    }
    std::unique_ptr<CDownloadToken> token;
    // Each attempt gets a fresh token, so a retry does not see the codes or marks of the one
    // before. It is declared outside the try block because the handler below needs it.
    if (kind == Attempt::updateCheck)
        token = std::make_unique<CUpdateCheckToken>();
    else
        token = std::make_unique<CGetObjectToken>(strObject);
    try {
        const long r = m_pNetvora->RequestUrl(token->GetRequest());
        if (r != NETVORA_SUCCESS) {
            Box(GetOnlineErrorText(static_cast<int>(r)), MB_OK | MB_ICONEXCLAMATION);
            AfxThrowUserException();
        }
        // Marked after the link has accepted the request: a refused request throws above with the
        // token not pending, so the handler does not wait for an end that would not come.
        token->SetPending();
        m_nTransfersRunning = 1;
        // With the count at 1, ComputeState turns an online connection into stateTransfer, and the
        // registered windows are told.
        SetState(ComputeState());
        pStop->SetStatusText(pStatus ? pStatus->GetText(0) : t.requesting);
        BOOL cancelRequested = FALSE;
        auto askStop = [&] {
            // WaitForStop stands first so that it runs on every call, also after a cancel, while
            // the transfer winds down. The flag keeps Cancel from being called twice.
            if (pStop->WaitForStop() && !cancelRequested) {
                pStop->SetStatusText(t.cancelling);
                m_pNetvora->Cancel(token->GetRequest());
                cancelRequested = TRUE;
            }
        };
        // Waits for the first sign of data. The test for pending is needed as well, since a
        // request can end before it has begun.
        while (token->IsPending() && !token->HasBegun())
            askStop();
        if (!pStatus) {
            pStop->ClearStatusText();
            pStop->ResetProgress();
        }
        ShowProgress(pStop, *token, t.begun, pStatus);
        while (token->IsPending()) {
            askStop();
            // After a cancel no more progress is shown, or it would overwrite the cancelling text.
            if (!cancelRequested)
                ShowProgress(pStop, *token, t.begun, pStatus);
        }
        // Brings the status up to the final byte count, which may have grown since the last turn
        // of the loop.
        if (pStatus)
            ShowProgress(pStop, *token, t.begun, pStatus);
        // The transfer is taken back before a message box opens, so the windows do not show a
        // running transfer while the reader decides.
        m_nTransfersRunning = 0;
        SetState(ComputeState());
        // Tested before the failure, so a reader who cancelled is not asked whether to try again.
        if (token->WasCancelled())
            AfxThrowUserException();
        if (token->HasFailed()) {
            if (kind == Attempt::updateCheck)
                m_bUpdateCheckSucceeded = FALSE;
            // A connection closed by the other side gets its own advice with Retry and Cancel
            // instead of the general failure text.
            if (token->GetMajorCode() == NETVORA_REMOTE_ERROR &&
                token->GetMinorCode() == NETVORA_REMOTE_CLOSED) {
                if (Box("The file transfer process has been interrupted.  Your Internet service "
                        "provider may be experiencing network problems.  To attempt to download "
                        "again, click \"Retry\".  Downloading may be more successful during "
                        "off-peak hours.  If this problem persists, you may want to contact your "
                        "Internet service provider.  (16498)",
                        MB_RETRYCANCEL) != IDRETRY)
                    AfxThrowUserException();
                return TRUE;
            }
            CString text;
            // The arguments must match the format: two texts and two long codes for the update
            // check, with the description in front of them for a download.
            if (kind == Attempt::updateCheck)
                text.Format(t.failed, static_cast<LPCTSTR>(token->GetMajorText()),
                            static_cast<LPCTSTR>(token->GetMinorText()), token->GetMajorCode(),
                            token->GetMinorCode());
            else
                text.Format("The %s file download failed. %s: %s (%ld:%ld).  Would you like to "
                            "try again?",
                            static_cast<LPCTSTR>(strDescription),
                            static_cast<LPCTSTR>(token->GetMajorText()),
                            static_cast<LPCTSTR>(token->GetMinorText()), token->GetMajorCode(),
                            token->GetMinorCode());
            if (Box(text, MB_YESNO) != IDYES)
                AfxThrowUserException();
            return TRUE;
        }
        if (kind == Attempt::updateCheck) {
            // LaunchBrowser reads this flag and goes without a check of its own while it is set.
            m_bUpdateCheckSucceeded = TRUE;
            // The list arrives in the token's own file and replaces the one in use only now, after
            // a complete transfer.
            ReplaceUpdateList(token->GetDestination());
        }
        return FALSE;
    } catch (CException*) {
        // Leaving the function destroys the token, and the link may still be working on its
        // request. The transfer must therefore be cancelled and finished before the exception goes
        // on.
        if (token->IsPending())
            CancelAndWait(pStop, *token, kind);
        throw;
    }
}

// Returns when the token is no longer pending. The answer of WaitForStop is ignored, as the
// request has already been cancelled.
void CCloud::CancelAndWait(IOnlineStopWindow* pStop, CDownloadToken& token, Attempt kind) {
    pStop->SetStatusText(kind == Attempt::updateCheck
                             ? "Error occurred.  Cancelling download. Please stand by..."
                             : "Error occurred.  Cancelling download.  Please stand by...");
    m_pNetvora->Cancel(token.GetRequest());
    while (token.IsPending())
        pStop->WaitForStop();
    pStop->ClearStatusText();
    pStop->ResetProgress();
    // The exception can come after the count was raised; taking it back here keeps the state from
    // staying at stateTransfer.
    if (m_nTransfersRunning != 0) {
        m_nTransfersRunning = 0;
        SetState(ComputeState());
    }
}

void CCloud::ReplaceUpdateList(const CString& strTemp) {
    // One step: the old list stays until the new one is in its place.
    const CString list = DownloadFolder() + "online.upd";
    // Without MOVEFILE_COPY_ALLOWED the move fails across volumes, so the received file must lie
    // on the same volume as the download folder. A failure is thrown with the system's error code,
    // and CheckForUpdates reports it.
    if (!::MoveFileEx(strTemp, list, MOVEFILE_REPLACE_EXISTING))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), list);
}

// Downloads with the update check in front. Only a success is entered in the run list and
// announced to the windows, with the reference's number as the message parameter.
BOOL CCloud::DownloadReference(COnlineReference& ref) {
    CCallStop stop(nullptr, m_pHost);
    const BOOL ok = DownloadFile(stop.get(), ref.GetObjectName(), ref.GetTitle(), nullptr, TRUE);
    if (ok) {
        // The bare object name is kept, not a path: DeleteDownloadedFiles puts the current
        // download folder in front of it.
        m_runList.Add(ref.GetObjectName());
        CWnd* main = m_pHost ? m_pHost->GetMainWindow() : AfxGetMainWnd();
        OVSendToAllWindows(main, g_nArticleDownloadedMsg, static_cast<WPARAM>(ref.GetRin()), 0);
    }
    return ok;
}

INT_PTR CCloud::RunDeleteFilesDialog(int& nChoice) {
    CDeleteFilesDlg dlg(m_pHost ? m_pHost->GetMainWindow() : nullptr);
    const INT_PTR r = dlg.DoModal();
    // Copied whatever the answer was, so callers must look at the returned value before using the
    // choice.
    nChoice = dlg.m_nChoice;
    return r;
}

INT_PTR CCloud::RunConfigDialog(CString& strFolder) {
    COnlineConfigDlg dlg(m_pHost ? m_pHost->GetMainWindow() : nullptr, this,
                         m_pHost ? m_pHost->GetHubWindow() : nullptr);
    dlg.m_strFolder = strFolder;
    const INT_PTR r = dlg.DoModal();
    // The text comes back even after a cancel; the caller keeps its own folder unless the answer
    // is IDOK.
    strFolder = dlg.m_strFolder;
    return r;
}

// Choice 1 deletes the files named in the run list; any other choice confirmed with IDOK deletes
// by file pattern, whichever run they came from. A cancelled dialog leaves both the files and the
// list alone.
void CCloud::DeleteDownloadedFiles() {
    try {
        int choice = 0;
        if (RunDeleteFilesDialog(choice) != IDOK)
            return;
        const CString folder = DownloadFolder();
        if (choice == 1) {
            if (m_pHost)
                m_pHost->SetWaitCursor(true);
            // The results are not looked at, so a file that is already gone does not stop the
            // rest.
            for (INT_PTR i = 0; i < m_runList.GetSize(); ++i)
                ::DeleteFile(folder + m_runList[i]);
            if (m_pHost)
                m_pHost->SetWaitCursor(false);
        } else {
            for (const char* pattern : {"*.rcv", "*.grf", "md*.dll"}) {
                WIN32_FIND_DATA found;
                HANDLE h = ::FindFirstFile(folder + pattern, &found);
                if (h == INVALID_HANDLE_VALUE)
                    continue;
                do {
                    // Read-only files and directories that match a pattern are passed over.
                    if (!(found.dwFileAttributes &
                          (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
                        ::DeleteFile(folder + found.cFileName);
                } while (::FindNextFile(h, &found));
                ::FindClose(h);
            }
        }
        // Emptied after either choice, so a later choice 1 covers just the files downloaded from
        // here on.
        m_runList.RemoveAll();
    } catch (CMemoryException* e) {
        Box("Insufficient memory to complete operation.");
        e->Delete();
    }
}

// Copies the files to the new folder and changes the setting as the last step. A failure on the
// way thus leaves the old folder in use with its files, which are copied and not removed. The run
// list stays usable because it holds bare names.
void CCloud::ChangeCacheDirectory() {
    COVAppServices* app = OVGetAppServices();
    if (!app)
        return;
    try {
        const CString old = app->GetDownloadFolder();
        CString chosen = old;
        if (RunConfigDialog(chosen) != IDOK)
            return;
        // The dialog refuses an empty folder; a backslash alone is no folder.
        chosen.TrimRight();
        if (chosen.IsEmpty() || chosen == "\\")
            return;
        // The stored folder ends with a backslash, so the chosen one is brought to the same form
        // before comparing: "D:\cache" would otherwise differ from "D:\cache\".
        const CString moved = WithBackslash(chosen);
        // Folders compare as the file system names them: case does not matter.
        if (moved.CompareNoCase(old) == 0)
            return;
        Box("Please Wait while the new cache directory is prepared\nThank You for your patience",
            MB_OK | MB_ICONSTOP);
        if (m_pHost)
            m_pHost->SetWaitCursor(true);
        // Takes the wait cursor back on each way out from here, the early returns and exceptions
        // included.
        struct Cursor {
            ICloudHost* host;
            ~Cursor() {
                if (host)
                    host->SetWaitCursor(false);
            }
        } cursor{m_pHost};
        // CreateDirectory makes one level only: for "D:\a\b\" the folder "D:\a" must already
        // exist. Its result is not needed here, because the checks below ask for the folder
        // itself.
        if (!DirectoryExists(moved))
            ::CreateDirectory(moved.Left(moved.GetLength() - 1), nullptr);
        WIN32_FIND_DATA found;
        HANDLE h = ::FindFirstFile(old + "*.*", &found);
        if (h == INVALID_HANDLE_VALUE) {
            // An old folder that was never made has nothing to move.
            if (DirectoryExists(old) || !DirectoryExists(moved)) {
                Box("Unable to open the old cache directory\nPlease be sure the path entered is "
                    "a valid directory",
                    MB_OK | MB_ICONSTOP);
                return;
            }
        } else {
            BOOL failed = FALSE;
            do {
                // In a do-while loop continue jumps to the condition, so FindNextFile still moves
                // on. Subfolders are not copied.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    continue;
                // FALSE lets the copy replace a file of the same name already in the new folder.
                if (!::CopyFile(old + found.cFileName, moved + found.cFileName, FALSE)) {
                    failed = TRUE;
                    // Leaves the loop instead of returning, so that FindClose below still releases
                    // the search handle.
                    break;
                }
            } while (::FindNextFile(h, &found));
            ::FindClose(h);
            if (failed) {
                Box("Unable to create the new cache directory\nPlease be sure the path entered "
                    "is a valid directory",
                    MB_OK | MB_ICONSTOP);
                return;
            }
        }
        if (!DirectoryExists(moved)) {
            Box("Unable to create the new cache directory\nPlease be sure the path entered is a "
                "valid directory",
                MB_OK | MB_ICONSTOP);
            return;
        }
        app->SetDownloadFolder(moved);
    } catch (CMemoryException* e) {
        Box("Insufficient memory to complete operation.");
        e->Delete();
    } catch (CException* e) {
        e->Delete();
    }
}

// The path is a copy, so trimming it does not touch the caller's. "D:\cache\" is looked up as
// "D:\cache", a lone backslash becomes empty and gives FALSE, and so does a plain file of that
// name.
BOOL CCloud::DirectoryExists(CString strPath) {
    if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] == '\\')
        strPath = strPath.Left(strPath.GetLength() - 1);
    if (strPath.IsEmpty())
        return FALSE;
    const DWORD a = ::GetFileAttributes(strPath);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL CCloud::PrepareDownloadDirectory() {
    COVAppServices* app = OVGetAppServices();
    if (!app)
        return FALSE;
    const CString folder = WithBackslash(app->GetProgramFolder()) + "download\\";
    // Stored before the folder is known to exist, so the setting points at the default folder even
    // when FALSE is returned.
    app->SetDownloadFolder(folder);
    if (!DirectoryExists(folder))
        ::CreateDirectory(folder.Left(folder.GetLength() - 1), nullptr);
    // Asks for the folder instead of trusting CreateDirectory's result, so one that was already
    // there counts as well.
    return DirectoryExists(folder);
}

// TRUE means that the link accepted the launch; each other way out ends in FALSE. The online list
// must have been fetched successfully first, and CheckForUpdates may itself connect to do so.
BOOL CCloud::LaunchBrowser(CString strUrl) {
    try {
        RequireAvailable("The online system is not active.  Web browser cannot be launched.");
        RequireIspReachable();
        if (!m_bUpdateCheckSucceeded && !CheckForUpdates(nullptr))
            AfxThrowUserException();
        // Needed even after the check above: when an earlier check is still good, nothing so far
        // has made sure of a connection.
        RequireOnline();
        const long r = m_pNetvora->LaunchBrowser(strUrl);
        if (r == NETVORA_SUCCESS)
            return TRUE;
        // The same two codes as IsUnknownError in Cloud.cpp, which is local to that file.
        if (r == NETVORA_UNKNOWN_ERROR || r == 16483) {
            Box("Unable to launch your web browser.  If your web browser is running, close it "
                "and try your selection again.  If no web browser is running, there may be low "
                "resources available.  Close other applications and try your selection again.");
        } else if (r == NETVORA_NOT_SUPPORTED) {
            Box("Orvalen does not support launching of your web browser for this version of "
                "your selected Internet service provider.");
        } else {
            CString text;
            text.Format("Unable to launch web browser (%d): %s", static_cast<int>(r),
                        static_cast<LPCTSTR>(GetStatusCodeText(static_cast<int>(r))));
            Box(text);
        }
    } catch (CException* e) {
        e->Delete();
    }
    return FALSE;
}

// The address set first serves when there are no application services. A profile entry that is
// present but empty ends with a message instead of a launch.
BOOL CCloud::OpenOnlineLibrary() {
    CString url = "http://library.orvalen.example/";
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&url, "Online", "Electric Library",
                              "http://library.orvalen.example/");
    if (url.IsEmpty()) {
        Box("Electric Library URL not specified.");
        return FALSE;
    }
    return LaunchBrowser(url);
}
