// Downloads and the update check against a scripted transfer: the list
// replaced in one step, stops while pending and while transferring, the
// retry offers, the state during a transfer and the download announcement.
#include "OnlineFixture.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/OnlineReference.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ov::testing {
namespace {

// The number at the end is the code of NETVORA_REMOTE_CLOSED, the detail reported along with
// NETVORA_REMOTE_ERROR.
constexpr const char kM5[] =
    "The file transfer process has been interrupted.  Your Internet service provider may be "
    "experiencing network problems.  To attempt to download again, click \"Retry\".  "
    "Downloading may be more successful during off-peak hours.  If this problem persists, you "
    "may want to contact your Internet service provider.  (16498)";

class Downloads : public OnlineTest {
protected:
    // Each test starts with the download folder present, the manager online and no boxes recorded,
    // so the texts it checks are its own.
    void SetUp() override {
        OnlineTest::SetUp();
        std::filesystem::create_directories(HostPath("download"));
        MakeCloud();
        ASSERT_TRUE(cloud->Connect());
        boxes.boxes.clear();
    }
    // A transfer that begins, writes body into its destination and ends,
    // one step per stop test once its request was made.
    void Serve(ScriptedStop& stop, const std::string& body) {
        // Runs inside the manager's own stop tests, which is how a transfer moves on while the
        // download call is still waiting. The body is captured by value because Serve has returned
        // by then.
        stop.onCheck = [this, body](int) {
            // Acts only while the newest request is the one not yet served. With served at 0 it
            // waits for the first request; after that one ends, served is 1 and it waits until
            // there are two.
            if (net->requests.size() != static_cast<size_t>(served + 1))
                return;
            if (step == 0) {
                net->Report(NETVORA_XFER_BEGIN, 200, static_cast<long>(body.size()));
            } else if (step == 1) {
                // The destination is written before the end is reported, since the manager may use
                // the file as soon as the transfer has ended.
                Write(HostPathOf(*net->requests.back()->m_pDestination), body);
                net->Report(NETVORA_XFER_PROGRESS, static_cast<long>(body.size()));
            } else {
                net->Report(NETVORA_XFER_END);
                ++served;
                // The increment below turns this into 0, so the next request begins again with its
                // first step.
                step = -1;
            }
            ++step;
        };
    }
    // Translates a path of the simulated C: drive into one on the host:
    // C:\OV01K7MS\download\online.tmp becomes download/online.tmp under the program folder. A path
    // outside that folder fails the check.
    std::string HostPathOf(const CString& windowsPath) {
        std::string p = static_cast<LPCTSTR>(windowsPath);
        const std::string prefix = "C:\\OV01K7MS\\";
        EXPECT_EQ(p.rfind(prefix, 0), 0u) << p;
        p = p.substr(prefix.size());
        for (char& c : p)
            if (c == '\\')
                c = '/';
        return HostPath(p);
    }
    // Counts finished transfers; step is the position within the current one: 0 begins, 1 writes,
    // 2 ends.
    int served = 0;
    int step = 0;
};

TEST_F(Downloads, TheUpdateCheckReplacesTheListInOneStep) {
    // An older list is there first, so the check has to replace an existing file and not merely
    // create one.
    Write(HostPath("download/online.upd"), "old list");
    ScriptedStop stop;
    Serve(stop, "FL:flg00001.inc\n");
    EXPECT_TRUE(cloud->CheckForUpdates(&stop));
    EXPECT_EQ(Slurp(HostPath("download/online.upd")), "FL:flg00001.inc\n");
    // No interim file may be left beside the finished list.
    EXPECT_FALSE(Exists(HostPath("download/online.tmp")));
    EXPECT_TRUE(cloud->HasCheckedForUpdates());
    EXPECT_TRUE(cloud->DidUpdateCheckSucceed());
    ASSERT_EQ(net->urls.size(), 1u);
    EXPECT_EQ(net->urls[0], "http://online.orvalen.example/ov98-tokens/nph-identify");
    EXPECT_EQ(net->posted[0].at("Product"), "Orvalen 2001");
    EXPECT_EQ(stop.Count("Preparing to update."), 1);
    EXPECT_EQ(stop.Count("Requesting updates from Orvalen Internet server.  Please stand by..."),
              1);
    EXPECT_GE(stop.Count("Downloading online updates file."), 1);
    EXPECT_TRUE(Texts().empty());
}

// The stop is raised at the second stop test, but the cancel is confirmed only at the sixth. In
// between, the manager keeps seeing the stop, yet must ask for one cancel only and must not return
// early.
TEST_F(Downloads, StopWhilePendingCancelsOnceAndWaitsForTheCancel) {
    ScriptedStop stop;
    // Reports nothing, so the confirmation comes from the script below.
    net->onCancel = [&](CRequestUrl*) {};
    stop.onCheck = [&](int n) {
        if (n == 2)
            stop.stopped = TRUE;
        if (n == 6)
            net->Report(NETVORA_XFER_CANCEL);
    };
    // The final FALSE leaves out the update check, so the file itself is the first request.
    EXPECT_FALSE(cloud->DownloadFile(&stop, "up970301.rcv", "Comets", nullptr, FALSE));
    EXPECT_EQ(net->cancels, 1);
    EXPECT_EQ(stop.Count("File download cancelled.  One moment please..."), 1);
    EXPECT_TRUE(Texts().empty());
    // Cancelling a file gives up the transfer, not the connection.
    EXPECT_EQ(cloud->GetState(), CCloud::stateOnline);
}

// Here the transfer has begun before the stop, at the second stop test, so the cancel has to come
// from the transferring phase. The stop follows at the fourth test and the confirmation at the
// seventh.
TEST_F(Downloads, StopWhileTransferringCancelsTheRunningTransfer) {
    ScriptedStop stop;
    stop.onCheck = [&](int n) {
        if (n == 2) {
            net->Report(NETVORA_XFER_BEGIN, 200, 1000);
            net->Report(NETVORA_XFER_PROGRESS, 400);
        }
        if (n == 4)
            stop.stopped = TRUE;
        if (n == 7)
            net->Report(NETVORA_XFER_CANCEL);
    };
    EXPECT_FALSE(cloud->DownloadFile(&stop, "up970301.rcv", "Comets", nullptr, FALSE));
    EXPECT_EQ(net->cancels, 1);
    EXPECT_EQ(stop.Count("File download cancelled.  One moment please..."), 1);
    EXPECT_GE(stop.Count("Downloading Comets."), 1);
    // 400 of the 1000 bytes announced at the beginning make 40 percent.
    EXPECT_NE(std::find(stop.progress.begin(), stop.progress.end(), 40), stop.progress.end());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(Downloads, AClosedConnectionOffersRetryAndOtherFailuresYesOrNo) {
    // Closed by the remote side: Retry makes a new request, which succeeds.
    ScriptedStop stop;
    // Counts the steps of the script across both downloads. Without it, each further stop test
    // with the same number of requests would report the same event again.
    int failures = 0;
    stop.onCheck = [&](int) {
        if (net->requests.size() == 1 && failures == 0) {
            ++failures;
            net->Report(NETVORA_REMOTE_ERROR, NETVORA_REMOTE_CLOSED);
        } else if (net->requests.size() == 2 && failures == 1) {
            ++failures;
            // An empty body, begun and ended within one stop test. The script writes no file, so
            // the success below rests on the reported end alone.
            net->Report(NETVORA_XFER_BEGIN, 200, 0);
            net->Report(NETVORA_XFER_END);
        }
    };
    answers = {IDRETRY};
    EXPECT_TRUE(cloud->DownloadFile(&stop, "up970301.rcv", "Comets", nullptr, FALSE));
    EXPECT_EQ(Texts(), std::vector<std::string>{kM5});
    EXPECT_TRUE(boxes.boxes[0].type & MB_RETRYCANCEL);
    EXPECT_EQ(net->requests.size(), 2u);

    // A server error answered with No: FALSE, and the run list unchanged.
    boxes.boxes.clear();
    ScriptedStop second;
    second.onCheck = [&](int) {
        // The requests add up over the whole test: two came from the first download, so this one
        // is the third.
        if (net->requests.size() == 3 && failures == 2) {
            ++failures;
            net->Report(NETVORA_SERVER_ERROR, 404, -1, "up970302.rcv", "Not Found");
        }
    };
    answers = {IDNO};
    EXPECT_FALSE(cloud->DownloadFile(&second, "up970302.rcv", "Planets", nullptr, FALSE));
    // The text joins the object, the server's reason and both codes: 16390 for the server error
    // and 404 for the HTTP status.
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"The Planets file download failed. up970302.rcv: Not Found "
                                       "(16390:404).  Would you like to try again?"});
    EXPECT_TRUE(boxes.boxes[0].type & MB_YESNO);
    // Zero although the first download succeeded: DownloadFile adds no entry here, while
    // DownloadReference does in a later test.
    EXPECT_EQ(cloud->GetRunList().GetSize(), 0);
}

