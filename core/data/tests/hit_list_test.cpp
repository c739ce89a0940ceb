// The hit list: walks with the shared cursor, bounds of random access, copies,
// and the array's growth policy.
#include <gtest/gtest.h>

#include "core/data/HitList.h"

#include <memory>

namespace {

// The offset is ten times the section, so the entry at index 2 holds 7 and 70. The caller must
// delete the list; the tests here hand it to a unique_ptr.
CHitList* Three() {
    auto* list = new CHitList;
    for (int s : {3, 5, 7})
        list->Add(CTextLocation(s, s * 10, 1));
    return list;
}

TEST(HitList, NewListIsEmpty) {
    CHitList list;
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CHitList)));
    EXPECT_STREQ(list.GetRuntimeClass()->m_lpszClassName, "CHitList");
}

TEST(HitList, WalkReturnsInsertionOrderThenStaysAtTheEnd) {
    std::unique_ptr<CHitList> list(Three());
    ASSERT_NE(list->GetFirst(), nullptr);
    EXPECT_EQ(list->GetNext()->GetSection(), 5);
    EXPECT_EQ(list->GetNext()->GetSection(), 7);
    EXPECT_EQ(list->GetNext(), nullptr);
    // Asked again past the end, the cursor neither wraps nor runs on; GetFirst restarts the walk.
    EXPECT_EQ(list->GetNext(), nullptr);
    EXPECT_EQ(list->GetFirst()->GetSection(), 3);
}

TEST(HitList, RandomAccessIsBoundedAndUnsigned) {
    std::unique_ptr<CHitList> list(Three());
    EXPECT_EQ(list->GetAt(2)->GetOffset(), 70);
    EXPECT_EQ(list->GetAt(3), nullptr);
    // -1 becomes the largest unsigned value, so an upper bound is enough to refuse it, as it
    // refuses index 3.
    EXPECT_EQ(list->GetAt((unsigned)-1), nullptr);
}

TEST(HitList, RemoveAllInTheMiddleOfAWalkEndsIt) {
    std::unique_ptr<CHitList> list(Three());
    // Sections 5 and 7 are still to come after this call, so the null below is the work of
    // RemoveAll.
    list->GetFirst();
    list->RemoveAll();
    EXPECT_EQ(list->GetNext(), nullptr);
    EXPECT_EQ(list->GetSize(), 0);
}

TEST(HitList, CopyToReplacesTheDestinationAndKeepsItsCursor) {
    std::unique_ptr<CHitList> source(Three());
    CHitList dest;
    dest.Add(CTextLocation(9, 9, 9));
    dest.Add(CTextLocation(8, 8, 8));
    dest.GetFirst();
    dest.GetNext(); // cursor 2
    source->CopyTo(&dest);
    ASSERT_EQ(dest.GetSize(), 3);
    EXPECT_EQ(dest.GetAt(1)->GetPacked(), source->GetAt(1)->GetPacked());
    EXPECT_NE(dest.GetAt(1), source->GetAt(1)); // copied, not shared
    // The copied sections are 3, 5 and 7 and the cursor is still 2, so the walk goes on at index 2
    // of the new contents.
    EXPECT_EQ(dest.GetNext()->GetSection(), 7);
    source->CopyTo(nullptr);
    CHitList empty;
    empty.CopyTo(&dest);
    EXPECT_EQ(dest.GetSize(), 0);
}

TEST(HitList, GrowsFromExactSizeInStepsOfTen) {
    CHitList list;
    // The counter is static and outlives each list, so just the difference from here on is of use.
    const long before = CTextLocationArray::s_nAllocations;
    for (int i = 0; i < 11; ++i)
        list.Add(CTextLocation(i, 0, 0));
    // The second Add grows the array by ten, which leaves room up to the eleventh entry.
    EXPECT_EQ(CTextLocationArray::s_nAllocations - before, 2); // capacity 1, then 11
    list.Add(CTextLocation(11, 0, 0));
    EXPECT_EQ(CTextLocationArray::s_nAllocations - before, 3); // then 21
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list.GetAt((unsigned)i)->GetSection(), i);
}

} // namespace
