// The stores' saves killed at random moments: each file is always the whole
// set of some round, never a torn or a mixed one.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>

#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/notes/UserDataFile.h"
#include "platform/afx/mem_file.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace {

// The round whose set the file holds, 0 for none (or no file); -1 when it is
// not a set any round made.
int RoundOf(const std::string& path, const CRuntimeClass* cls) {
    // A run killed before its first save leaves no file, which is a valid outcome.
    if (!ov::testing::HostFileExists(path))
        return 0;
    std::string bytes = ov::testing::ReadHostFile(path);
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CObArray arr;
    const BOOL whole = ReadUserDataArchive(file, arr, cls);
    // The set of round N has N records, so the count names the round. The loop then checks each
    // record: in round 3 the notes are n1, n2 and n3 with 40, 80 and 120 characters, and the
    // highlight records have 1, 2 and 3 entries.
    int round = whole ? static_cast<int>(arr.GetSize()) : -1;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
        if (auto* n = dynamic_cast<CStickyNote*>(arr.GetAt(i))) {
            CString want;
            want.Format("n%d", static_cast<int>(i) + 1);
            if (n->m_strTitle != want || n->m_strText.GetLength() != 40 * (i + 1))
                round = -1;
        } else if (auto* r = dynamic_cast<CHiliteRecord*>(arr.GetAt(i))) {
            if (r->GetRin() != static_cast<DWORD>(i + 1) ||
                r->GetList()->GetCount() != static_cast<unsigned>(i + 1))
                round = -1;
        }
        // The plain array does not own its objects, so each is deleted once checked, whether it
        // matched or not.
        delete arr.GetAt(i);
    }
    return round;
}

} // namespace

TEST(UserDataKill, KilledWhileSavingTheFilesHoldWholeSets) {
    ov::testing::TempDir dir;
    constexpr int kRounds = 25;
    const auto t0 = std::chrono::steady_clock::now();
    // One undisturbed run shows that the writer reaches the last round, and its duration sets the
    // range for the kill times.
    ASSERT_EQ(
        ov::testing::RunProgram(USER_DATA_WRITER, {dir.path(), std::to_string(kRounds)}, dir.path())
            .code,
        0);
    const auto runTime = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(RoundOf(dir / "sticky.nte", RUNTIME_CLASS(CStickyNote)), kRounds);
    EXPECT_EQ(RoundOf(dir / "hilite.dat", RUNTIME_CLASS(CHiliteRecord)), kRounds);
    const unsigned seed = std::random_device{}();
    // The seed appears in the output of a failed check, so the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int kill = 0; kill < 12; ++kill) {
        // Each pass starts without files; otherwise a set left by the pass before could hide a bad
        // result.
        ov::testing::RemoveTree(dir / "sticky.nte");
        ov::testing::RemoveTree(dir / "hilite.dat");
        const pid_t pid = ov::testing::StartProgram(
            USER_DATA_WRITER, {dir.path(), std::to_string(kRounds)}, dir / "out", dir / "err");
        ASSERT_GT(pid, 0);
        // Waits between 0 and 99.9 percent of the measured time: a draw of 250 with a 200 ms run
        // gives 50 ms.
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                                    static_cast<long>(rng() % 1000) / 1000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The writer has been killed and waited for, so the files no longer change while they are
        // read.
        const int notes = RoundOf(dir / "sticky.nte", RUNTIME_CLASS(CStickyNote));
        const int marks = RoundOf(dir / "hilite.dat", RUNTIME_CLASS(CHiliteRecord));
        EXPECT_GE(notes, 0) << "kill " << kill;
        EXPECT_GE(marks, 0) << "kill " << kill;
        // The marks are saved just after the notes of the same round.
        EXPECT_TRUE(marks == notes || marks == notes - 1) << notes << " " << marks;
    }
}
