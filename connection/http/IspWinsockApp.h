#pragma once
// The transfer library's own state: the entries waiting to start, the jobs
// started, and how many of them still run. Jobs are released once their
// final report has been made and none of their handlers runs any more.
#include "connection/http/Http.h"

#include <deque>
#include <list>
#include <memory>
#include <set>

class CIspReaper;

class CIspWinsockApp : public IHttpJobHost {
public:
    CIspWinsockApp();
    ~CIspWinsockApp() override;

    // Starts Windows Sockets; FALSE (last error 16485) when they do not start.
    BOOL InitInstance();
    // Drops the waiting entries and deletes every job.
    int ExitInstance();

    int RequestUrl(CRequestUrlEntry* entry);
    int Cancel(CRequestUrl* request);
    int IsHostAvailable(LPCSTR host, int port);

    int ActiveCount() const { return m_nActive; }
    size_t JobCount() const { return m_jobs.size(); }
    size_t PendingCount() const { return m_pending.size(); }

    void JobEnded(CHttp* job) override;
    void JobIdle(CHttp* job) override;
    // Deletes the jobs that have ended and are idle.
    void Reap();

    // The library's one application object (made on first use).
    static CIspWinsockApp& Get();
    static void Destroy();

private:
    void StartJobs();
    // Deletes an ended job and tells the entry's owner.
    static void Finish(CHttp* job);
    static int CheckDestination(const CString& path);

    std::deque<CRequestUrlEntry*> m_pending;
    std::list<CHttp*> m_jobs;
    std::set<CHttp*> m_idle;
    int m_nActive = 0;
    BOOL m_bStarted = FALSE;
    std::unique_ptr<CIspReaper> m_pReaper;
};
