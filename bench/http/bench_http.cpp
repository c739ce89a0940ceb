// The transfer library on loopback. Throughput for objects of 100 KB, 1 MB
// and 10 MB from nginx, beside curl fetching the same objects in the same
// run (median of 5 each, curl's process start included); the ceiling that
// one notification per 50 ms would give; CPU while a transfer waits on a
// server that sends nothing; resident memory after 100 and after 1,000
// sequential requests; latency from a stop window's message to the cancel
// report. Goals: at least the 50 ms pacing's rate, CPU under 1 % while
// waiting, memory flat, cancel under 100 ms.
#include "bench/bench_main.h"
#include "bench/latencies.h"
#include "connection/http/IspWinsockApp.h"
#include "connection/http/netvhttp.h"
#include "connection/settings/netvcmn.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "platform/user/winuser.h"
#include "testing/drive_fixture.h"
#include "testing/http_peers.h"
#include "testing/message_pump.h"
#include "testing/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// One transfer and all that it points to. The request holds the addresses of this struct's own
// strings, and the entry holds the request's, so a Job must stay where it was made; that is why it
// is handed about by unique_ptr and not copied. A final of 0 means that no closing status has come
// yet, which is what the pumping loops test.
struct Job {
    CString url, destination;
    CRequestUrl request;
    std::unique_ptr<CRequestUrlEntry> entry;
    long final = 0;
    Clock::time_point finalAt;
};

// The jobs by entry, so the callback finds its own without touching the request.
std::vector<Job*> g_jobs;
// The callback for every job's status. Begin and progress reports are passed over; any other major
// code counts as the end and is stored with its time. An entry that is not in g_jobs is ignored.
void Record(intptr_t e, intptr_t) {
    auto* entry = reinterpret_cast<CRequestUrlEntry*>(e);
    const long major = entry->m_pStatus->GetMajorCode();
    if (major == NETVORA_XFER_BEGIN || major == NETVORA_XFER_PROGRESS)
        return;
    for (Job* j : g_jobs)
        if (j->entry.get() == entry) {
            j->final = major;
            j->finalAt = Clock::now();
        }
}

// Fills the request with pointers into the Job itself, then lists the Job in g_jobs so that Record
// can find it. The list holds a bare pointer and does not own the Job.
std::unique_ptr<Job> MakeJob(const std::string& url, const std::string& destination) {
    auto j = std::make_unique<Job>();
    j->url = url.c_str();
    j->destination = destination.c_str();
    j->request.m_pURL = &j->url;
    j->request.m_pDestination = &j->destination;
    j->request.m_pCallback = &Record;
    j->entry = std::make_unique<CRequestUrlEntry>(&j->request, nullptr);
    g_jobs.push_back(j.get());
    return j;
}

// Runs the message loop until done returns true or the limit passes. It does not report which
// happened, so callers look at the job's final code afterwards.
void Pump(const std::function<bool()>& done, int limitMs) {
    ov::testing::PumpMessagesUntil(done, limitMs);
}

// Milliseconds from just before the request is made until the pump sees its end, or -1 if the
// request is refused, ends in another code than NETVORA_XFER_END, or has no end within 120
// seconds.
double Fetch(const std::string& url, const std::string& destination) {
    auto j = MakeJob(url, destination);
    const auto t0 = Clock::now();
    if (ispRequestUrl(j->entry.get(), 0) != NETVORA_SUCCESS)
        return -1;
    Pump([&] { return j->final != 0; }, 120000);
    // Taken out before j is freed on return, or Record would later compare entries through a dead
    // pointer.
    g_jobs.erase(std::find(g_jobs.begin(), g_jobs.end(), j.get()));
    return j->final == NETVORA_XFER_END
               ? std::chrono::duration<double, std::milli>(Clock::now() - t0).count()
               : -1;
}

// The clock starts before the process is created and stops after it exits, so its start and exit
// are in the figure. A non-zero exit status gives -1.
double Curl(const std::string& url, const std::string& hostPath) {
    const auto t0 = Clock::now();
    ov::testing::ChildProcess curl("/usr/bin/curl", {"-s", "-o", hostPath, url});
    const int status = curl.Wait();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return status == 0 ? ms : -1;
}

