#include "platform/afx/fixed_alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(FixedAlloc, CarvesBlocksAndReusesFreedUnits) {
    CFixedAlloc a(20, 4);
    EXPECT_EQ(a.GetAllocSize() % alignof(std::max_align_t), 0u);
    EXPECT_GE(a.GetAllocSize(), 20u);
    std::vector<void*> units;
    for (int i = 0; i < 9; ++i)
        units.push_back(a.Alloc());
    EXPECT_EQ(a.GetBlockCount(), 3u);
    EXPECT_EQ(a.GetInUse(), 9u);
    EXPECT_EQ(std::set<void*>(units.begin(), units.end()).size(), 9u);
    for (void* p : units) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, 0xAB, 20); // the whole unit is ours to write
    }
    // The last freed comes back first, and no new block is made for it.
    a.Free(units[4]);
    a.Free(units[7]);
    a.Free(nullptr);
    EXPECT_EQ(a.GetInUse(), 7u);
    EXPECT_EQ(a.Alloc(), units[7]);
    EXPECT_EQ(a.Alloc(), units[4]);
    EXPECT_EQ(a.GetBlockCount(), 3u);
    for (void* p : units)
        a.Free(p);
    a.FreeAll();
    EXPECT_EQ(a.GetBlockCount(), 0u);
    EXPECT_NE(a.Alloc(), nullptr); // and it starts again after FreeAll
    EXPECT_EQ(a.GetBlockCount(), 1u);
}

TEST(FixedAlloc, SharedBetweenThreads) {
    CFixedAlloc a(sizeof(int), 16);
    auto run = [&a] {
        std::vector<void*> mine;
        for (int round = 0; round < 200; ++round) {
            for (int i = 0; i < 50; ++i)
                mine.push_back(a.Alloc());
            for (void* p : mine)
                a.Free(p);
            mine.clear();
        }
    };
    std::thread t1(run), t2(run);
    t1.join();
    t2.join();
    EXPECT_EQ(a.GetInUse(), 0u);
    EXPECT_LE(a.GetBlockCount(), 7u); // at most 100 units were out at once
}

struct Pooled {
    virtual ~Pooled() = default;
    int value = 0;
    DECLARE_FIXED_ALLOC(Pooled)
};
IMPLEMENT_FIXED_ALLOC(Pooled, 8)

struct Bigger : Pooled {
    char more[64] = {};
};

TEST(FixedAlloc, ClassLevelNewAndDelete) {
    auto* first = new Pooled;
    first->value = 7;
    delete first;
    auto* again = new (std::nothrow) Pooled;
    EXPECT_EQ(again, first); // from the class's free chain
    EXPECT_EQ(again->value, 0);
    // A derived class of another size comes from the heap and goes back there
    // through the base's virtual destructor.
    Pooled* bigger = new Bigger;
    EXPECT_NE(bigger, first);
    delete bigger;
    delete again;
    std::vector<Pooled*> many(20);
    for (auto& p : many)
        p = new Pooled;
    for (auto* p : many)
        delete p;
}

} // namespace
