#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/fs/path.h"
#include "platform/kernel/environment.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/vmem.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/temp_dir.h"

namespace {

class VmemTest : public ::testing::Test {
protected:
    void SetUp() override {
        VM_shutdown();
        ov::testing::WriteHostFile(m_drives.cRoot() + "/SWAP/.keep", "");
        SetEnvironmentVariable("VMPATH", "C:\\SWAP");
        VM_set_folder_setting("");
        m_box.onShown = [this](const auto& box) { messages.push_back(box.text); };
    }
    void TearDown() override {
        VM_shutdown();
        SetEnvironmentVariable("VMPATH", nullptr);
    }
    // The host folder behind C:\SWAP.
    std::string SwapHost() const { return m_drives.cRoot() + "/SWAP"; }
    std::vector<std::string> messages;
    ov::testing::DriveFixture m_drives;

private:
    ov::testing::RecordingMessageBox m_box;
};

TEST_F(VmemTest, SizeLimitsAndSmallObjects) {
    ASSERT_EQ(VM_init(), 0);
    EXPECT_EQ(VM_reserve(1), 200000);
    VMHANDLE big = VM_alloc(63000, 1);
    EXPECT_NE(big, 0);
    EXPECT_EQ(VM_alloc(63001, 0), 0);
    VMHANDLE small = VM_alloc(14, 1);
    ASSERT_NE(small, 0);
    auto* p = static_cast<unsigned char*>(VM_deref(small, 0, 0));
    EXPECT_EQ(std::vector<unsigned char>(p, p + 14), std::vector<unsigned char>(14, 0));
    long freeBefore = VM_stats().freeBytes;
    VMHANDLE fifteen = VM_alloc(15, 0);
    EXPECT_EQ(VM_stats().freeBytes, freeBefore - 16); // a pool object, 8-byte granules
    EXPECT_EQ(VM_stats().freeBytes + 63000 + 16 + 8 * 4 /* block headers */, 200000 - 0);
    VM_free(fifteen);
    VM_free(big);
    VM_free(small);
    EXPECT_EQ(VM_deref(small, 0, 0), nullptr);
    EXPECT_EQ(VM_deref(0, 0, 0), nullptr);
}

// One deterministic workload of allocations, writes, reads, resizes, pins and
// frees, checked against a plain copy of every object as it goes.
struct WorkloadResult {
    std::vector<uint32_t> sums;
    VmStats stats;
};

WorkloadResult RunWorkload(long poolCeiling) {
    EXPECT_EQ(VM_init(), 0);
    if (poolCeiling)
        VM_reserve_at_most(poolCeiling);
    std::mt19937 rng(7);
    std::map<VMHANDLE, std::vector<uint8_t>> shadow;
    std::vector<VMHANDLE> live;
    std::vector<VMHANDLE> pinned;
    WorkloadResult r;
    auto check = [&](VMHANDLE h) {
        auto* p = static_cast<uint8_t*>(VM_deref(h, 0, 0));
        EXPECT_NE(p, nullptr);
        if (!p)
            return;
        const auto& s = shadow[h];
        EXPECT_EQ(std::memcmp(p, s.data(), s.size()), 0) << "handle " << h;
        uint32_t sum = 0;
        for (uint8_t b : s)
            sum = sum * 31 + b;
        r.sums.push_back(sum);
    };
    for (int step = 0; step < 3000; ++step) {
        int what = static_cast<int>(rng() % 10);
        if (what < 4 || live.size() < 4) {
            unsigned size = rng() % 3 == 0 ? 1 + rng() % 14 : 15 + rng() % 6000;
            VMHANDLE h = VM_alloc(size, 0);
            EXPECT_NE(h, 0);
            if (!h)
                continue;
            auto* p = static_cast<uint8_t*>(VM_deref(h, 1, 0));
            std::vector<uint8_t> bytes(size);
            for (auto& b : bytes)
                b = static_cast<uint8_t>(rng());
            std::memcpy(p, bytes.data(), size);
            shadow[h] = std::move(bytes);
            live.push_back(h);
        } else if (what < 7) {
            check(live[rng() % live.size()]);
        } else if (what == 7) {
            size_t i = rng() % live.size();
            VMHANDLE h = live[i];
            unsigned size = 15 + rng() % 6000;
            VMHANDLE nh = VM_realloc(h, size);
            if (!nh) {
                // The new object pushed the old one out; copy by hand instead.
                std::vector<uint8_t> keep(static_cast<uint8_t*>(VM_deref(h, 0, 0)),
                                          static_cast<uint8_t*>(VM_deref(h, 0, 0)) + VM_size(h));
                nh = VM_alloc(size, 0);
                std::memcpy(VM_deref(nh, 1, 0), keep.data(), std::min<size_t>(size, keep.size()));
                VM_free(h);
            }
            if (nh) {
                auto& s = shadow[h];
                std::vector<uint8_t> bytes(size, 0);
                std::memcpy(bytes.data(), s.data(), std::min<size_t>(size, s.size()));
                auto* p = static_cast<uint8_t*>(VM_deref(nh, 1, 0));
                std::memcpy(p, bytes.data(), size); // the tail beyond the old size is ours to fill
                shadow.erase(h);
                shadow[nh] = std::move(bytes);
                live[i] = nh;
                for (auto& q : pinned)
                    if (q == h)
                        q = 0;
            }
        } else if (what == 8 && live.size() > 8) {
            size_t i = rng() % live.size();
            VMHANDLE h = live[i];
            for (auto& q : pinned)
                if (q == h)
                    q = 0;
            VM_free(h);
            shadow.erase(h);
            live.erase(live.begin() + static_cast<long>(i));
        } else {
            if (pinned.size() < 3) {
                VMHANDLE h = live[rng() % live.size()];
                if (VM_size(h) < 3000 && VM_deref(h, 0, 1))
                    pinned.push_back(h);
            } else {
                if (pinned.front())
                    VM_unfreeze(pinned.front());
                pinned.erase(pinned.begin());
            }
        }
    }
    for (VMHANDLE h : live)
        check(h);
    r.stats = VM_stats();
    return r;
}

TEST_F(VmemTest, TinyPoolPagesAndCompactsWithTheSameResults) {
    WorkloadResult roomy = RunWorkload(0);
    EXPECT_EQ(roomy.stats.pageOuts, 0);
    VM_shutdown();
    WorkloadResult tiny = RunWorkload(24000);
    EXPECT_EQ(tiny.stats.poolTotal, 24000);
    EXPECT_GT(tiny.stats.pageOuts, 100);
    EXPECT_GT(tiny.stats.pageIns, 100);
    EXPECT_GT(tiny.stats.compactions, 0);
    EXPECT_EQ(roomy.sums, tiny.sums);
    EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(VmemTest, PinsAreCountedSoOneReaderCannotUnpinAnother) {
    ASSERT_EQ(VM_init(), 0);
    VM_reserve_at_most(16000);
    VMHANDLE a = VM_alloc(6000, 1);
    void* first = VM_deref(a, 0, 1);
    void* second = VM_deref(a, 0, 1); // a second reader of the same page
    EXPECT_EQ(first, second);
    VM_unfreeze(a); // the first reader moves on
    // Pressure: everything else must page out around the pinned object.
    std::vector<VMHANDLE> others;
    for (int i = 0; i < 10; ++i)
        others.push_back(VM_alloc(4000, 1));
    EXPECT_EQ(VM_deref(a, 0, 0), second) << "a pinned object moved or was paged out";
    VM_unfreeze(a);
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(VM_deref(others[size_t(i)], 0, 0), nullptr);
    EXPECT_GT(VM_stats().pageOuts, 0);
}

TEST_F(VmemTest, FailedSwapWriteIsAnErrorAndLosesNothing) {
    ASSERT_EQ(VM_init(), 0);
    VM_reserve_at_most(16000);
    VM_limit_swap_file(0); // the disk is full
    VMHANDLE a = VM_alloc(7000, 0);
    std::memset(VM_deref(a, 1, 0), 0x5A, 7000);
    VMHANDLE b = VM_alloc(7000, 0);
    std::memset(VM_deref(b, 1, 0), 0x6B, 7000);
    EXPECT_EQ(VM_alloc(7000, 0), 0) << "a page-out that could not be written counted as done";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "\nVM system error - disk_next, write - possibly out of disk space.\n");
    auto* pa = static_cast<uint8_t*>(VM_deref(a, 0, 0));
    auto* pb = static_cast<uint8_t*>(VM_deref(b, 0, 0));
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa[0], 0x5A);
    EXPECT_EQ(pa[6999], 0x5A);
    EXPECT_EQ(pb[6999], 0x6B);
    VM_limit_swap_file(-1);
    EXPECT_NE(VM_alloc(7000, 0), 0);
}

