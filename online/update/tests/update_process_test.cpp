// Update Now end to end against the sample online service: what it fetches
// and skips, the flag increments in order, the notice, the messages, a run
// that is not complete, and the clean-up.
#include "UpdateRunFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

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

namespace ov::testing {
namespace {

TEST_F(UpdateRun, FilesThereAreKeptUnlessTheirChecksumOrSizeIsWrong) {
    Serve();
    const std::string up = service.objects.at("up200101.001");
    const std::string gif = service.objects.at("mp200101.gif");
    PutDownload("up200101.001", up.substr(0, up.size() - 3));   // fails its checksum
    PutDownload("mp200101.gif", gif.substr(0, gif.size() / 2)); // no checksum: too short
    PutDownload("mb200101.001", service.objects.at("mb200101.001"));
    PutDownload("kx201901.rcv", service.objects.at("kx201901.rcv"));
    EXPECT_TRUE(Update().complete) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Fetched(),
              (std::vector<std::string>{"identify", "up200101.001", "mp200101.gif", "flg00043.inc",
                                        "flg00044.inc", "flg00045.inc"}));
    EXPECT_EQ(Downloaded("up200101.001"), up);
    EXPECT_EQ(Downloaded("mp200101.gif"), gif);
}

TEST_F(UpdateRun, TheNoticeListsTheWaitingMonthsAndCanCancel) {
    Serve([](authoring::OnlineService& s) {
        // February's update, and the Month In Brief of January and February.
        s.objects["up200102.001"] = s.objects.at("up200101.001");
        s.objects["mb200102.001"] = s.objects.at("mb200101.001");
        s.objects["mp200102.gif"] = s.objects.at("mp200101.gif");
        s.listing.articleUpdates = {"up200102.001"};
        s.listing.briefTexts = {"mb200101.001", "mb200102.001"};
        s.listing.briefPictures = {"mp200101.gif", "mp200102.gif"};
    });
    // Two revisions of an older month: the clean-up runs after a cancel too.
    PutDownload("up200012.001", "old");
    PutDownload("up200012.002", "new");
    process->noticeAnswer = IDCANCEL;
    const auto& out = Update(TRUE);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(process->noticeLines, (std::vector<std::string>{"January 2001", "February 2001"}));
    EXPECT_EQ(Fetched(), std::vector<std::string>{"identify"});
    EXPECT_FALSE(noticeFlag);
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"hub:LASTUPDATE"});
    EXPECT_TRUE(Setting("Orvalen 2001", "Last Update").empty());
    EXPECT_EQ(DownloadFolder().count("up200012.001"), 0u);
    EXPECT_EQ(DownloadFolder().count("up200012.002"), 1u);

    // Update Now in the notice, its option on: the notice sleeps for 30 days.
    process->noticeAnswer = IDOK;
    EXPECT_TRUE(Update(TRUE).complete) << ::testing::PrintToString(Texts());
    EXPECT_EQ(process->notices, 2);
    EXPECT_FALSE(noticeFlag);
    const CTime now = CTime::GetCurrentTime();
    const CTime due =
        CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0) + CTimeSpan(30, 0, 0, 0);
    EXPECT_EQ(Setting("Orvalen 2001", "Update Notice Sleep"), std::to_string(due.GetTime()));
}

TEST_F(UpdateRun, WithNothingToAnnouncePendingFlagsAndSpotlightStillCome) {
    Serve();
    for (const char* name : {"up200101.001", "mb200101.001", "mp200101.gif"})
        PutDownload(name, service.objects.at(name));
    EXPECT_TRUE(Update(TRUE).complete);
    EXPECT_EQ(process->notices, 0);
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"identify", "flg00043.inc", "flg00044.inc",
                                                   "flg00045.inc", "kx201901.rcv"}));
}

