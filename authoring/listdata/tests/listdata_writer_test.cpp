// The list data writer: the record lines of the three layouts, what it
// refuses to write, the index, and the tool.
#include "authoring/listdata/ListDataWriter.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace ov::authoring;

namespace {

// One fully filled record goes through each layout, so the expected lines also show what a layout
// leaves out: places drops the two texts, browse drops those and the three numbers.
TEST(ListDataWriter, WritesTheThreeLayouts) {
    const ListRecord r{"US", 4012345, "CA", 12, -7, 3, "Los Angeles", "PST", "Golden Gate"};
    EXPECT_EQ(FormatListLine(ListLayout::Places, r), "US|4012345|CA|12|-7|3|Golden Gate");
    EXPECT_EQ(FormatListLine(ListLayout::Distances, r),
              "US|4012345|CA|12|-7|3|Los Angeles|PST|Golden Gate");
    EXPECT_EQ(FormatListLine(ListLayout::Browse, r), "US|4012345|CA|Golden Gate");
}

// Each case spoils one field of an otherwise good record, so the exception can come from that
// field alone. The empty texts do no harm, since the places layout never checks them.
TEST(ListDataWriter, RefusesFieldsTheReaderWouldMisread) {
    const struct {
        const char* what;
        ListRecord record;
    } cases[] = {
        {"empty code", {"", 1, "X", 0, 0, 0, "", "", "t"}},
        {"code of four", {"ABCD", 1, "X", 0, 0, 0, "", "", "t"}},
        {"bar in a code", {"A|", 1, "X", 0, 0, 0, "", "", "t"}},
        {"bar in the title", {"A", 1, "X", 0, 0, 0, "", "", "a|b"}},
        {"line end in the title", {"A", 1, "X", 0, 0, 0, "", "", "a\nb"}},
        {"empty title", {"A", 1, "X", 0, 0, 0, "", "", ""}},
        {"title of 100", {"A", 1, "X", 0, 0, 0, "", "", std::string(100, 't')}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(FormatListLine(ListLayout::Places, c.record), std::invalid_argument) << c.what;
    // The distances' texts, and a line that would be too long for the reader.
    const ListRecord longTexts{"A",
                               1,
                               "B",
                               1234567890,
                               1234567890,
                               1234567890,
                               std::string(32, 'x'),
                               std::string(32, 'y'),
                               std::string(40, 't')};
    // Each field is within its own limit, but the line is not: 6 characters for "A|1|B|", 33 for
    // the numbers, 66 for the texts and 40 for the title make 145. Without the texts it is 79,
    // which places accepts.
    EXPECT_THROW(FormatListLine(ListLayout::Distances, longTexts), std::invalid_argument);
    EXPECT_NO_THROW(FormatListLine(ListLayout::Places, longTexts));
}

// The records go in backwards, with "T" on even and "t" on odd numbers. A sort by plain byte value
// would put all the "T" titles first; without regard to case they alternate. Adding 1000 gives the
// numbers equal width, so text order is number order.
TEST(ListDataWriter, SortsWithoutRegardToCaseAndIndexesEveryHundredth) {
    std::vector<ListRecord> records;
    for (int i = 249; i >= 0; --i)
        records.push_back(
            {"P", i, "X", 0, 0, 0, "", "", (i % 2 ? "t" : "T") + std::to_string(1000 + i)});
    const std::string data = ListDataText(ListLayout::Places, records);
    // The first line takes 19 bytes with its CR LF, so 22 bytes reach into the second and show
    // that record 1, titled "t1001", follows record 0.
    EXPECT_EQ(data.substr(0, 22), "P|0|X|0|0|0|T1000\r\nP|1");
    const std::string index = ListIndexText(data);
    const size_t line100 = data.find("|T1100\r\n");
    const size_t line200 = data.find("|T1200\r\n");
    ASSERT_NE(line100, std::string::npos);
    // The byte after the previous line feed is where the record's line starts, which is the
    // position the index must hold.
    const size_t start100 = data.rfind('\n', line100) + 1, start200 = data.rfind('\n', line200) + 1;
    // Of 250 records, numbers 0, 100 and 200 get an entry. "T1100" is cut to the key "T110".
    EXPECT_EQ(index, "250\r\n0 T100\r\n" + std::to_string(start100) + " T110\r\n" +
                         std::to_string(start200) + " T120\r\n");
    EXPECT_EQ(ListIndexText(""), "0\r\n");
}

TEST(ListDataWriter, TheToolWritesBothFilesOrSaysWhy) {
    ov::testing::TempDir dir;
    ov::testing::WriteHostFile(dir / "in.tsv", "W\t3000001\tP\tzebra\nW\t3000002\tP\tApe\n");
    const std::string tool = OVLISTDATA;
    EXPECT_EQ(std::system((tool + " --help > /dev/null").c_str()), 0);
    EXPECT_EQ(std::system(
                  (tool + " --layout browse " + dir / "in.tsv" + " " + dir / "Wlshow.dat").c_str()),
              0);
    EXPECT_EQ(ov::testing::ReadHostFile(dir / "Wlshow.dat"),
              "W|3000002|P|Ape\r\nW|3000001|P|zebra\r\n");
    // Two records fill less than one block, so there is a single entry, its three-letter title
    // padded with a space.
    EXPECT_EQ(ov::testing::ReadHostFile(dir / "Wlshow.ndx"), "2\r\n0 Ape \r\n");
    ov::testing::WriteHostFile(dir / "bad.tsv", "W\t30x\tP\tzebra\n");
    // "30x" is refused while the input is being parsed, before WriteListData is called, so bad.dat
    // must not appear.
    EXPECT_NE(
        std::system(
            (tool + " --layout browse " + dir / "bad.tsv " + dir / "bad.dat 2>/dev/null").c_str()),
        0);
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "bad.dat"));
}

// Starts the tool by fork and execv without a shell between, so the returned pid is the tool's own
// and a SIGKILL sent to it stops the writing itself. The caller must wait for it.
pid_t StartTool(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(OVLISTDATA)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The child leaves by _exit so that it neither runs the test program's exit handlers nor
        // flushes its copied output buffers a second time.
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            ::_exit(127);
        ::execv(OVLISTDATA, argv.data());
        ::_exit(127);
    }
    return pid;
}

