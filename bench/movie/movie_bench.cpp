// A 640x480 movie (H.264 and AAC, as the disc's videos are made) played by
// the movie toolbox in a window of the headless desktop, on the real clock,
// with its sound on SDL's audio device (the dummy driver, so that no sound
// card is needed), beside ffplay playing the same file on SDL's dummy video
// and audio drivers, in the same run:
//   - CPU time per second of playback, ours and ffplay's, over ten seconds;
//   - time from opening the file to its first picture on the desktop;
//   - how far the movie's position and the sound the device has taken drift
//     apart over sixty seconds, and how far the program's clock does.
// The movie is made by the ffmpeg tool at the start; without it, or without
// ffplay, the figures that need them are skipped.
#include "bench/bench_main.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/movie/movies.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/winuser.h"
#include "testing/drive_fixture.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480, kBar = 16;
constexpr uint32_t kCpuSeconds = 10, kDriftSeconds = 60;

ov::testing::DriveFixture* g_drive = nullptr;
std::string g_hostMovie;
bool g_haveMovie = false;
MovieController g_mc = nullptr;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    MSG msg{h, m, w, l, 0, {}};
    MovieEvent e;
    if (g_mc && MessageToMovieEvent(&msg, &e))
        ControllerHandleEvent(g_mc, &e);
    return DefWindowProc(h, m, w, l);
}

bool Run(const std::vector<std::string>& args, rusage* usage = nullptr) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid)
        return false;
    if (usage)
        *usage = ru;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double CpuMs(const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
}

double SelfCpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return CpuMs(r);
}

// The movie in a window of its own under its controller.
class Player {
public:
    Player() {
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = "MovieBenchHost";
        RegisterClass(&wc);
        m_wnd = CreateWindowEx(0, "MovieBenchHost", "", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH + kBar,
                               nullptr, nullptr, nullptr, nullptr);
        AttachMovieWindow(m_wnd, 0, 0);
        SetCurrentMoviePort(GetWindowMoviePort(m_wnd), 0);
    }
    ~Player() {
        Close();
        DetachMovieWindow(GetWindowMoviePort(m_wnd));
        DestroyWindow(m_wnd);
    }
    bool Open() {
        const std::string path = "D:\\bench.mov";
        std::vector<unsigned char> counted(1 + path.size());
        counted[0] = static_cast<unsigned char>(path.size());
        std::memcpy(counted.data() + 1, path.data(), path.size());
        MovieFileRef file;
        short ref = 0;
        if (PathToMovieFileRef(counted.data(), 0, 0, &file) || OpenMovieFileToRead(&file, &ref, 1))
            return false;
        const OSErr e = NewMovieFromFile(&m_movie, ref, nullptr, nullptr, 0, nullptr);
        CloseMovieFileRef(ref);
        if (e)
            return false;
        const MovieRect room{0, 0, kH + kBar, kW};
        g_mc = NewMovieController(m_movie, &room, mcTopLeftMovie | mcScaleMovieToFit);
        return g_mc != nullptr;
    }
    void Close() {
        if (g_mc)
            DisposeMovieController(g_mc);
        g_mc = nullptr;
        if (m_movie)
            DisposeMovie(m_movie);
        m_movie = nullptr;
    }
    void Paint() {
        InvalidateRect(m_wnd, nullptr, FALSE);
        UpdateWindow(m_wnd);
    }
    void Play() {
        MCDoAction(g_mc, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(fixed1)));
    }
    // Runs the program's message loop for ms of real time, calling each
    // every 100 ms; the loop sleeps until a message is due, as the program's does.
    template <class F> void RunFor(uint32_t ms, F each) {
        SetTimer(m_wnd, 77, 100, nullptr);
        const uint64_t end = pl::clock::NowMs() + ms;
        MSG m;
        while (pl::clock::NowMs() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            while (pl::clock::NowMs() < end && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_TIMER && m.hwnd == m_wnd && m.wParam == 77)
                    each();
                else
                    DispatchMessage(&m);
            }
        }
        KillTimer(m_wnd, 77);
    }

private:
    HWND m_wnd = nullptr;
    Movie m_movie = nullptr;
};

pl::HeadlessScreen& Screen() {
    return static_cast<pl::HeadlessScreen&>(pl::GetScreen());
}

// Opens the movie and draws its first picture; false, the benchmark skipped,
// when it cannot.
bool OpenShown(benchmark::State& state, Player& player) {
    if (!g_haveMovie) {
        state.SkipWithError("the ffmpeg tool could not make the movie");
        return false;
    }
    if (!player.Open()) {
        state.SkipWithError("the movie does not open");
        return false;
    }
    player.Paint();
    return true;
}

