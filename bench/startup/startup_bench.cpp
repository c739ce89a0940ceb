// ov01k7ms from exec to the start screen's first complete paint (the program
// says when, and how long its fades took), the CPU the program uses while
// the start screen waits for the reader (and how often it wakes) over 30
// seconds, and the memory it holds then, headless and on an SDL window. Beside the last, in this
// process: the start screen's wait as the original runs it (asking for messages again and again for
// its second) and as this program runs it (asleep until a message comes); and the CPU of one fade
// step drawing the run-length start picture, beside the same picture in plain 8-bit rows.
#include "bench/bench_main.h"
#include "platform/dll/dll.h"
#include "platform/kernel/clock.h"
#include "platform/res/module_table.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "program/mainmenu/FadeDib.h"
#include "program/mainmenu/MainMenu.h"
#include "testing/program_install.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A program folder and a disc of their own, for every run of the bench, and
// a session folder apart from the user's.
struct Installation : ov::testing::ProgramInstallation {
    Installation() : ov::testing::ProgramInstallation(200) {
        ::mkdir((dir() / "run").c_str(), 0700);
    }
};

const Installation& Install() {
    static Installation i;
    return i;
}

struct Run {
    pid_t pid = -1;
    int err = -1; // the read end of its stderr
};

// sdl: on an SDL window under a private virtual X server (the wrapper's
// child is then the program).
Run Start(bool sdl = false) {
    const Installation& inst = Install();
    std::vector<std::string> env = {sdl ? "OV_SCREEN=sdl" : "OV_SCREEN=headless",
                                    "OV_SCREEN_SIZE=1024x768",
                                    "OV_TRACE=1",
                                    "XDG_CONFIG_HOME=" + inst.ConfigHome(),
                                    "XDG_DATA_HOME=" + inst.DataHome(),
                                    "XDG_RUNTIME_DIR=" + inst.dir() / "run"};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        bool mine = false;
        for (auto& m : env)
            mine |= s.compare(0, m.find('=') + 1, m, 0, m.find('=') + 1) == 0;
        if (!mine)
            envp.push_back(*e);
    }
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int p[2];
    Run r;
    if (::pipe2(p, O_CLOEXEC) != 0)
        return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 2);
    std::string prog = OV_PROGRAM, wrapper = OV_XVFB;
    char* argv[] = {prog.data(), nullptr};
    char* wrapped[] = {wrapper.data(), prog.data(), nullptr};
    if (posix_spawn(&r.pid, sdl ? OV_XVFB : OV_PROGRAM, &fa, nullptr, sdl ? wrapped : argv,
                    envp.data()) != 0)
        r.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(p[1]);
    r.err = p[0];
    return r;
}

// Reads the program's stderr until it says the start screen is up; the
// milliseconds of fades it reports, or -1.
long WaitForStartScreen(const Run& r) {
    std::string text;
    char buf[512];
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < end) {
        pollfd p{r.err, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            continue;
        const ssize_t n = ::read(r.err, buf, sizeof buf);
        if (n <= 0)
            return -1;
        text.append(buf, static_cast<size_t>(n));
        const size_t at = text.find("start screen up, ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return std::atol(text.c_str() + at + 17);
    }
    return -1;
}

void Stop(Run& r) {
    if (r.pid > 0) {
        ::kill(r.pid, SIGTERM);
        int status = 0;
        ::waitpid(r.pid, &status, 0);
    }
    if (r.err >= 0)
        ::close(r.err);
}

// The CPU time of a process, in nanoseconds (the scheduler's own count,
// finer than the clock ticks of /proc/PID/stat).
double ProcessCpuSeconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/schedstat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f)
        return 0;
    unsigned long long ns = 0;
    const bool got = std::fscanf(f, "%llu", &ns) == 1;
    std::fclose(f);
    return got ? static_cast<double>(ns) / 1e9 : 0;
}

// The wake-ups of every thread of a process.
long long Wakeups(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    long long n = 0;
    if (DIR* d = ::opendir(path)) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            const std::string status = std::string(path) + "/" + e->d_name + "/status";
            if (FILE* f = std::fopen(status.c_str(), "r")) {
                char line[256];
                while (std::fgets(line, sizeof line, f))
                    if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0)
                        n += std::atoll(line + 24);
                std::fclose(f);
            }
        }
        ::closedir(d);
    }
    return n;
}

