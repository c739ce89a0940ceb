// The stage's engine loop on the real clock, on a headless desktop:
//   - cadence: engine calls in 10 s of a running simulation, the drift of the
//     ticks from 50 ms, and the steps passed to the engine against the wall;
//   - paint: the time of one repaint (UpdateAction with its paint) per tick,
//     p50 and p99 on the wall clock and in the thread's processor time (what
//     the machine's load cannot stretch), with 10 and 50 moving bitmap actors, and the bytes copied
//     from the back buffer beside copying the whole frame each tick;
//   - idle: the program's processor time while a simulation is stopped.
#include <sys/resource.h>
#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/bench_main.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "simulation/velzim/elements/ZimPlayer.h"
#include "simulation/velzim/embed/EmbeddedSimulation.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/stage/ZimStdButton.h"
#include "testing/drive_fixture.h"
#include "testing/idle_objects.h"

using Clock = std::chrono::steady_clock;

extern "C" {
int bench_actor_count = 10;
}

namespace {

struct Run {
    std::vector<Clock::time_point> calls;
    std::vector<double> steps;
    std::vector<double> paintMs;
    std::vector<double>
        paintCpuMs; // the thread's processor time, which another process cannot stretch
    double bytesCopied = 0;
    bool measurePaint = false;
};
Run* g_run = nullptr;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

extern "C" void bench_engine_step(ZimStage* stage, double seconds,
                                  const std::vector<ZimActor*>& actors) {
    if (!g_run)
        return;
    g_run->calls.push_back(Clock::now());
    (void)actors;
    g_run->steps.push_back(seconds);
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    stage->UpdateAction();
    if (g_run->measurePaint) {
        g_run->paintMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        g_run->paintCpuMs.push_back(ThreadCpuMs() - c0);
    }
}

namespace {

struct Desk {
    ov::testing::DriveFixture drives;
    CWnd host;
    ZimStage* stage = nullptr;
    explicit Desk(int actors) {
        bench_actor_count = actors;
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        std::filesystem::create_directories(drives.discRoot() + "/SIMS");
        std::filesystem::copy_file(BENCH_MODULE, drives.discRoot() + "/SIMS/si000900.dll");
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE,
                      CRect(0, 0, 640, 480), nullptr, 0);
        CRect r(0, 0, 200, 150);
        stage = CreateEmbeddedSimulation("D:\\SIMS", "si000900.dll", "", &host, &r, FALSE);
    }
    ~Desk() {
        DestroyEmbeddedSimulation(stage);
        host.DestroyWindow();
        ov::testing::FreeIdleObjects();
        pl::user::Reset();
    }
    // Pumps the program's messages for ms of real time.
    static void Pump(UINT ms) {
        const UINT_PTR id = ::SetTimer(nullptr, 0, ms, nullptr);
        MSG msg;
        while (::GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == id)
                break;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        ::KillTimer(nullptr, id);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Cadence(benchmark::State& st) {
    for (auto _ : st) {
        Desk desk(10);
        Run run;
        g_run = &run;
        desk.stage->SetActionState(1);
        const auto t0 = Clock::now();
        Desk::Pump(10000);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        g_run = nullptr;
        const size_t n = run.calls.size();
        if (n < 2) {
            st.SkipWithError("the engine did not run");
            return;
        }
        const double span =
            std::chrono::duration<double, std::milli>(run.calls.back() - run.calls.front()).count();
        double stepSum = 0;
        for (size_t i = 1; i < n; ++i)
            stepSum += run.steps[i];
        st.counters["ticks"] = static_cast<double>(n);
        st.counters["ticks_expected"] = wall * 1000 / 50;
        st.counters["drift_pct"] = 100 * std::abs(span - 50.0 * static_cast<double>(n - 1)) /
                                   (50.0 * static_cast<double>(n - 1));
        st.counters["step_vs_wall_pct"] = 100 * std::abs(stepSum * 1000 - span) / span;
    }
}

void Paint(benchmark::State& st) {
    const int actors = static_cast<int>(st.range(0));
    for (auto _ : st) {
        Desk desk(actors);
        Run run;
        run.measurePaint = true;
        g_run = &run;
        desk.stage->SetActionState(1);
        const double before = desk.stage->GetBytesCopied();
        Desk::Pump(10000); // 200 ticks, so that the 99th percentile is not the slowest alone
        run.bytesCopied = desk.stage->GetBytesCopied() - before;
        g_run = nullptr;
        CRect client;
        desk.stage->GetClientRect(&client);
        const double frame = 4.0 * client.Width() * client.Height();
        const double ticks = static_cast<double>(run.paintMs.size());
        st.counters["paint_p50_ms"] = Percentile(run.paintMs, 0.5);
        st.counters["paint_p99_ms"] = Percentile(run.paintMs, 0.99);
        st.counters["paint_cpu_p50_ms"] = Percentile(run.paintCpuMs, 0.5);
        st.counters["paint_cpu_p99_ms"] = Percentile(run.paintCpuMs, 0.99);
        // Each tick's paint, beside copying the whole stage every tick.
        st.counters["bytes_per_tick"] = ticks ? run.bytesCopied / ticks : 0;
        st.counters["full_frame_bytes"] = frame;
    }
}

void IdleWhileStopped(benchmark::State& st) {
    for (auto _ : st) {
        Desk desk(50);
        desk.stage->SetActionState(0);
        Desk::Pump(200);
        rusage a{}, b{};
        getrusage(RUSAGE_SELF, &a);
        const auto t0 = Clock::now();
        Desk::Pump(3000);
        getrusage(RUSAGE_SELF, &b);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        const double cpu =
            secs(b.ru_utime) - secs(a.ru_utime) + secs(b.ru_stime) - secs(a.ru_stime);
        st.counters["idle_cpu_pct"] = 100 * cpu / wall;
    }
}

} // namespace

BENCHMARK(Cadence)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Paint)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(IdleWhileStopped)->Iterations(1)->Unit(benchmark::kSecond);
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The stage's engine loop on the real clock: tick cadence and drift over 10 s, "
                     "the step the engine gets against the wall, one repaint per tick (p50 and "
                     "p99, wall clock and thread time) with 10 and 50 moving actors, and the "
                     "processor time while a simulation is stopped.",
         .peers = "Copying the whole frame each tick, beside the bytes our repaint copies from the "
                  "back buffer.",
         .knobs = {}});
}