// A file the service lacks is passed over at the reader's word; a missing
// flag increment ends the increments without a question. The update is then
// not recorded, and the reader is told what did not come.
TEST_F(UpdateRun, AnIncompleteRunIsNotRecordedAndSaysWhatIsMissing) {
    Serve(
        [](authoring::OnlineService& s) {
            s.objects["up199901.001"] = s.objects.at("up200101.001");
            s.listing.articleUpdates.insert(s.listing.articleUpdates.begin(), "up199901.001");
            s.objects["flg00046.inc"] = s.objects.at("flg00045.inc");
            s.listing.flags.push_back("flg00046.inc");
            s.listing.newestFlag = "flg00046.inc";
            // Names that are no files of their kind are never asked for.
            s.objects["up200113.001"] = "x";
            s.listing.articleUpdates.push_back("up200113.001");
            s.listing.extraLines = {"SO:..\\..\\kx201901.rcv", "SOSZ:10"};
        },
        {"up199901.001", "flg00046.inc"});
    answers = {IDNO, IDOK, IDNO, IDOK};
    const auto& out = Update();
    EXPECT_FALSE(out.complete);
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(Fetched(),
              (std::vector<std::string>{"identify", "up199901.001", "up200101.001", "mp200101.gif",
                                        "mb200101.001", "flg00043.inc", "flg00044.inc",
                                        "flg00045.inc", "flg00046.inc", "kx201901.rcv"}));
    EXPECT_STREQ(LastFlagIncrement(), "flg00045.inc");
    ASSERT_EQ(Texts().size(), 4u) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Texts()[0].rfind("The January 1999 Update file download failed.", 0), 0u);
    EXPECT_EQ(Texts()[1], "Continue with Update process?");
    EXPECT_EQ(Texts()[2].rfind("The Flag Increment File file download failed.", 0), 0u);
    EXPECT_EQ(Texts()[3], "The update is not complete.  These files did not arrive:\n\n"
                          "up200113.001 (not a valid file name)\n"
                          "..\\..\\kx201901.rcv (not a valid file name)\n"
                          "January 1999 Update\n"
                          "Flag Increment File flg00046.inc\n\n"
                          "Use Update Now again to fetch them.");
    EXPECT_TRUE(Setting("Orvalen 2001", "Last Update").empty());
    EXPECT_EQ(
        std::count(MessageLog().begin(), MessageLog().end(), "main:status Update not complete."),
        1);
    EXPECT_EQ(std::count(MessageLog().begin(), MessageLog().end(), "main:FLAGFILE"), 1);
}

TEST_F(UpdateRun, AListWhoseCountsDisagreeFetchesNothing) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"UP:up200101.001", "UP:up200101.001|up200102.001",
         "Invalid online.upd format.  Missing Article Update file size information."},
        {"MB:mb200101.001", "MB:mb200101.001|mb200102.001\r\nMBSZ:5",
         "Invalid online.upd format.  Missing Month-In-Brief graphic size information."},
        {"SOSZ:", "SOSZ:1|2",
         "Invalid online.upd format.  Missing \"Spotlight On\" file size information."},
        {"FLSZ:", "FLSZ:300|200",
         "Invalid online.upd format.  Missing flag increment file size information."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        cloud.reset();
        peer.reset();
        process.reset();
        boxes.boxes.clear();
        // The line that begins with `from` becomes `to`.
        Serve({}, {}, [&](std::string& list) {
            const size_t at = list.find(std::string("\n") + c.from);
            ASSERT_NE(at, std::string::npos);
            list.replace(at + 1, list.find("\r\n", at) - at - 1, c.to);
        });
        PutDownload("mb200012.001", "old");
        PutDownload("mb200012.002", "new");
        const auto& out = Update();
        EXPECT_TRUE(out.cancelled);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Fetched(), std::vector<std::string>{"identify"});
        EXPECT_EQ(MessageLog(), std::vector<std::string>{"hub:LASTUPDATE"});
        EXPECT_EQ(DownloadFolder().count("mb200012.001"), 0u);
    }
}