void BM_OpenToFirstPicture(benchmark::State& state) {
    pl::mm::SetAudioSink(pl::mm::MakeSdlSink());
    Player player;
    for (auto _ : state) {
        if (!OpenShown(state, player))
            return;
        benchmark::DoNotOptimize(Screen().Pixel(kW / 2, kH / 2));
        state.PauseTiming();
        player.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OursPlaying(benchmark::State& state) {
    pl::mm::SetAudioSink(pl::mm::MakeSdlSink());
    Player player;
    for (auto _ : state) {
        if (!OpenShown(state, player))
            return;
        const double cpu0 = SelfCpuMs();
        player.Play();
        player.RunFor(kCpuSeconds * 1000, [] {});
        state.counters["cpu_ms_per_s"] = (SelfCpuMs() - cpu0) / kCpuSeconds;
        state.counters["position_ms"] = ControllerPositionMs(g_mc);
        player.Close();
    }
}
BENCHMARK(BM_OursPlaying)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfplayPlaying(benchmark::State& state) {
    if (!g_haveMovie || std::system("command -v ffplay >/dev/null 2>&1") != 0) {
        state.SkipWithError("no ffplay or no movie");
        return;
    }
    for (auto _ : state) {
        rusage ru{};
        if (!Run({"ffplay", "-loglevel", "error", "-nostats", "-autoexit", "-t",
                  std::to_string(kCpuSeconds), g_hostMovie},
                 &ru)) {
            state.SkipWithError("ffplay failed");
            return;
        }
        state.counters["cpu_ms_per_s"] = CpuMs(ru) / kCpuSeconds;
    }
}
BENCHMARK(BM_FfplayPlaying)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every 100 ms over a minute: the movie's position against the sound the
// device has taken (the pictures keep to the sound), and the time the
// program's clock has run against it (how far pictures timed by that clock
// would have drifted).
void BM_DriftOverAMinute(benchmark::State& state) {
    pl::mm::SetAudioSink(pl::mm::MakeSdlSink());
    Player player;
    for (auto _ : state) {
        if (!OpenShown(state, player))
            return;
        player.Play();
        const uint64_t t0 = pl::clock::NowMs();
        double worst = 0, clockWorst = 0, clockEnd = 0;
        int samples = 0;
        player.RunFor(kDriftSeconds * 1000, [&] {
            const auto taken = pl::mm::CurrentSink().TakenMs();
            if (!taken)
                return;
            ++samples;
            const double sound = static_cast<double>(*taken);
            worst = std::max(worst, std::fabs(ControllerPositionMs(g_mc) - sound));
            clockEnd = static_cast<double>(pl::clock::NowMs() - t0) - sound;
            clockWorst = std::max(clockWorst, std::fabs(clockEnd));
        });
        if (!samples) {
            state.SkipWithError("no SDL audio device");
            return;
        }
        state.counters["drift_max_ms"] = worst;
        state.counters["clock_drift_max_ms"] = clockWorst;
        state.counters["clock_drift_end_ms"] = clockEnd;
        player.Close();
    }
}
BENCHMARK(BM_DriftOverAMinute)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures =
             "A 640x480 H.264 and AAC movie played by the movie toolbox on the headless desktop "
             "with its sound on SDL's dummy audio driver: CPU time per second of playback over ten "
             "seconds, open to first picture, and how far the pictures, the sound device and the "
             "program's clock drift apart over a minute. The movie is made with the ffmpeg tool at "
             "the start; figures that need a missing tool are skipped.",
         .peers = "ffplay playing the same file on SDL's dummy video and audio drivers, in the "
                  "same run.",
         .knobs = {}});
    // No sound card or display is needed, for ffplay either.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ov::bench::Initialize(&argc, argv);
    ov::testing::DriveFixture drive;
    g_drive = &drive;
    g_hostMovie = drive.discRoot() + "/BENCH.MOV";
    const std::string seconds = std::to_string(kDriftSeconds + 5);
    g_haveMovie = Run({"ffmpeg",
                       "-loglevel",
                       "error",
                       "-y",
                       "-nostdin",
                       "-f",
                       "lavfi",
                       "-i",
                       "testsrc=size=640x480:rate=25:duration=" + seconds,
                       "-f",
                       "lavfi",
                       "-i",
                       "sine=frequency=440:sample_rate=44100:duration=" + seconds,
                       "-c:v",
                       "libx264",
                       "-preset",
                       "veryfast",
                       "-pix_fmt",
                       "yuv420p",
                       "-c:a",
                       "aac",
                       "-b:a",
                       "64k",
                       "-f",
                       "mov",
                       g_hostMovie});
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::clock::UseVirtual(false);
    StartMovieClient(0);
    EnterMovies();
    benchmark::RunSpecifiedBenchmarks();
    ExitMovies();
    EndMovieClient();
    pl::mm::SetAudioSink(nullptr);
    benchmark::Shutdown();
    return 0;
}