// The final TRUE of DownloadFile puts the update check first. When that check fails and the reader
// declines another try, the file is not requested at all, so the identify address stays the only
// one.
TEST_F(Downloads, TheFirstDownloadOfARunChecksForUpdatesFirst) {
    ScriptedStop stop;
    bool failed = false;
    stop.onCheck = [&](int) {
        if (net->requests.size() == 1 && !failed) {
            failed = true;
            net->Report(NETVORA_SERVER_ERROR, 500, -1, "nph-identify", "Server Error");
        }
    };
    answers = {IDNO};
    EXPECT_FALSE(cloud->DownloadFile(&stop, "up970301.rcv", "Comets", nullptr, TRUE));
    ASSERT_EQ(net->urls.size(), 1u);
    EXPECT_EQ(net->urls[0], "http://online.orvalen.example/ov98-tokens/nph-identify");
    EXPECT_FALSE(cloud->DidUpdateCheckSucceed());
    EXPECT_FALSE(Exists(HostPath("download/up970301.rcv")));
}

TEST_F(Downloads, ADownloadedReferenceIsAnnouncedToHiddenWindowsToo) {
    class Listener : public CWnd {
    public:
        std::vector<WPARAM> rins;

    protected:
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
            if (m == g_nArticleDownloadedMsg)
                rins.push_back(w);
            return CWnd::WindowProc(m, w, l);
        }
    } outer, inner;
    // Created without WS_VISIBLE, and the second window is a child of the first, so the
    // announcement has to reach hidden windows at more than one level.
    ASSERT_TRUE(outer.Create(nullptr, "outer", WS_CHILD, CRect(0, 0, 5, 5), &desk.frame, 1));
    ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD, CRect(0, 0, 5, 5), &outer, 2));
    // The state the registered windows see: a transfer, then idle again.
    class StateLog : public CWnd {
    public:
        std::vector<WPARAM> states;

    protected:
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
            if (m == g_nCloudStateChangeMsg)
                states.push_back(w);
            return CWnd::WindowProc(m, w, l);
        }
    } log;
    ASSERT_TRUE(log.Create(nullptr, "log", WS_CHILD, CRect(0, 0, 5, 5), &desk.frame, 3));
    cloud->RegisterStateWindow(&log);

    auto stop = std::make_unique<ScriptedStop>();
    ScriptedStop* s = stop.get();
    // Can hand over the window only once, since the pointer is moved out; a second call would
    // return null. The update check and the file therefore have to share it, as the count of 1 at
    // the end confirms.
    host.makeStop = [&]() -> std::unique_ptr<IOnlineStopWindow> { return std::move(stop); };
    size_t reported = 0;
    s->onCheck = [&](int) {
        if (net->requests.empty())
            return;
        const size_t r = net->requests.size();
        // Each request is answered once, however many stop tests follow it.
        if (reported == r)
            return;
        reported = r;
        net->Report(NETVORA_XFER_BEGIN, 200, 4);
        Write(HostPathOf(*net->requests.back()->m_pDestination), "body");
        net->Report(NETVORA_XFER_END);
    };
    COnlineReference ref(CRin(12000345), "up970301.rcv");
    ref.SetTitle("Comets");
    EXPECT_TRUE(cloud->DownloadReference(ref));
    // Looks on disk and finds the file that the script wrote to the request's destination.
    EXPECT_TRUE(ref.IsAvailable());
    EXPECT_EQ(net->requests.size(), 2u); // the update check first
    // Checked before the message queue runs, so the announcement must have been delivered before
    // DownloadReference returned. The state changes below are posted and need desk.Run first.
    EXPECT_EQ(outer.rins, std::vector<WPARAM>{12000345});
    EXPECT_EQ(inner.rins, std::vector<WPARAM>{12000345});
    ASSERT_EQ(cloud->GetRunList().GetSize(), 1);
    EXPECT_STREQ(cloud->GetRunList()[0], "up970301.rcv");
    desk.Run();
    // One pair for each of the two transfers, the update check and the file: 3 while it runs, 2
    // when it is over.
    EXPECT_EQ(log.states, (std::vector<WPARAM>{3, 2, 3, 2}));
    EXPECT_EQ(host.stopWindows, 1);
}

