// The online manager against the sample online service on loopback: nginx
// serving what our writer made, reached through the real transfer library.
#include "OnlineFixture.h"
#include "authoring/onlineservice/OnlineServiceWriter.h"
#include "connection/settings/netvcmn.h"
#include "online/cloud/OnlineReference.h"
#include "platform/kernel/clock.h"
#include "testing/online_service_peer.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace ov::testing {
namespace {

namespace fs = std::filesystem;
using namespace ov::authoring;

// The names a list gives under one key ("UP:a|b" lines).
std::vector<std::string> Listed(const std::string& list, const std::string& key) {
    std::vector<std::string> names;
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(key + ":", 0) != 0)
            continue;
        std::istringstream values(line.substr(key.size() + 1));
        std::string v;
        while (std::getline(values, v, '|'))
            if (!v.empty())
                names.push_back(v);
    }
    return names;
}

class Service : public LoopbackOnlineTest {
protected:
    void Serve(const std::vector<std::string>& extraLines = {}) {
        OnlineServiceOptions options;
        options.corpus = OV_CORPUS_DIR;
        options.extraListLines = extraLines;
        service = MakeOnlineService(options);
        service.objects["slow000001.dat"] = std::string(48 * 1024, 'x');
        WriteOnlineService(service, site.path());
        StartPeer();
        MakeCloud(false);
        net->realTransfers = true;
        net->isConnected = NETVORA_ALWAYS_CONNECTED;
        ASSERT_EQ(cloud->Initialize(), 1);
        stop.pump = true;
    }

    OnlineService service;
    ScriptedStop stop;
};

TEST_F(Service, TheUpdateCheckAndEveryListedFileComeFromTheService) {
    Serve();
    ASSERT_TRUE(cloud->CheckForUpdates(&stop)) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Downloaded("online.upd"), service.list);
    EXPECT_FALSE(Exists(HostPath("download/online.tmp")));
    std::vector<std::string> names;
    for (const char* key : {"FL", "UP", "MB", "MBGIF", "SO"})
        for (const std::string& n : Listed(Downloaded("online.upd"), key))
            names.push_back(n);
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(cloud->DownloadFile(&stop, name.c_str(), name.c_str(), nullptr, TRUE));
        EXPECT_EQ(Downloaded(name), service.objects.at(name));
    }
    // An online article that a list points to, announced once it is there.
    COnlineReference ref(CRin(11100001), "100001.rcv");
    ref.SetTitle("Universe");
    EXPECT_FALSE(ref.IsAvailable());
    EXPECT_TRUE(cloud->DownloadReference(ref));
    EXPECT_TRUE(ref.IsAvailable());
    // Only the first download of the run asked for the list.
    EXPECT_EQ(net->urls.front(), peer->Site() + "nph-identify");
    EXPECT_EQ(std::count(net->urls.begin(), net->urls.end(), peer->Site() + "nph-identify"), 1);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(Service, AStopWhilePendingOrWhileTransferringCancelsTheTransfer) {
    Serve();
    // Stopped at once: the request is cancelled before its body begins.
    stop.onCheck = [&](int) {
        if (!net->requests.empty())
            stop.stopped = TRUE;
    };
    EXPECT_FALSE(cloud->DownloadFile(&stop, "slow000001.dat", "Slow", nullptr, FALSE));
    EXPECT_EQ(net->cancels, 1);
    EXPECT_EQ(stop.Count("File download cancelled.  One moment please..."), 1);

    // Stopped once bytes arrive: the running transfer is cancelled.
    ScriptedStop later;
    later.pump = true;
    later.onCheck = [&](int) {
        for (int p : later.progress)
            if (p > 0)
                later.stopped = TRUE;
    };
    EXPECT_FALSE(cloud->DownloadFile(&later, "slow000001.dat", "Slow", nullptr, FALSE));
    EXPECT_EQ(net->cancels, 2);
    EXPECT_EQ(later.Count("File download cancelled.  One moment please..."), 1);
    EXPECT_GE(later.Count("Downloading Slow."), 1);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(cloud->GetState(), CCloud::stateOnline);
}

TEST_F(Service, AHostileListNamesNoFileOutsideTheDownloadFolder) {
    Serve({"UP:..\\..\\ov01k7ms.ini|up200101.001", "SO:../../escape.rcv"});
    ASSERT_TRUE(cloud->CheckForUpdates(&stop));
    const size_t before = net->requests.size();
    for (const char* key : {"UP", "SO"}) {
        for (const std::string& name : Listed(Downloaded("online.upd"), key)) {
            SCOPED_TRACE(name);
            const bool plain = name.find_first_of("\\/") == std::string::npos;
            EXPECT_EQ(cloud->DownloadFile(&stop, name.c_str(), "an update", nullptr, FALSE),
                      plain ? TRUE : FALSE);
        }
    }
    // Only the plain names were asked for: two updates and the Spotlight On.
    EXPECT_EQ(net->requests.size() - before, 3u);
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_FALSE(Exists(drives.cRoot() + "/escape.rcv"));
    EXPECT_EQ(Downloaded("up200101.001"), service.objects.at("up200101.001"));
}

// The service answers a missing object with 404: the reader is asked, and No ends it.
TEST_F(Service, AMissingObjectIsReportedWithTheServersAnswer) {
    Serve();
    answers = {IDNO};
    EXPECT_FALSE(cloud->DownloadFile(&stop, "up199901.001", "January 1999", nullptr, FALSE));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].rfind("The January 1999 file download failed.", 0), 0u) << Texts()[0];
    EXPECT_TRUE(boxes.boxes[0].type & MB_YESNO);
}

} // namespace
} // namespace ov::testing