// Takes a copy, so sorting leaves the caller's passes in order. Five values give the third
// smallest; an even count gives the upper of the middle two, and an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// User and system time of all this process's threads together; child processes such as curl are
// not in it.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The second field of statm is the resident size in pages, taken here as 4 KB each: 2,500 pages
// give 10,000 KB. If the file can't be read the result is 0.
long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

} // namespace

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures =
             "The transfer library on loopback: throughput for objects of 100 KB, 1 MB and 10 MB "
             "(median of 5), beside the rate one notification per 50 ms would give; CPU while a "
             "transfer waits on a server that sends nothing; resident memory after 100 and 1,000 "
             "requests; latency from a stop window's message to the cancel report.",
         .peers = "curl fetching the same objects from the same nginx in the same run (its process "
                  "start included).",
         .knobs = {{"OV_BENCH_EVERY_PASS", "prints every pass of the throughput runs, ours beside "
                                           "curl, as well as their median"}},
         .benchmarkFlags = false});
    if (!ov::testing::ProgramThere(ov::testing::kNginxProgram)) {
        std::fprintf(stderr, "bench_http: nginx-light is not installed\n");
        return 1;
    }
    ov::testing::DriveFixture drives;
    ov::testing::TempDir state, originDir;
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
    pl::user::Reset();
    pl::clock::UseVirtual(false);
    dlrSetUseIniFileOnly(TRUE);
    dlrSetFirewallType(0);
    ispInitialize();
    ov::testing::NginxPeer nginx(originDir.path(), "user", "secret");
    if (!nginx.started()) {
        std::fprintf(stderr, "bench_http: nginx did not start\n");
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(nginx.port()) + "/";
    // A fixed seed, so each run serves the same bytes.
    std::mt19937 random(7);
    // The 1,024-byte object is not in the throughput table; the memory test at the end fetches it.
    for (size_t size : {size_t{102400}, size_t{1048576}, size_t{10485760}, size_t{1024}}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::ofstream(nginx.www() + "/o" + std::to_string(size), std::ios::binary) << bytes;
    }
    const std::string dest = "C:\\OV01K7MS\\bench.bin";
    // curl runs as a process of its own and needs a host path, where our side is given a C: path.
    const std::string hostDest = drives.programFolder() + "/curl.bin";
    // One notification of at most 8,196 bytes per 50 ms pump.
    const double pacing = 8196.0 / 0.050;
    std::printf("%-10s %12s %12s %10s %14s\n", "object", "ours MB/s", "curl MB/s", "ours/curl",
                "ours/pacing");
    for (size_t size : {size_t{102400}, size_t{1048576}, size_t{10485760}}) {
        const std::string url = base + "o" + std::to_string(size);
        std::vector<double> ours, curl;
        // The two sides take turns, so a change in the machine's load falls on both.
        for (int i = 0; i < 5; ++i) {
            ours.push_back(Fetch(url, dest));
            curl.push_back(Curl(url, hostDest));
        }
        if (std::getenv("OV_BENCH_EVERY_PASS")) {
            for (size_t i = 0; i < ours.size(); ++i)
                std::printf("  pass %zu: ours %.1f ms, curl %.1f ms\n", i, ours[i], curl[i]);
        }
        // Bytes over seconds, in millions: 1,048,576 bytes at a median of 10 ms give 104.9 MB/s.
        // Against the pacing rate of 163,920 bytes a second that prints as 639.7.
        const double o = double(size) / (Median(ours) / 1000.0) / 1e6;
        const double c = double(size) / (Median(curl) / 1000.0) / 1e6;
        std::printf("%-10zu %12.1f %12.1f %10.2f %14.1f\n", size, o, c, o / c, o * 1e6 / pacing);
    }

    // A server that takes the request and sends nothing.
    ov::testing::LoopbackServer silent([](ov::testing::LoopbackConnection& c) {
        c.ReadRequest();
        c.WaitForClose(20000);
    });
    const std::string silentUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/s";
    {
        auto j = MakeJob(silentUrl, dest);
        ispRequestUrl(j->entry.get(), 0);
        // A condition that is never true makes the pump run its whole limit. These 200 ms keep the
        // cost of starting the request out of the CPU reading.
        Pump([] { return false; }, 200);
        const double cpu0 = CpuSeconds();
        const auto t0 = Clock::now();
        Pump([] { return false; }, 3000);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        // CPU seconds over wall seconds: 0.03 s used in 3 s prints as 1.00 %.
        std::printf("CPU while waiting on a stalled server: %.2f %% of one core\n",
                    100.0 * (CpuSeconds() - cpu0) / wall);
        ispCancel(&j->request);
        g_jobs.clear();
    }

    // Cancel from a stop window's message, while the transfer waits.
    HWND stop = CreateWindow("STATIC", "stop", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    Latencies cancel;
    for (int i = 0; i < 20; ++i) {
        auto j = MakeJob(silentUrl, dest);
        ispRequestUrl(j->entry.get(), 0);
        Pump([] { return false; }, 50);
        // Taken before the timer is set, so each sample also holds the timer's own delay.
        const auto t0 = Clock::now();
        // A timer procedure can't capture, so it reaches the waiting job through g_jobs. Killing
        // the timer first makes it fire once a round.
        SetTimer(stop, 1, 1, [](HWND h, UINT, UINT_PTR id, DWORD) {
            KillTimer(h, id);
            for (Job* job : g_jobs)
                if (!job->final)
                    ispCancel(&job->request);
        });
        Pump([&] { return j->final != 0; }, 5000);
        // Uses the time Record stored, not the time the pump returned, so the loop's wake-up is
        // not counted.
        cancel.us.push_back(std::chrono::duration<double, std::micro>(j->finalAt - t0).count());
        g_jobs.clear();
    }
    std::printf("cancel latency: p50 %.2f ms   p99 %.2f ms\n", cancel.Percentile(0.5) / 1000,
                cancel.Percentile(0.99) / 1000);

    // Memory over sequential requests of a small object.
    const std::string small = base + "o1024";
    long after100 = 0;
    for (int i = 1; i <= 1000; ++i) {
        if (Fetch(small, dest) < 0) {
            std::fprintf(stderr, "bench_http: request %d failed\n", i);
            return 1;
        }
        // The baseline is read after 100 requests, so what the first ones set up once is not taken
        // for growth. A rise of 900 KB by the end would mean about 1 KB for each of the 900
        // requests after it.
        if (i == 100)
            after100 = RssKb();
    }
    const long after1000 = RssKb();
    std::printf("resident memory: %ld KB after 100 requests, %ld KB after 1,000 (%+ld KB); "
                "jobs kept: %zu\n",
                after100, after1000, after1000 - after100, CIspWinsockApp::Get().JobCount());
    DestroyWindow(stop);
    CIspWinsockApp::Destroy();
    return 0;
}
