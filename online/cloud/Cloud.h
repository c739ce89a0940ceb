#pragma once
// The online manager: the one owner of the connection manager, the
// connection state (offline, online, online with a transfer running) that
// it announces to the windows that asked for it, and the downloads, the
// update check, the files of this run, the download folder and the browser.
// Every operation reports its own failures to the reader and answers BOOL.
#include "online/cloud/CloudHost.h"
#include "online/cloud/NetvoraLink.h"
#include "platform/afx/afx.h"
#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_exception.h"

#include <memory>
#include <vector>

class CDownloadToken;
class COnlineReference;
class CUpdateProcessStatus;

class CCloud : public CObject {
    DECLARE_DYNAMIC(CCloud)
public:
    enum { stateUnknown = 0, stateOffline = 1, stateOnline = 2, stateTransfer = 3 };

    class CInitializeException : public CException {
    public:
        explicit CInitializeException(int nCode) : m_nCode(nCode) {}
        int m_nCode;
    };

    // Neither is owned; a NULL factory means the program has no connection
    // manager, so online services stay unavailable.
    CCloud(NetvoraFactory factory, ICloudHost* pHost);
    ~CCloud() override;
    CCloud(const CCloud&) = delete;
    CCloud& operator=(const CCloud&) = delete;

    // 1 when online services are available, 2 when not.
    int Initialize();
    BOOL IsAvailable() const { return m_pNetvora != nullptr; }
    static BOOL IsDisabled();
    void EnableOnline();
    void DisableOnline();
    BOOL IsConfigured() const { return m_bConfigured; }
    BOOL IsOnline();
    BOOL IsDownloading() const { return m_nState == stateTransfer; }
    BOOL IsIspNotConnected() const { return m_bIspNotConnected; }
    BOOL IsConnectionNotOurs() const { return m_bConnectionNotOurs; }
    int GetState() const { return m_nState; }
    int UpdateState();
    int ComputeState();
    void SetState(int nState);
    int RegisterStateWindow(CWnd* pWnd);
    BOOL Connect();
    void Disconnect();
    void Configure();

    // Downloads and the update check.
    BOOL CheckForUpdates(IOnlineStopWindow* pStop);
    BOOL DownloadFile(IOnlineStopWindow* pStop, const CString& strObject,
                      const CString& strDescription, CUpdateProcessStatus* pStatus,
                      BOOL bCheckFirst);
    BOOL DownloadReference(COnlineReference& ref);
    void DeleteDownloadedFiles();
    void ChangeCacheDirectory();
    BOOL LaunchBrowser(CString strUrl);
    BOOL OpenOnlineLibrary();
    static BOOL DirectoryExists(CString strPath);
    BOOL PrepareDownloadDirectory();

    BOOL HasCheckedForUpdates() const { return m_bUpdateCheckDone; }
    BOOL DidUpdateCheckSucceed() const { return m_bUpdateCheckSucceeded; }
    const CStringArray& GetRunList() const { return m_runList; }
    INetvoraLink* GetNetvora() const { return m_pNetvora.get(); }

    // The two modal dialogs, answered by the reader (tests replace them).
    // The folder dialog: IDOK with the folder text, or anything else.
    virtual INT_PTR RunConfigDialog(CString& strFolder);
    // The delete dialog: IDOK with 1 (this run's files) or 2 (all), or not.
    virtual INT_PTR RunDeleteFilesDialog(int& nChoice);

private:
    enum class Attempt { updateCheck, download };
    struct AttemptTexts;

    void IspMessage();
    // The online preconditions; each raises the user exception to stop.
    void RequireAvailable(LPCTSTR pszNotActive);
    void RequireFolder(LPCTSTR pszFolderText);
    void RequireIspReachable();
    void RequireOnline();
    // One request after another until one succeeds or the reader stops.
    void RunAttempts(IOnlineStopWindow* pStop, Attempt kind, const CString& strObject,
                     const CString& strDescription, CUpdateProcessStatus* pStatus);
    // TRUE: try again.
    BOOL RunAttempt(IOnlineStopWindow* pStop, Attempt kind, const CString& strObject,
                    const CString& strDescription, CUpdateProcessStatus* pStatus);
    void CancelAndWait(IOnlineStopWindow* pStop, CDownloadToken& token, Attempt kind);
    void ReplaceUpdateList(const CString& strTemp);
    void ShowProgress(IOnlineStopWindow* pStop, CDownloadToken& token, const CString& strBegun,
                      CUpdateProcessStatus* pStatus);

    NetvoraFactory m_factory;
    ICloudHost* m_pHost;
    int m_nTransfersRunning = 0;
    std::unique_ptr<INetvoraLink> m_pNetvora;
    BOOL m_bUpdateCheckDone = FALSE;
    BOOL m_bConnectionNotOurs = FALSE;
    BOOL m_bIspNotConnected = FALSE;
    BOOL m_bIspManaged = FALSE;
    BOOL m_bOnline = FALSE;
    BOOL m_bUpdateCheckSucceeded = FALSE;
    BOOL m_bConfigured = FALSE;
    std::vector<HWND> m_stateWindows;
    CStringArray m_runList;
    int m_nState = stateUnknown;
};