TEST_F(VmemTest, ShortAppendCompactsTheSwapFileAndRetries) {
    ASSERT_EQ(VM_init(), 0);
    VM_reserve_at_most(16000);
    std::vector<VMHANDLE> h;
    for (int i = 0; i < 6; ++i) {
        h.push_back(VM_alloc(5000, 0));
        std::memset(VM_deref(h.back(), 1, 0), 'a' + i, 5000);
    }
    // Read two paged-out objects back: they keep their disk copies, which a
    // packing of the file may take from them.
    ASSERT_NE(VM_deref(h[0], 0, 0), nullptr);
    ASSERT_NE(VM_deref(h[1], 0, 0), nullptr);
    VM_limit_swap_file(VM_stats().swapEnd); // the disk is full at the current end
    for (int i = 6; i < 8; ++i) {
        h.push_back(VM_alloc(5000, 0));
        ASSERT_NE(h.back(), 0) << i;
        std::memset(VM_deref(h.back(), 1, 0), 'a' + i, 5000);
    }
    EXPECT_TRUE(messages.empty());
    VM_limit_swap_file(-1); // reading them all back needs room again
    for (size_t i = 0; i < h.size(); ++i) {
        auto* p = static_cast<uint8_t*>(VM_deref(h[i], 0, 0));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p[0], 'a' + int(i));
        EXPECT_EQ(p[4999], 'a' + int(i));
    }
}

