// An idle program must not spin: the message loop waits for one second of
// real time with a frame window open, and the CPU time it used is reported.
#include "bench/bench_main.h"
#include "platform/afx/win/afxwin.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_IdleLoopForOneSecond(benchmark::State& state) {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::user::Reset();
    pl::clock::UseVirtual(false);
    HWND frame = CreateWindowEx(0, "#32770", "Orvalen 2001", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                640, 480, nullptr, nullptr, nullptr, nullptr);
    pl::user::RunUntilIdle();
    // A caret blinks in the frame, as in an edit field: the only thing that wakes the loop.
    CreateCaret(frame, nullptr, 1, 13);
    ShowCaret(frame);
    for (auto _ : state) {
        double cpu0 = CpuSeconds();
        uint64_t end = pl::clock::NowMs() + 1000;
        MSG m;
        while (pl::clock::NowMs() < end) {
            DWORD left = static_cast<DWORD>(end - pl::clock::NowMs());
            MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        state.counters["cpu_ms_per_idle_second"] = (CpuSeconds() - cpu0) * 1000.0;
    }
    DestroyWindow(frame);
    pl::user::Reset();
}

BENCHMARK(BM_IdleLoopForOneSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The CPU time the message loop uses while it waits one second of real time "
                     "with a frame window open: an idle program must not spin.",
         .peers = "",
         .knobs = {}});
}
