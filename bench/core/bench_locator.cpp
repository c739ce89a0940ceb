// The data-file locator as an article open runs it (kind 11, disc 1, prompting)
// with no settings file and with a settings file of 30 lines, beside the
// floor of any lookup that must notice a changed file: one stat() of it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "bench/bench_main.h"
#include "core/app/DataFileKind.h"
#include "core/app/OVAppServices.h"
#include "platform/profile/profile.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

namespace {

struct Setup {
    ov::testing::DriveFixture drives;
    COVAppServices app;
    std::string ini = drives.programFolder() + "/ov01k7ms.ini";

    Setup() {
        drives.File('D', "INFO_DAT/OV.DAT", std::string(512, '\0'));
        app.SetProfilePath();
    }
    void Settings(int lines) {
        ::unlink(ini.c_str());
        if (lines == 0)
            return;
        std::string text = "[Files]\r\nCD1Label=\r\n";
        for (int i = 2; i < lines; i += 2)
            text += "[Section " + std::to_string(i) + "]\r\nKey" + std::to_string(i) +
                    "=a value of some length\r\n";
        ov::testing::WriteHostFile(ini, text);
        // Settings written long ago, as a user's are.
        struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, ini.c_str(), old, 0);
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void BM_LocateArticleStore(benchmark::State& state) {
    Setup& s = TheSetup();
    s.Settings(static_cast<int>(state.range(0)));
    CString folder;
    for (auto _ : state) {
        if (!s.app.LocateDataFile(folder, kindArticleStore, 1, TRUE))
            state.SkipWithError("the disc was not found");
        benchmark::DoNotOptimize(folder);
    }
    state.counters["settings_lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LocateArticleStore)->Arg(0)->Arg(30);

void BM_StatSettingsFile(benchmark::State& state) {
    Setup& s = TheSetup();
    s.Settings(30);
    struct stat st {};
    for (auto _ : state) {
        ::stat(s.ini.c_str(), &st);
        benchmark::DoNotOptimize(st);
    }
}
BENCHMARK(BM_StatSettingsFile);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The data-file locator as an article open runs it (kind 11, disc 1, "
                     "prompting), with no settings file and with one of 30 lines.",
         .peers = "One stat() of the settings file: the floor of any look-up that must notice a "
                  "changed file.",
         .knobs = {}});
}