// A page-out writes the next oldest objects new to the swap file with it and
// keeps them in memory clean: their own page-outs write nothing, and one
// changed in between is written again.
TEST_F(VmemTest, ObjectsWrittenTogetherGoLaterWithoutAWriteUnlessChanged) {
    ASSERT_EQ(VM_init(), 0);
    VM_reserve_at_most(24000); // room for four objects of 5,000 bytes
    std::vector<VMHANDLE> h;
    std::string fill = "abcdefgh";
    auto add = [&](int i) {
        h.push_back(VM_alloc(5000, 0));
        ASSERT_NE(h.back(), 0) << i;
        std::memset(VM_deref(h.back(), 1, 0), fill[static_cast<size_t>(i)], 5000);
    };
    for (int i = 0; i < 4; ++i)
        add(i);
    VmStats before = VM_stats();
    add(4); // a goes, and b and c with it
    EXPECT_EQ(VM_stats().pageOuts, before.pageOuts + 1);
    EXPECT_EQ(VM_stats().swapWrites, before.swapWrites + 1);
    fill[2] = 'C';
    std::memset(VM_deref(h[2], 1, 0), 'C', 5000); // c changes after it was written
    before = VM_stats();
    add(5); // b goes
    EXPECT_EQ(VM_stats().pageOuts, before.pageOuts + 1);
    EXPECT_EQ(VM_stats().swapWrites, before.swapWrites) << "b was written already";
    add(6);
    add(7);
    for (size_t i = 0; i < h.size(); ++i) {
        auto* p = static_cast<uint8_t*>(VM_deref(h[i], 0, 0));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p[0], fill[i]) << i;
        EXPECT_EQ(p[4999], fill[i]) << i;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(VmemTest, ReallocThatPagesOutTheOldObjectFailsAndKeepsIt) {
    ASSERT_EQ(VM_init(), 0);
    VM_reserve_at_most(8000);
    VMHANDLE a = VM_alloc(5000, 0);
    std::memset(VM_deref(a, 1, 0), 0x33, 5000);
    EXPECT_EQ(VM_realloc(a, 5000), a);
    EXPECT_EQ(VM_realloc(a, 6000), 0);
    auto* p = static_cast<uint8_t*>(VM_deref(a, 0, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[4999], 0x33);
    VMHANDLE s = VM_alloc(10, 1);
    EXPECT_EQ(VM_realloc(s, 14), s);
    // A discardable object dropped to make room for its new copy has nothing
    // left to copy from: the realloc fails and the owner reads it again.
    VM_free(a);
    VMHANDLE d = VM_alloc(5000, 1);
    VM_discardable(d);
    EXPECT_EQ(VM_realloc(d, 6000), 0);
    EXPECT_TRUE(VM_dropped(d));
    VM_free(d);
    EXPECT_TRUE(messages.empty());
}

TEST_F(VmemTest, DiscardableObjectIsDroppedNotWritten) {
    ASSERT_EQ(VM_init(), 0);
    VM_reserve_at_most(16000);
    VMHANDLE copy = VM_alloc(6000, 1);
    VM_discardable(copy);
    VMHANDLE keep = VM_alloc(6000, 1);
    std::memset(VM_deref(keep, 1, 0), 0x44, 6000);
    for (int i = 0; i < 3; ++i)
        VM_alloc(6000, 1); // pressure: the oldest go
    EXPECT_EQ(VM_deref(copy, 0, 0), nullptr);
    EXPECT_TRUE(VM_dropped(copy));
    EXPECT_EQ(VM_stats().drops, 1);
    auto* p = static_cast<uint8_t*>(VM_deref(keep, 0, 0));
    ASSERT_NE(p, nullptr) << "an ordinary object comes back from the swap file";
    EXPECT_EQ(p[5999], 0x44);
    VM_free(copy);
    EXPECT_FALSE(VM_dropped(copy));
}

// An object a reader has walked past goes out before one still to be read,
// however recently it was used; a pinned one stays put.
TEST_F(VmemTest, AgedObjectIsTheFirstToGo) {
    ASSERT_EQ(VM_init(), 0);
    VM_reserve_at_most(16000);
    VMHANDLE unread = VM_alloc(6000, 0);
    std::memset(VM_deref(unread, 1, 0), 0x11, 6000);
    VMHANDLE walked = VM_alloc(6000, 0);
    std::memset(VM_deref(walked, 1, 0), 0x22, 6000);
    VM_age(walked);
    VMHANDLE pinned = VM_alloc(10, 1); // small: nothing to age
    VM_deref(pinned, 0, 1);
    VM_age(pinned);
    VM_unfreeze(pinned);
    long outs = VM_stats().pageOuts;
    VMHANDLE next = VM_alloc(6000, 1);
    ASSERT_NE(next, 0);
    EXPECT_EQ(VM_stats().pageOuts, outs + 1);
    long ins = VM_stats().pageIns;
    auto* u = static_cast<uint8_t*>(VM_deref(unread, 0, 0));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u[5999], 0x11);
    EXPECT_EQ(VM_stats().pageIns, ins) << "the object not read yet stayed in memory";
    auto* w = static_cast<uint8_t*>(VM_deref(walked, 0, 0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w[5999], 0x22);
    EXPECT_EQ(VM_stats().pageIns, ins + 1) << "the aged object came back from the swap file";
    EXPECT_TRUE(messages.empty());
}

TEST_F(VmemTest, SwapFileIsPrivateAndExclusive) {
    ASSERT_EQ(VM_init(), 0);
    std::string windows = VM_swap_path();
    ASSERT_EQ(windows.rfind("C:\\SWAP\\ov01k7ms-vm\\vm" + std::to_string(::getpid()) + "-", 0), 0u)
        << windows;
    auto host = pl::ToHostPath(windows);
    ASSERT_TRUE(host);
    std::string folder = SwapHost() + "/ov01k7ms-vm";
    struct stat st;
    ASSERT_EQ(::stat(host->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A stale file of a dead run goes; a stranger's file stays.
    ov::testing::WriteHostFile(folder + "/vm4194309-abcdef", "x");
    ov::testing::WriteHostFile(folder + "/vmnotours", "x");
    VM_remove_stale_swap_files();
    EXPECT_FALSE(ov::testing::HostFileExists(folder + "/vm4194309-abcdef"));
    EXPECT_TRUE(ov::testing::HostFileExists(folder + "/vmnotours"));
    EXPECT_TRUE(ov::testing::HostFileExists(*host));
    VM_end();
    EXPECT_FALSE(ov::testing::HostFileExists(*host));
}

TEST_F(VmemTest, ForeignFolderInTheSwapPlaceIsNotUsed) {
    // Someone else's link where our folder would be: we do not follow it, and
    // the swap file goes to the program's temporary folder instead.
    std::string target = m_drives.dir() / "elsewhere";
    ASSERT_EQ(::mkdir(target.c_str(), 0777), 0);
    ASSERT_EQ(::symlink(target.c_str(), (SwapHost() + "/ov01k7ms-vm").c_str()), 0);
    ASSERT_EQ(VM_init(), 0);
    EXPECT_EQ(VM_swap_path().rfind("C:\\OV01K7MS\\TEMP\\ov01k7ms-vm\\vm", 0), 0u) << VM_swap_path();
}

TEST_F(VmemTest, SwapFolderComesFromTheSettingThenVmpathThenTemp) {
    ov::testing::WriteHostFile(m_drives.cRoot() + "/TFL/.keep", "");
    VM_set_folder_setting("C:\\TFL\\");
    ASSERT_EQ(VM_init(), 0);
    EXPECT_EQ(VM_swap_path().rfind("C:\\TFL\\ov01k7ms-vm\\vm", 0), 0u) << VM_swap_path();
    VM_end();
    VM_set_folder_setting("");
    SetEnvironmentVariable("VMPATH", nullptr);
    ASSERT_EQ(VM_init(), 0);
    // TEMP as the program sees it: its own temporary folder, not the host's.
    EXPECT_EQ(VM_swap_path().rfind("C:\\OV01K7MS\\TEMP\\ov01k7ms-vm\\vm", 0), 0u) << VM_swap_path();
    EXPECT_TRUE(messages.empty());
}

TEST_F(VmemTest, MissingParentOfTheSwapFolderIsReportedAndWorkGoesOn) {
    SetEnvironmentVariable("VMPATH", "C:\\NO\\SUCH");
    ASSERT_EQ(VM_init(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(
        messages[0].rfind("Failed to create this directory for the virtual memory file.\n", 0), 0u);
    EXPECT_FALSE(VM_swap_path().empty());
}

} // namespace
