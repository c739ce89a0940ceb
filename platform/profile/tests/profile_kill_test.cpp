// The profile writer killed at random moments: the file is always one whole
// state the writer made (never a mix or a torn one), and the temporaries the
// killed writers left are swept by the next writer once they are stale.
#include "platform/profile/profile.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file after the writer's write number `writes` (two writes a round).
std::string StateAfter(long writes) {
    const long round = (writes + 1) / 2;
    std::string text = "[Writer]\r\nCount=" + std::to_string(round) + "\r\n";
    if (writes >= 2)
        text += "Text=" + std::string(4000, 'a' + (writes % 2 ? round - 1 : round) % 26) + "\r\n";
    return text;
}

std::string ReadIfThere(const std::string& path) {
    return ov::testing::HostFileExists(path) ? ov::testing::ReadHostFile(path) : "";
}

bool IsAState(const std::string& text, long rounds) {
    if (text.empty())
        return true; // not yet made
    for (long w = 1; w <= 2 * rounds; ++w)
        if (text == StateAfter(w))
            return true;
    return false;
}

TEST(ProfileKill, KilledAtRandomTheFileIsAlwaysOneWholeState) {
    ov::testing::TempDir dir;
    const std::string folder = dir / "c";
    fs::create_directories(folder);
    const std::string file = folder + "/writer.ini";
    constexpr long kRounds = 15;
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(
        ov::testing::RunProgram(PROFILE_WRITER, {folder, std::to_string(kRounds)}, dir.path()).code,
        0);
    const auto runTime = std::chrono::steady_clock::now() - t0;
    ASSERT_EQ(ov::testing::ReadHostFile(file), StateAfter(2 * kRounds));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int states = 0;
    std::vector<pid_t> killed;
    for (int round = 0; round < 30; ++round) {
        fs::remove(file);
        const pid_t pid = ov::testing::StartProgram(
            PROFILE_WRITER, {folder, std::to_string(kRounds)}, dir / "stdout", dir / "stderr");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                                    static_cast<long>(rng() % 1000) / 1000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string seen = ReadIfThere(file);
        EXPECT_TRUE(IsAState(seen, kRounds)) << "round " << round << ": " << seen.substr(0, 40);
        states += !seen.empty();
        // What a killed writer may leave is its one temporary, named for it;
        // a writer killed before its first write has not swept the earlier ones.
        killed.push_back(pid);
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name == "writer.ini")
                continue;
            bool ours = false;
            for (pid_t p : killed) {
                char tag[32];
                std::snprintf(tag, sizeof tag, "writer.ini.~%08x", static_cast<unsigned>(p));
                ours = ours || (name.rfind(tag, 0) == 0 && name.size() == std::strlen(tag) + 8);
            }
            EXPECT_TRUE(ours) << name;
            // Aged, as if the program started again later: a later writer sweeps it.
            struct timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
            ::utimensat(AT_FDCWD, e.path().c_str(), old, 0);
        }
    }
    ASSERT_EQ(ov::testing::RunProgram(PROFILE_WRITER, {folder, "1"}, dir.path()).code, 0);
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename(), "writer.ini") << "left behind";
    EXPECT_GT(states, 0);
}

} // namespace