// The program's process at or below pid (the wrapper runs it as a child).
pid_t ProgramOf(pid_t pid) {
    auto parentOf = [](pid_t p) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(p));
        FILE* f = std::fopen(path, "r");
        if (!f)
            return -1;
        char buf[512] = {};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        const char* close = std::strrchr(buf, ')');
        int ppid = -1;
        if (n > 0 && close)
            std::sscanf(close + 1, " %*c %d", &ppid);
        return ppid;
    };
    auto isProgram = [](pid_t p) {
        char path[64], exe[4096] = {};
        std::snprintf(path, sizeof path, "/proc/%d/exe", static_cast<int>(p));
        const ssize_t n = ::readlink(path, exe, sizeof exe - 1);
        return n > 0 && std::strcmp(exe, OV_PROGRAM) == 0;
    };
    if (isProgram(pid))
        return pid;
    DIR* d = ::opendir("/proc");
    pid_t found = -1;
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        const pid_t p = static_cast<pid_t>(std::atoi(e->d_name));
        if (p <= 0 || !isProgram(p))
            continue;
        for (pid_t a = parentOf(p); a > 1; a = parentOf(a))
            if (a == pid) {
                found = p;
                break;
            }
        if (found > 0)
            break;
    }
    if (d)
        ::closedir(d);
    return found;
}

// A field of /proc/PID/status or smaps_rollup in KiB ("VmRSS:"), or -1.
double KiB(pid_t pid, const char* file, const char* field) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/%s", static_cast<int>(pid), file);
    FILE* f = std::fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    double kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kib = std::atof(line + std::strlen(field));
    std::fclose(f);
    return kib;
}

// The program's proportional share of its mappings in KiB, by what they
// hold: the heap and other private memory, its own executable, the shared
// libraries and files, and memory shared with the display server.
struct PssParts {
    double heap = 0, program = 0, libraries = 0, shared = 0;
};
PssParts PssByKind(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/smaps", static_cast<int>(pid));
    PssParts parts;
    FILE* f = std::fopen(path, "r");
    if (!f)
        return parts;
    char line[4096];
    double* into = nullptr;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {}, name[4096] = {};
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %4095[^\n]", &from, &to, perms, name) >= 3) {
            const std::string n = name;
            if (n.rfind("/SYSV", 0) == 0 || perms[3] == 's')
                into = &parts.shared;
            else if (n == OV_PROGRAM)
                into = &parts.program;
            else if (!n.empty() && n[0] == '/')
                into = &parts.libraries;
            else
                into = &parts.heap;
        } else if (into && std::strncmp(line, "Pss:", 4) == 0) {
            *into += std::atof(line + 4);
        }
    }
    std::fclose(f);
    return parts;
}

// The program's memory once the start screen waits: resident (and its peak),
// and its proportional share of what it shares with other processes.
void BM_StartScreenMemory(benchmark::State& state) {
    const bool sdl = state.range(0) != 0;
    if (sdl && ::access(OV_XVFB, X_OK) != 0) {
        state.SkipWithError("no virtual X server");
        return;
    }
    Install();
    for (auto _ : state) {
        Run r = Start(sdl);
        if (WaitForStartScreen(r) < 0) {
            Stop(r);
            state.SkipWithError("the start screen did not come up");
            return;
        }
        ::usleep(500 * 1000);
        const pid_t program = ProgramOf(r.pid);
        const double rss = KiB(program, "status", "VmRSS:"),
                     peak = KiB(program, "status", "VmHWM:"),
                     pss = KiB(program, "smaps_rollup", "Pss:");
        const PssParts parts = PssByKind(program);
        if (program > 0 && program != r.pid)
            ::kill(program, SIGTERM);
        Stop(r);
        if (rss < 0) {
            state.SkipWithError("the program's memory could not be read");
            return;
        }
        state.counters["rss_mib"] = rss / 1024;
        state.counters["peak_rss_mib"] = peak / 1024;
        state.counters["pss_mib"] = pss / 1024;
        state.counters["pss_heap_mib"] = parts.heap / 1024;
        state.counters["pss_program_mib"] = parts.program / 1024;
        state.counters["pss_libraries_mib"] = parts.libraries / 1024;
        state.counters["pss_shared_mib"] = parts.shared / 1024;
    }
}