// Joined to the download folder, this name would lead one level up, to an ini file in the program
// folder. It has to be refused before any request is made, and the reader is told.
TEST_F(Downloads, AHostileObjectNameNeverBecomesAPath) {
    ScriptedStop stop;
    EXPECT_FALSE(cloud->DownloadFile(&stop, "..\\ov01k7ms.ini", "Settings", nullptr, FALSE));
    EXPECT_TRUE(net->requests.empty());
    ASSERT_EQ(Texts().size(), 1u);
    // Looks for a part of the sentence only, so the rest of the wording is left open.
    EXPECT_NE(Texts()[0].find("cannot be downloaded"), std::string::npos);
}

TEST_F(Downloads, WithoutOnlineServicesNothingIsRequested) {
    // A second manager without a link, beside the connected one of the fixture. Its calls return
    // FALSE, each with one message of its own, and the list below follows the order of the calls.
    CCloud none(nullptr, &host);
    none.Initialize();
    ScriptedStop stop;
    EXPECT_FALSE(none.CheckForUpdates(&stop));
    EXPECT_FALSE(none.DownloadFile(&stop, "up970301.rcv", "Comets", nullptr, FALSE));
    EXPECT_FALSE(none.LaunchBrowser("http://example.org/"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Sorry.  The online system is not active.  Update file could not be "
                           "downloaded.",
                           "Sorry.  The online system is not active.  Updates file download could "
                           "not be completed.",
                           "The online system is not active.  Web browser cannot be launched."}));
}

} // namespace
} // namespace ov::testing
