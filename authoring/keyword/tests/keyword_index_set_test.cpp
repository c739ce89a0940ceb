#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "authoring/keyword/KeywordIndexBuilder.h"
#include "authoring/keyword/KeywordIndexSet.h"
#include "search/keyword/tests/kw_fixture.h"

using namespace ov::authoring;

namespace {

struct Killed {};

// The runtime's calls until the budget of changes is spent; then the work
// stops where it stands, as a kill would stop it.
class KilledAfter : public IndexSetFiles {
public:
    explicit KilledAfter(int steps) : m_left(steps) {}
    bool MakeFolder(const std::string& p) override {
        return Step() && IndexSetFiles::MakeFolder(p);
    }
    bool WriteFile(const std::string& p, std::string_view b) override {
        return Step() && IndexSetFiles::WriteFile(p, b);
    }
    bool Replace(const std::string& a, const std::string& b) override {
        return Step() && IndexSetFiles::Replace(a, b);
    }
    bool Remove(const std::string& p) override { return Step() && IndexSetFiles::Remove(p); }
    bool RemoveFolder(const std::string& p) override {
        return Step() && IndexSetFiles::RemoveFolder(p);
    }
    int used = 0;

private:
    bool Step() {
        if (m_left-- <= 0)
            throw Killed{};
        ++used;
        return true;
    }
    int m_left;
};

// A disk that fills up at the n-th file written.
class FullAfter : public IndexSetFiles {
public:
    explicit FullAfter(int files) : m_left(files) {}
    bool WriteFile(const std::string& p, std::string_view b) override {
        if (m_left-- <= 0) {
            errno = ENOSPC;
            return false;
        }
        return IndexSetFiles::WriteFile(p, b);
    }

private:
    int m_left;
};

enum class Seen { Old, New, Refused };

Seen WhatTheEngineSees(KwFixture& f) {
    f.messages.clear();
    bool started = f.Start();
    Seen seen = !started ? Seen::Refused : kw_search("tiger") ? Seen::New : Seen::Old;
    if (started) {
        EXPECT_NE(kw_search("zebra"), nullptr);
    }
    kw_end();
    VM_shutdown();
    return seen;
}

struct Sets {
    KeywordIndexBuilder old, fresh;
    Sets() {
        old.Add(KeywordDocument{1, {KeywordSection{0, {"zebra lion"}}}});
        fresh.Add(KeywordDocument{1, {KeywordSection{0, {"zebra lion tiger zoo"}}}});
    }
};

TEST(KeywordIndexSet, AWriteStoppedAtAnyStepLeavesTheOldSetOrTheNewOneWhole) {
    Sets s;
    int steps = 0;
    {
        KwFixture f;
        f.Write(s.old);
        KilledAfter counting(1000);
        std::string error;
        ASSERT_TRUE(s.fresh.Write(f.IndexFolder(), &error, &counting)) << error;
        steps = counting.used;
    }
    ASSERT_GT(steps, 8);
    int refused = 0;
    for (int k = 0; k <= steps; ++k) {
        KwFixture f;
        f.Write(s.old);
        KilledAfter killer(k);
        std::string error;
        bool finished = false;
        try {
            finished = s.fresh.Write(f.IndexFolder(), &error, &killer);
        } catch (const Killed&) {
        }
        EXPECT_EQ(finished, k == steps) << k;
        // Once the staging folder, the six files and the commit mark are
        // written, the new set is the one that comes: a stop while they were
        // moved in is finished by the engine before it reads.
        const int committed = 1 + 6 + 2;
        Seen seen = WhatTheEngineSees(f);
        refused += seen == Seen::Refused;
        EXPECT_EQ(seen, k >= committed ? Seen::New : Seen::Old) << k;
        EXPECT_TRUE(f.messages.empty()) << k << ": " << f.messages.front();
        // The next run throws away what an uncommitted one left (the engine
        // leaves a folder without its mark alone: a writer may be at work).
        IndexSetFiles runtime;
        ASSERT_TRUE(FinishIndexSet(f.IndexFolder(), runtime, &error)) << error;
        EXPECT_EQ(WhatTheEngineSees(f), seen) << k;
        EXPECT_FALSE(ov::testing::HostFileExists(f.IndexHostFolder() + "/" + kIndexStagingFolder))
            << k;
    }
    EXPECT_EQ(refused, 0);
}

TEST(KeywordIndexSet, AFullDiskLeavesTheOldSetAndNoStagingFolder) {
    Sets s;
    for (int files = 0; files <= 6; ++files) {
        KwFixture f;
        f.Write(s.old);
        FullAfter full(files);
        std::string error;
        EXPECT_FALSE(s.fresh.Write(f.IndexFolder(), &error, &full)) << files;
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_FALSE(ov::testing::HostFileExists(f.IndexHostFolder() + "/" + kIndexStagingFolder));
        EXPECT_EQ(WhatTheEngineSees(f), Seen::Old) << files;
    }
}

} // namespace