void BM_ExecToStartScreen(benchmark::State& state) {
    Install();
    double total = 0, fades = 0, cpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Run r = Start();
        const long fadeMs = WaitForStartScreen(r);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        cpu += ProcessCpuSeconds(r.pid);
        Stop(r);
        if (fadeMs < 0) {
            state.SkipWithError("the start screen did not come up");
            return;
        }
        total += ms;
        fades += static_cast<double>(fadeMs);
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["to_start_screen_ms"] = total / n;
    state.counters["fades_ms"] = fades / n;
    state.counters["fade_excluded_ms"] = (total - fades) / n;
    // The program's own CPU from exec until it says the start screen is up.
    state.counters["cpu_to_start_screen_ms"] = 1000 * cpu / n;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The start picture as the art build makes it (8-bit, run-length coded), and
// the same picture uncompressed: the same palette indices in plain rows.
struct StartPictures {
    std::vector<BYTE> rle, plain;
    int width = 0, height = 0;
};

// Decodes the runs by drawing them with colour i = (i, 0, 0) and reading the
// red channel back; the picture covers itself, so no pixel is left unread.
bool PlainCopy(CWnd& window, StartPictures& p) {
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(p.rle.data());
    const size_t head = h->biSize + 256 * sizeof(RGBQUAD);
    std::vector<BYTE> probe = p.rle;
    auto* table = reinterpret_cast<RGBQUAD*>(probe.data() + h->biSize);
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{0, 0, static_cast<BYTE>(i), 0};
    CClientDC dc(&window);
    if (!::StretchDIBits(dc.GetSafeHdc(), 0, 0, p.width, p.height, 0, 0, p.width, p.height,
                         probe.data() + head, reinterpret_cast<const BITMAPINFO*>(probe.data()),
                         DIB_RGB_COLORS, SRCCOPY))
        return false;
    const size_t stride = (static_cast<size_t>(p.width) + 3) & ~size_t(3);
    p.plain.assign(p.rle.begin(), p.rle.begin() + static_cast<ptrdiff_t>(head));
    p.plain.resize(head + stride * static_cast<size_t>(p.height), 0);
    auto* ph = reinterpret_cast<BITMAPINFOHEADER*>(p.plain.data());
    ph->biCompression = BI_RGB;
    ph->biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(p.height));
    const pl::Surface& screen = pl::GetScreen().Desktop();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.plain[head + static_cast<size_t>(p.height - 1 - y) * stride + x] =
                static_cast<BYTE>(screen.Pixel(x, y) >> 16);
    return true;
}

bool LoadStartPictures(StartPictures& p) {
    HINSTANCE lib = pl::dll::LoadLibraryFromHostPath(OV_START_LIBRARY);
    if (!lib)
        return false;
    const auto bytes = pl::res::ResourceBytes(lib, MAKEINTRESOURCE(8048), RT_BITMAP);
    p.rle.assign(bytes.begin(), bytes.end());
    FreeLibrary(lib);
    if (p.rle.size() < sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD))
        return false;
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(p.rle.data());
    p.width = h->biWidth;
    p.height = h->biHeight;
    return h->biCompression == BI_RLE8 && h->biBitCount == 8 && h->biClrUsed == 256 && p.height > 0;
}