// Gives -1 when the tool did not exit by itself, so death by a signal cannot pass for success.
int RunTool(const std::vector<std::string>& args) {
    int status = 0;
    ::waitpid(StartTool(args), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Killed at points spread over its run while it replaces one list with
// another: the folder holds the old data or the new, each with its own index
// or with none, never data with the other's index.
TEST(ListDataWriter, KilledAnywhereTheToolLeavesOneDataFileWithItsOwnIndex) {
    ov::testing::TempDir dir;
    // 7919 and 500 share no factor, so the 500 titles are all different and come in mixed order:
    // 0, 419, 338 and so on. The tool therefore has real sorting to do.
    auto records = [](const char* prefix) {
        std::string tsv;
        for (int i = 0; i < 500; ++i)
            tsv += "W\t" + std::to_string(3000000 + i) + "\tP\t" + prefix +
                   std::to_string((i * 7919) % 500) + "\n";
        return tsv;
    };
    ov::testing::WriteHostFile(dir / "old.tsv", records("Old"));
    ov::testing::WriteHostFile(dir / "new.tsv", records("New"));
    const std::string data = dir / "Wl.dat", index = dir / "Wl.ndx";
    ASSERT_EQ(RunTool({"--layout", "browse", dir / "old.tsv", data}), 0);
    const std::string oldData = ov::testing::ReadHostFile(data);
    const std::string oldIndex = ov::testing::ReadHostFile(index);
    // The timed run replaces an existing pair, the same work that the killed runs do.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(RunTool({"--layout", "browse", dir / "new.tsv", data}), 0);
    const auto whole = std::chrono::steady_clock::now() - t0;
    const std::string newData = ov::testing::ReadHostFile(data);
    const std::string newIndex = ov::testing::ReadHostFile(index);
    // If the two indexes were equal, the checks below could not tell a mixed pair from a right
    // one.
    ASSERT_NE(oldIndex, newIndex);

    constexpr int kKills = 300;
    int sawOld = 0, sawNew = 0, withoutIndex = 0;
    // Killed after `share` of the time one whole run took.
    auto killAt = [&](double share, int k) {
        // Each kill starts from the complete old pair. Temporary files left by an earlier kill
        // stay, and the next run must cope with them.
        ov::testing::WriteHostFile(data, oldData);
        ov::testing::WriteHostFile(index, oldIndex);
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(whole) * share;
        const pid_t pid = StartTool({"--layout", "browse", dir / "new.tsv", data});
        ::usleep(static_cast<useconds_t>(wait.count()));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string nowData = ov::testing::ReadHostFile(data);
        const bool hasIndex = ov::testing::HostFileExists(index);
        const std::string nowIndex = hasIndex ? ov::testing::ReadHostFile(index) : "";
        if (nowData == oldData) {
            ++sawOld;
            EXPECT_TRUE(!hasIndex || nowIndex == oldIndex) << "kill " << k;
        } else {
            // Data that is not the old must be the new in full, so a half-written file fails here.
            // A failed ASSERT leaves just this lambda, and the loop goes on to the next kill.
            ASSERT_EQ(nowData, newData) << "kill " << k;
            ++sawNew;
            EXPECT_TRUE(!hasIndex || nowIndex == newIndex) << "kill " << k;
        }
        withoutIndex += hasIndex ? 0 : 1;
    };
    // The waits are the midpoints of 300 equal slices of 1.2 run times, from 0.002 to 1.198 of a
    // run, so some fall after the expected end.
    for (int k = 0; k < kKills; ++k)
        killAt(1.2 * (k + 0.5) / kKills, k);
    // On a loaded machine a run may take longer than the one timed: later
    // kills until one comes after the replacement.
    for (int k = 0; sawNew == 0 && k < 100; ++k)
        killAt(1.2 + 0.05 * k, kKills + k);
    // If both outcomes were not seen, the kills all fell on one side of the replacement and tested
    // little.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    // The next whole run leaves the new pair and nothing beside it.
    ASSERT_EQ(RunTool({"--layout", "browse", dir / "new.tsv", data}), 0);
    EXPECT_EQ(ov::testing::ReadHostFile(index), newIndex);
    EXPECT_FALSE(ov::testing::HostFileExists(data + ".tmp"));
    EXPECT_FALSE(ov::testing::HostFileExists(index + ".tmp"));
    std::printf("%d kills: %d old, %d new, %d without an index\n", kKills, sawOld, sawNew,
                withoutIndex);
}

} // namespace
