// Update Now end to end against the sample online service: what it fetches
// and skips, the flag increments in order, the notice, the messages, a run
// that is not complete, and the clean-up.
#include "UpdateRunFixture.h"

#include <gtest/gtest.h>

namespace ov::testing {
namespace {

// The sends of one message to every window, then the posts in order.
std::vector<std::string> Sent(const char* message) {
    std::vector<std::string> out;
    for (const char* w : {"main", "hub", "pane9", "pane10", "pane11", "pane12", "pane13"})
        out.push_back(std::string(w) + ":" + message);
    return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v, size_t from, size_t to) {
    std::sort(v.begin() + long(from), v.begin() + long(to));
    return v;
}

TEST_F(UpdateRun, ACompleteRunFetchesAppliesRecordsAndTellsTheWindowsInOrder) {
    Serve();
    const auto& out = Update();
    EXPECT_TRUE(out.complete) << ::testing::PrintToString(Texts());
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"identify", "up200101.001", "mp200101.gif",
                                                   "mb200101.001", "flg00043.inc", "flg00044.inc",
                                                   "flg00045.inc", "kx201901.rcv"}));
    for (const char* name : {"up200101.001", "mp200101.gif", "mb200101.001", "kx201901.rcv"})
        EXPECT_EQ(Downloaded(name), service.objects.at(name)) << name;
    // Applied in order and then deleted ("KillFiles" is not "FALSE").
    EXPECT_STREQ(LastFlagIncrement(), "flg00045.inc");
    EXPECT_EQ(DownloadFolder().count("flg00044.inc"), 0u);
    EXPECT_FALSE(Setting("Orvalen 2001", "Last Update").empty());
    EXPECT_EQ(stop.Count("Building 'Olden Days' list."), 1);

    // Sent to every window before the run ends, then the posts as they were made.
    std::vector<std::string> want = Sent("FLAGFILE");
    for (const std::string& s : Sent("MINIARTICLES"))
        want.push_back(s);
    for (const char* posted : {"main:status Download complete.", "pane12:load", "pane13:load",
                               "pane11:load", "pane9:load", "pane10:load", "hub:LASTUPDATE"})
        want.push_back(posted);
    ASSERT_EQ(MessageLog().size(), want.size()) << ::testing::PrintToString(MessageLog());
    // The windows below the main window may be visited in any order.
    EXPECT_EQ(Sorted(MessageLog(), 1, 7), Sorted(want, 1, 7));
    EXPECT_EQ(Sorted(MessageLog(), 8, 14), Sorted(want, 8, 14));
    EXPECT_EQ(std::vector<std::string>(MessageLog().begin() + 14, MessageLog().end()),
              std::vector<std::string>(want.begin() + 14, want.end()));

    // Nothing is fetched twice; nothing new, no reload but the date line.
    const auto& again = Update();
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(Fetched(), std::vector<std::string>{"identify"});
    EXPECT_EQ(MessageLog(),
              (std::vector<std::string>{"main:status Download complete.", "hub:LASTUPDATE"}));
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

} // namespace
} // namespace ov::testing
