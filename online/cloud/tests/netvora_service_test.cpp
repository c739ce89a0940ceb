// The online manager over the connection library's own manager, the
// existing-connection dialer and the transfer library, against the sample
// online service on loopback; and a whole Update Now the same way.
#include "OnlineFixture.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/onlineservice/OnlineServiceWriter.h"
#include "connection/settings/netvcmn.h"
#include "core/data/XDatabase.h"
#include "online/cloud/NetvoraConnection.h"
#include "online/cloud/OnlineMessages.h"
#include "online/update/FlagFileParser.h"
#include "online/update/UpdateProcess.h"
#include "platform/kernel/clock.h"
#include "testing/built_components.h"
#include "testing/online_service_peer.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace ov::testing {
namespace {

namespace fs = std::filesystem;

class RealManager : public LoopbackOnlineTest {
protected:
    void SetUp() override {
        LoopbackOnlineTest::SetUp();
        if (IsSkipped())
            return;
        dlrSetConfiguredIsp("Generic Dialer");
        dlrSetDialerDll("Generic Dialer", "QDLGENRC.DLL");
        dlrSetSupportDll("Generic Dialer", "NETVHTTP.DLL");

        authoring::OnlineServiceOptions options;
        options.corpus = OV_CORPUS_DIR;
        options.extraListLines = {"UP:..\\..\\ov01k7ms.ini", "UPSZ:10"};
        service = authoring::MakeOnlineService(options);
        service.objects["slow000001.dat"] = std::string(48 * 1024, 'x');
        authoring::WriteOnlineService(service, site.path());
        StartPeer();
        cloud = std::make_unique<TestCloud>(NetvoraConnectionFactory(&components), &host);
        ASSERT_EQ(cloud->Initialize(), 1) << ::testing::PrintToString(Texts());
        stop.pump = true;
    }
    BuiltComponents components{QDLGENRC_LIBRARY, NETVHTTP_LIBRARY};
    authoring::OnlineService service;
    ScriptedStop stop;
};

TEST_F(RealManager, ChecksDownloadsAndTellsItsWindowsOfTheTransfers) {
    StateWindow watcher;
    ASSERT_TRUE(watcher.Make(&desk.frame));
    // A connection that other software made: online, and not the program's to end.
    EXPECT_EQ(cloud->RegisterStateWindow(&watcher), CCloud::stateOnline);
    EXPECT_TRUE(cloud->IsConnectionNotOurs());

    ASSERT_TRUE(cloud->CheckForUpdates(&stop)) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Downloaded("online.upd"), service.list);
    for (const char* name : {"up200101.001", "mb200101.001", "mp200101.gif", "kx201901.rcv",
                             "flg00001.inc", "flg00002.inc"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(cloud->DownloadFile(&stop, name, name, nullptr, TRUE));
        EXPECT_EQ(Downloaded(name), service.objects.at(name));
    }
    desk.Run();
    // Each transfer: online with a transfer running, then online again.
    ASSERT_EQ(watcher.states.size(), 14u);
    for (size_t i = 0; i < watcher.states.size(); ++i)
        EXPECT_EQ(watcher.states[i], i % 2 ? CCloud::stateOnline : CCloud::stateTransfer) << i;

    // A name from the list that is a path is never asked for.
    EXPECT_FALSE(cloud->DownloadFile(&stop, "..\\..\\ov01k7ms.ini", "an update", nullptr, TRUE));
    EXPECT_EQ(Texts().size(), 1u) << ::testing::PrintToString(Texts());
    watcher.DestroyWindow();
}

TEST_F(RealManager, AStopWhilePendingOrTransferringEndsTheTransfer) {
    // Stopped as soon as the request is under way.
    stop.onCheck = [&](int) { stop.stopped = cloud->IsDownloading(); };
    EXPECT_FALSE(cloud->DownloadFile(&stop, "slow000001.dat", "Slow", nullptr, FALSE));
    EXPECT_EQ(stop.Count("File download cancelled.  One moment please..."), 1);

    // Stopped once the first bytes came.
    ScriptedStop later;
    later.pump = true;
    later.onCheck = [&](int) {
        for (int p : later.progress)
            if (p > 0)
                later.stopped = TRUE;
    };
    EXPECT_FALSE(cloud->DownloadFile(&later, "slow000001.dat", "Slow", nullptr, FALSE));
    EXPECT_EQ(later.Count("File download cancelled.  One moment please..."), 1);
    EXPECT_GE(later.Count("Downloading Slow."), 1);
    EXPECT_FALSE(fs::exists(HostPath("download/slow000001.dat")));
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(cloud->GetState(), CCloud::stateOnline);
}

TEST_F(RealManager, UpdateNowRunsWhole) {
    authoring::WriteMainDatabase(HostPath("ov01k7.mdb"),
                                 authoring::ReadCorpusFolder(OV_CORPUS_DIR "/db"));
    COVDatabase database;
    database.OpenHostPath(HostPath("ov01k7.mdb"), FALSE, FALSE);
    // No stop window of the program's and no main window to tell.
    host.makeStop = [] { return std::unique_ptr<IOnlineStopWindow>(); };
    host.main = nullptr;
    CUpdateProcess process(*cloud, &host, &database);
    BOOL notice = FALSE;
    answers = {IDOK};
    process.RunUpdate(nullptr, &notice);
    // The hostile name is refused and named; everything else came.
    EXPECT_FALSE(process.GetOutcome().complete);
    ASSERT_EQ(process.GetOutcome().notArrived.size(), 1u);
    EXPECT_STREQ(process.GetOutcome().notArrived[0],
                 "..\\..\\ov01k7ms.ini (not a valid file name)");
    for (const char* name : {"up200101.001", "mb200101.001", "mp200101.gif", "kx201901.rcv"})
        EXPECT_EQ(Downloaded(name), service.objects.at(name)) << name;
    // Both flag increments applied, and then removed.
    EXPECT_EQ(LastFlagIncrement(&database), 2);
    EXPECT_FALSE(fs::exists(HostPath("download/flg00001.inc")));
    EXPECT_EQ(Texts().size(), 1u) << ::testing::PrintToString(Texts());
    database.Close();
}

} // namespace
} // namespace ov::testing
