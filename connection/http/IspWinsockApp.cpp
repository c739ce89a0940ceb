/*
 * Queues URL transfers, runs each as a CHttp job and deletes it when it is finished with. The isp
 * functions forward to one application object, whose RequestUrl checks the destination and queues
 * the entry for StartJobs to turn into a job. A job reports back twice: JobEnded lowers the active
 * count, and JobIdle marks it and has the reaper post itself a message. That message runs Reap,
 * which deletes the job through Finish and only then tells the entry's owner.
 */
#include "connection/http/IspWinsockApp.h"

#include "connection/http/TestConnection.h"
#include "connection/http/netvhttp.h"
#include "connection/settings/netvcmn.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_file.h"
#include "platform/fs/fileapi.h"
#include "platform/net/winsock.h"

#include <algorithm>

namespace {
constexpr UINT kReapMessage = WM_USER + 1;
// The host test waits as long as a transfer's connect may.
UINT HostTestTimeout() {
    return CHttp::TimeoutSetting("ConnectTimeout", CHttp::kDefaultConnectTimeoutMs);
}
CIspWinsockApp* g_app = nullptr;
} // namespace

// Deletes ended jobs from a message of its own, never inside a job's handler.
class CIspReaper : public CWnd {
public:
    explicit CIspReaper(CIspWinsockApp* app) : m_pApp(app) {
        CreateEx(0, AfxRegisterWndClass(0), "Transfer jobs", 0, 0, 0, 0, 0, nullptr, nullptr);
    }
    ~CIspReaper() override { DestroyWindow(); }
    void ReapLater() {
        // One message serves any number of jobs that go idle before it arrives, since Reap looks
        // at the whole list.
        if (!m_bPosted && m_hWnd) {
            m_bPosted = TRUE;
            PostMessage(kReapMessage);
        }
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kReapMessage) {
            // Cleared before Reap, so a job that goes idle while Reap runs can post a new message.
            m_bPosted = FALSE;
            m_pApp->Reap();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CIspWinsockApp* m_pApp;
    BOOL m_bPosted = FALSE;
};

CIspWinsockApp::CIspWinsockApp() = default;

CIspWinsockApp::~CIspWinsockApp() {
    ExitInstance();
}

CIspWinsockApp& CIspWinsockApp::Get() {
    if (!g_app) {
        g_app = new CIspWinsockApp;
        g_app->InitInstance();
    }
    return *g_app;
}

void CIspWinsockApp::Destroy() {
    delete g_app;
    g_app = nullptr;
}

BOOL CIspWinsockApp::InitInstance() {
    if (m_bStarted)
        return TRUE;
    WSADATA data;
    // Asks for Windows Sockets 1.1, the interface that offers the WSAIsBlocking test StartJobs
    // depends on.
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) {
        SetLastError(NETVORA_WINSOCK_FAILED);
        return FALSE;
    }
    m_bStarted = TRUE;
    m_pReaper = std::make_unique<CIspReaper>(this);
    return TRUE;
}

int CIspWinsockApp::ExitInstance() {
    if (!m_bStarted)
        return 0;
    logNetvora("CIspWinsockApp::ExitInstance()\n");
    // Entries that never started are dropped without a call to their m_pfnFinished.
    m_pending.clear();
    std::list<CHttp*> jobs;
    // m_jobs is empty before the first delete, so a Reap reached from inside one finds nothing to
    // delete a second time.
    jobs.swap(m_jobs);
    for (CHttp* job : jobs)
        delete job;
    // Cleared after the deletes, so marks set during them go too.
    m_idle.clear();
    m_nActive = 0;
    m_pReaper.reset();
    // Comes after the jobs, because they own their connections and those still need Windows
    // Sockets to close.
    WSACleanup();
    m_bStarted = FALSE;
    return 0;
}

int CIspWinsockApp::CheckDestination(const CString& path) {
    if (path.IsEmpty())
        return NETVORA_DESTINATION_ERROR;
    CFile file;
    CFileException error;
    // Opening with no sharing succeeds only when nobody else has the file open, so a file in use
    // is refused before the transfer starts.
    if (file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary, &error)) {
        file.Close();
        return NETVORA_SUCCESS;
    }
    // A file that is not there yet is fine; its folder must be there.
    if (error.m_cause == CFileException::fileNotFound) {
        int cut = path.ReverseFind('\\');
        if (cut < 0)
            cut = path.ReverseFind('/');
        // No separator, or only one at the start, leaves no folder name to test. For "C:\dl\a.zip"
        // cut is 5 and the folder tested is "C:\dl".
        if (cut <= 0)
            return NETVORA_SUCCESS;
        const DWORD attrs = GetFileAttributes(path.Left(cut));
        return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)
                   ? NETVORA_SUCCESS
                   : NETVORA_DESTINATION_ERROR;
    }
    return NETVORA_DESTINATION_ERROR;
}

// The answer covers only the checks made here; how the transfer goes is reported later through the
// entry. The queue holds the caller's pointer, so the entry must stay alive while it waits and
// while its job runs.
int CIspWinsockApp::RequestUrl(CRequestUrlEntry* entry) {
    if (!entry || !entry->m_pRequest || !entry->m_pRequest->m_pDestination ||
        !entry->m_pRequest->m_pURL)
        return NETVORA_DESTINATION_ERROR;
    const int answer = CheckDestination(*entry->m_pRequest->m_pDestination);
    if (answer == NETVORA_SUCCESS) {
        m_pending.push_back(entry);
        StartJobs();
    }
    return answer;
}