TEST_F(UpdateRun, WithKillFilesFalseNothingIsDeleted) {
    Profile("KillFiles", "false");
    Serve();
    PutDownload("kx201903.rcv", "first");
    PutDownload("kx201903.001", "second");
    EXPECT_TRUE(Update().complete);
    for (const char* name :
         {"flg00043.inc", "flg00044.inc", "flg00045.inc", "kx201903.rcv", "kx201903.001"})
        EXPECT_EQ(DownloadFolder().count(name), 1u) << name;
    Profile("KillFiles", "TRUE");
    EXPECT_TRUE(Update().complete);
    EXPECT_EQ(DownloadFolder().count("flg00043.inc"), 0u);
    EXPECT_EQ(DownloadFolder().count("kx201903.rcv"), 0u);
    EXPECT_EQ(DownloadFolder().count("kx201903.001"), 1u);
}

} // namespace
} // namespace ov::testing

namespace ov::testing {
namespace {

// What an update leaves behind: the downloads with their bytes, the
// database's rows and whether the update was recorded.
struct RunState {
    std::map<std::string, std::string> files;
    DatabaseState rows;
    bool recorded = false;
    bool operator==(const RunState&) const = default;
};

class KilledRun : public UpdateRun {
protected:
    RunState State() {
        RunState s;
        for (const std::string& name : DownloadFolder())
            s.files[name] = Downloaded(name);
        s.rows = ReadState(database);
        s.recorded = !Setting("Orvalen 2001", "Last Update").empty();
        return s;
    }
    void StartAgain() {
        database.Close();
        authoring::WriteMainDatabase(HostPath("ov01k7.mdb"), FlagDatabase::Corpus());
        OpenDatabase();
        for (const std::string& name : DownloadFolder())
            std::filesystem::remove(HostPath("download/" + name));
        Profile("Last Update", nullptr, "Orvalen 2001");
    }
};

TEST_F(KilledRun, AKilledUpdateRunAgainEndsAsOneCleanRun) {
    // The picture comes slowly, so the program can die while it arrives.
    Serve([](authoring::OnlineService& s) {
        s.objects["slow0001.gif"] = s.objects.at("mp200101.gif") + std::string(20000, '\0');
        s.listing.briefPictures = {"slow0001.gif"};
    });
    ASSERT_TRUE(Update().complete);
    const RunState clean = State();
    ASSERT_TRUE(clean.recorded);
    ASSERT_EQ(clean.files.size(), 5u); // the list and the four downloads

    // Where the program dies: the nth stop test after the nth request
    // (while that request's transfer runs).
    struct Point {
        const char* where;
        size_t requests;
        int checks;
        bool transferring;
    } points[] = {
        {"as the article update is asked for", 2, 1, false},
        {"while the picture arrives", 3, 10, true},
        {"while flg00044.inc is applied", 6, 40, false},
        {"before the Spotlight On article", 8, 1, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        StartAgain();
        database.Close();
        net->urls.clear();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OpenDatabase();
            int after = 0;
            stop.onCheck = [&](int) {
                if (net->urls.size() >= p.requests && (!p.transferring || cloud->IsDownloading()) &&
                    ++after >= p.checks)
                    ::kill(::getpid(), SIGKILL);
            };
            process->RunUpdate(&hub, &noticeFlag);
            ::_exit(3); // never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        OpenDatabase();
        EXPECT_TRUE(Setting("Orvalen 2001", "Last Update").empty());
        EXPECT_TRUE(Update().complete) << ::testing::PrintToString(Texts());
        const RunState now = State();
        for (const auto& [name, bytes] : now.files)
            EXPECT_TRUE(clean.files.count(name) && clean.files.at(name) == bytes) << name;
        EXPECT_EQ(now.files.size(), clean.files.size());
        EXPECT_TRUE(now.rows == clean.rows);
        EXPECT_EQ(now.recorded, clean.recorded);
    }
}

} // namespace
} // namespace ov::testing
