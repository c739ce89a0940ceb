#pragma once
// Update Now: one pass that fetches the update list, downloads what the
// reader lacks (article updates, Month In Brief texts and pictures, the flag
// increment files after the last one applied, "Spotlight On" articles),
// applies each flag increment file as it arrives, records the update when
// every listed file arrived, tells the What's Online windows to reload and
// removes superseded downloads. Everything it has to say it shows itself.
#include "online/update/UpdateList.h"
#include "platform/afx/win/afxwin.h"

#include <vector>

class CCloud;
class ICloudHost;
class IOnlineStopWindow;
class CUpdateNoticeDlg;
class CUpdateProcessStatus;
class CXDatabase;

// What the What's Online hub calls when Update Now is pressed.
class IUpdateNow {
public:
    virtual ~IUpdateNow() = default;
    // Runs one whole update. pHub is the hub window: its panes (children 9
    // to 13) are told to reload and it is told of the new date; NULL when
    // there is no hub. *pbNotice (may be NULL): show the update notice
    // first; cleared whatever the outcome.
    virtual void RunUpdate(CWnd* pHub, BOOL* pbNotice) = 0;
};

class CUpdateProcess : public IUpdateNow {
public:
    // The hub's child windows that reload after an update.
    enum {
        paneArticleUpdates = 9,
        paneMonthInBrief = 10,
        paneWebSites = 11,
        paneOldenDays = 12,
        paneSpecialReports = 13
    };

    // How the last run ended, for the hub and for tests.
    struct Outcome {
        BOOL checked = FALSE;   // the update list arrived
        BOOL complete = FALSE;  // every listed file arrived and was applied
        BOOL cancelled = FALSE; // stopped, refused or ended by an error
        BOOL flagDataChanged = FALSE;
        BOOL articleUpdatesDownloaded = FALSE;
        BOOL monthInBriefDownloaded = FALSE;
        std::vector<CString> notArrived; // descriptions, in the order tried
    };

    // Neither is owned. The database is the main database's (NULL: the
    // data services' one at the time of the run).
    CUpdateProcess(CCloud& cloud, ICloudHost* pHost, CXDatabase* pDatabase = nullptr);
    ~CUpdateProcess() override = default;
    CUpdateProcess(const CUpdateProcess&) = delete;
    CUpdateProcess& operator=(const CUpdateProcess&) = delete;

    void RunUpdate(CWnd* pHub, BOOL* pbNotice) override;
    const Outcome& GetOutcome() const { return m_outcome; }

    // The update notice, run modally: IDOK (Update Now) or IDCANCEL.
    virtual INT_PTR RunNotice(CUpdateNoticeDlg& dlg);

private:
    class CRun;
    CCloud& m_cloud;
    ICloudHost* m_pHost;
    CXDatabase* m_pDatabase;
    Outcome m_outcome;
};

// The loading message of a hub pane by its child id (9 to 13), 0 for others.
UINT OVPaneLoadMessage(int nPaneId);

// Deletes the superseded revisions of the downloads ("mb*.*", "up*.*",
// "kx???9??.*", each name's group its first eight characters) and, with
// bFlagFiles, every flag increment file. Failures are passed over.
void CleanDownloadFolder(const CString& strFolder, BOOL bFlagFiles);