void CIspWinsockApp::StartJobs() {
    // While a blocking socket call is in progress, Windows Sockets 1.1 refuses other calls, so
    // entries stay queued until the next RequestUrl or IsHostAvailable comes here.
    while (!WSAIsBlocking() && !m_pending.empty()) {
        CRequestUrlEntry* entry = m_pending.front();
        m_pending.pop_front();
        // Counted before the job is made, so that a JobEnded from within the constructor has
        // something to take off; a constructor that throws has it taken back below.
        ++m_nActive;
        CHttp* job = nullptr;
        try {
            job = new CHttp(entry, this);
        } catch (CException* e) {
            e->Delete();
            --m_nActive;
            continue;
        }
        m_jobs.push_back(job);
        logNetvora("...Initiating request: '%s' to '%s'.\n",
                   static_cast<LPCSTR>(*entry->m_pRequest->m_pURL),
                   static_cast<LPCSTR>(*entry->m_pRequest->m_pDestination));
    }
}

// Succeeds even when no running job matches. Jobs already done are passed over, so they get no
// second ending.
int CIspWinsockApp::Cancel(CRequestUrl* request) {
    Reap();
    if (!request)
        return NETVORA_SUCCESS;
    auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [request](CHttp* job) {
        return job->GetRequest() == request && !job->IsDone();
    });
    if (it != m_jobs.end()) {
        CHttp* job = *it;
        job->Cancel();
        // A job whose handler is further down the stack goes once it has returned.
        if (!job->IsBusy()) {
            // Out of both lists before Finish, because the owner called from there may come back
            // into this object.
            m_jobs.erase(it);
            m_idle.erase(job);
            Finish(job);
        }
    }
    Reap();
    return NETVORA_SUCCESS;
}

int CIspWinsockApp::IsHostAvailable(LPCSTR host, int port) {
    // A running transfer is taken as proof of a connection, and host is not looked at.
    if (m_nActive != 0)
        return NETVORA_CONNECTED;
    if (!host || !*host)
        return NETVORA_HOSTNAME_REQUIRED;
    BOOL ok = FALSE;
    DWORD err = 0;
    {
        CTestConnection test;
        ok = test.IsHostAvailable(host, static_cast<UINT>(port), HostTestTimeout());
        // Read inside the block, before the destructor of test can change the last error.
        err = GetLastError();
    }
    const unsigned short shownPort = static_cast<unsigned short>(port);
    if (ok)
        logNetvora("ispIsHostAvailable('%s',%d) reporting TRUE.\n", host, shownPort);
    else
        logNetvora("Reporting IsHostAvailable test error,\nHost %s on port %d failed test with "
                   "code %d.",
                   host, shownPort, static_cast<int>(err));
    // Requests made while the test was blocking were only queued, so they are started now.
    StartJobs();
    return ok ? NETVORA_CONNECTED : NETVORA_NOT_CONNECTED;
}

void CIspWinsockApp::Finish(CHttp* job) {
    // Read before the delete, since the job cannot be asked afterwards. A job that is not done
    // gives no entry, and then nobody is told.
    CRequestUrlEntry* entry = job->IsDone() ? job->GetEntry() : nullptr;
    delete job;
    // Nothing of the transfer runs any more: its owner may let the entry go.
    if (entry && entry->m_pfnFinished)
        entry->m_pfnFinished(entry);
}

// The count falls when a transfer ends, not when its job is deleted, so it can be lower than the
// number of jobs held.
void CIspWinsockApp::JobEnded(CHttp*) {
    if (m_nActive > 0)
        --m_nActive;
}

void CIspWinsockApp::JobIdle(CHttp* job) {
    m_idle.insert(job);
    if (m_pReaper)
        m_pReaper->ReapLater();
}

void CIspWinsockApp::Reap() {
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        CHttp* job = *it;
        // The idle mark alone is not enough: a handler of the job may be running again since it
        // was set.
        if (m_idle.count(job) && job->IsDone() && !job->IsBusy()) {
            // erase yields the next position before the job is deleted, and a list keeps that
            // position valid when the owner's callback adds new jobs.
            it = m_jobs.erase(it);
            m_idle.erase(job);
            Finish(job);
        } else {
            ++it;
        }
    }
}

int ispInitialize() {
    logNetvora("ispInitialize() called...\n");
    CIspWinsockApp::Get();
    return NETVORA_SUCCESS;
}

int ispRequestUrl(CRequestUrlEntry* entry, int) {
    logNetvora("ispRequestUrl() called.\n");
    return CIspWinsockApp::Get().RequestUrl(entry);
}

int ispCancel(CRequestUrl* request) {
    logNetvora("ispCancel() called...\n");
    return CIspWinsockApp::Get().Cancel(request);
}

int ispIsHostAvailable(LPCSTR host, int port) {
    logNetvora("ispIsHostAvailable() called...\n");
    return CIspWinsockApp::Get().IsHostAvailable(host, port);
}