// One step of the start screen's fade at 1024x768, as the fade draws it (the
// step's colours into the table, the picture drawn at its place, the screen
// flushed): the start picture prepared for its fade as the start screen
// prepares it, beside the same picture as plain 8-bit rows made here, the
// copy the fast 8-bit path was made for; and for reference the picture's runs
// drawn directly, and decoded whole first (SetDIBitsToDevice) as every step
// was drawn before. The four are interleaved step by step; CPU time of this
// thread.
void BM_FadeStep(benchmark::State& state) {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::user::Reset();
    StartPictures pics;
    {
        CWnd window;
        if (!LoadStartPictures(pics) ||
            !window.CreateEx(0, AfxRegisterWndClass(0), "fade", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 1024, 768), nullptr, 0) ||
            !PlainCopy(window, pics)) {
            state.SkipWithError("no start picture in " OV_START_LIBRARY);
            pl::user::Reset();
            return;
        }
        // The pictures own their blocks.
        auto block = [](const std::vector<BYTE>& v) {
            BYTE* b = new BYTE[v.size()];
            std::memcpy(b, v.data(), v.size());
            return b;
        };
        CFadeDib fade, plain, runs;
        if (!fade.AttachPackedDib(block(pics.rle), pics.rle.size()) ||
            !plain.AttachPackedDib(block(pics.plain), pics.plain.size()) ||
            !runs.AttachPackedDib(block(pics.rle), pics.rle.size())) {
            state.SkipWithError("the start picture is not a packed DIB");
            pl::user::Reset();
            return;
        }
        CClientDC dc(&window);
        fade.PrepareForFade(&dc);
        const RGBQUAD* own = reinterpret_cast<const RGBQUAD*>(
            pics.rle.data() + reinterpret_cast<const BITMAPINFOHEADER*>(pics.rle.data())->biSize);
        // All show the same picture, or the figures compare nothing.
        const pl::Surface& screen = pl::GetScreen().Desktop();
        std::memcpy(fade.GetColorTable(), own, 256 * sizeof(RGBQUAD));
        runs.Draw(&dc, 0, 0, DIB_RGB_COLORS);
        const pl::Surface shown = screen;
        plain.Draw(&dc, 0, 0, DIB_RGB_COLORS);
        bool same = shown.SamePixels(screen);
        fade.Draw(&dc, 0, 0, DIB_RGB_COLORS);
        same = same && shown.SamePixels(screen);
        if (!same) {
            state.SkipWithError("the pictures differ");
            pl::user::Reset();
            return;
        }
        double fadeMs = 0, plainMs = 0, runsMs = 0, wholeMs = 0;
        long long steps = 0;
        auto timed = [](double& sum, auto draw) {
            const double t = ThreadCpuMs();
            draw();
            GdiFlush();
            sum += ThreadCpuMs() - t;
        };
        for (auto _ : state) {
            RGBQUAD colours[256] = {};
            for (int i = 0; i < 256; ++i)
                colours[i] = i < CFadeDib::kAnimated ? RGBQUAD{2, 2, 2, 0} : own[i];
            CFadeDib::FadeSteps(
                0, CFadeDib::kAnimated, 15, FALSE, colours, own, [&](const RGBQUAD* c) {
                    for (CFadeDib* pic : {&fade, &plain, &runs}) {
                        double& sum = pic == &fade ? fadeMs : pic == &plain ? plainMs : runsMs;
                        timed(sum, [&] {
                            std::memcpy(pic->GetColorTable(), c, 256 * sizeof(RGBQUAD));
                            pic->Draw(&dc, 0, 0, DIB_RGB_COLORS);
                        });
                    }
                    timed(wholeMs, [&] {
                        ::SetDIBitsToDevice(dc.GetSafeHdc(), 0, 0, static_cast<DWORD>(pics.width),
                                            static_cast<DWORD>(pics.height), 0, 0, 0,
                                            static_cast<UINT>(pics.height), runs.GetBits(),
                                            runs.GetBitmapInfo(), DIB_RGB_COLORS);
                    });
                    ++steps;
                });
        }
        const double n = static_cast<double>(std::max(1LL, steps));
        state.counters["fade_step_ms"] = fadeMs / n;
        state.counters["plain8_step_ms"] = plainMs / n;
        state.counters["fade_over_plain8"] = fadeMs / std::max(plainMs, 1e-9);
        state.counters["runs_direct_step_ms"] = runsMs / n;
        state.counters["decoded_whole_step_ms"] = wholeMs / n;
        window.DestroyWindow();
    }
    pl::user::Reset();
}

void BM_IdleCpuWhileTheStartScreenWaits(benchmark::State& state) {
    Install();
    for (auto _ : state) {
        Run r = Start();
        if (WaitForStartScreen(r) < 0) {
            Stop(r);
            state.SkipWithError("the start screen did not come up");
            return;
        }
        // Let the start screen settle, then watch it for 30 seconds.
        ::usleep(500 * 1000);
        const double cpu0 = ProcessCpuSeconds(r.pid);
        const long long woken0 = Wakeups(r.pid);
        const auto t0 = Clock::now();
        ::usleep(30 * 1000 * 1000);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = ProcessCpuSeconds(r.pid) - cpu0;
        const long long woken = Wakeups(r.pid) - woken0;
        Stop(r);
        state.counters["idle_cpu_percent"] = 100.0 * cpu / wall;
        state.counters["wakeups_per_second"] = static_cast<double>(woken) / wall;
    }
}

double SelfCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The one-second slice of the start screen's wait, with no message coming:
// as the original asks (PeekMessage without end) and as this program waits.
void BM_StartScreenWaitSlice(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::user::Reset();
    pl::clock::UseVirtual(false);
    for (auto _ : state) {
        const double cpu0 = SelfCpuSeconds();
        if (busy) {
            const DWORD end = GetTickCount() + 1000;
            MSG m;
            while (static_cast<int>(end - GetTickCount()) > 0)
                while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessage(&m);
        } else {
            PumpMessagesFor(1000);
        }
        state.counters["cpu_percent"] = 100.0 * (SelfCpuSeconds() - cpu0);
    }
    pl::user::Reset();
}

BENCHMARK(BM_ExecToStartScreen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpuWhileTheStartScreenWaits)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartScreenMemory)
    ->ArgName("sdl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartScreenWaitSlice)
    ->ArgName("busy_poll")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures =
             "The program from exec to its start screen's first complete paint (and how long its "
             "fades took), its CPU and wake-ups while the start screen waits over 30 seconds, and "
             "the memory it holds then, headless and on an SDL window under Xvfb; and the CPU "
             "of one step of the start screen's fade at 1024x768 (BM_FadeStep).",
         .peers = "In this process, the start screen's wait as a busy poll runs it beside the wait "
                  "asleep until a message comes; the fade step on the run-length start picture "
                  "beside the same picture in plain 8-bit rows, and beside decoding it whole.",
         .knobs = {}});
}
