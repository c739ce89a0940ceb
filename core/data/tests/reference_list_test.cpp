/*
 * Checks a list that owns its references: walking and deleting with the shared cursor, filtered
 * copies, merging, and what is left after a clone fails. The tests fill lists with counted
 * references, whose static counter shows how many are alive. TearDown runs after a test's local
 * lists are destroyed and expects that counter to be back at zero, so both a leak and a double
 * delete show up there. The same static state can make cloning fail after a set number of clones.
 */
#include "core/data/ReferenceList.h"

#include "CountedReference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks with the list's own cursor, so a call disturbs any walk under way and the list cannot be
// const.
std::vector<long> Rins(CReferenceList& list) {
    std::vector<long> out;
    for (CReference* r = list.GetFirst(); r; r = list.GetNext())
        out.push_back(r->GetRin());
    return out;
}

class ReferenceListTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The setting is static and would reach into the next test; -1 turns the failure off.
        ReferenceCounts::clonesBeforeFailure = -1;
        // Every reference made by a test is gone again: deleted once each.
        EXPECT_EQ(ReferenceCounts::alive, 0);
    }
};

TEST_F(ReferenceListTest, CursorIndexAndDelete) {
    CReferenceList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetFirst(), nullptr);
    for (long r : {1, 2, 3})
        list.Add(new CCountedReference(r));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(2)->GetRin(), 3);
    EXPECT_EQ(list.DeleteAt(5), nullptr);
    EXPECT_EQ(list.DeleteAt(-1), nullptr);
    EXPECT_EQ(list.GetCount(), 3);

    // Deleting the element under the cursor moves the cursor on.
    EXPECT_EQ(list.GetFirst()->GetRin(), 1);
    EXPECT_NE(list.DeleteAt(1), nullptr);
    EXPECT_EQ(ReferenceCounts::alive, 2);
    // The cursor was on element 2, the one deleted, so 3 comes next.
    EXPECT_EQ(list.GetNext()->GetRin(), 3);
    EXPECT_EQ(list.GetNext(), nullptr);

    // Removing hands the element over without deleting it.
    list.GetFirst();
    CReference* head = list.RemoveFirst();
    EXPECT_EQ(head->GetRin(), 1);
    EXPECT_EQ(list.GetNext()->GetRin(), 3);
    delete head;
    // 3 is the element GetNext has just returned; taking it out leaves the list empty, as the null
    // below shows.
    CReference* last = list.RemoveNext();
    EXPECT_EQ(last->GetRin(), 3);
    EXPECT_EQ(list.RemoveFirst(), nullptr);
    // The one still alive is last, which the test now owns and must delete.
    EXPECT_EQ(ReferenceCounts::alive, 1);
    delete last;
}

TEST_F(ReferenceListTest, CopiesFiltersAndMerge) {
    CReferenceList src;
    src.Add(new CCountedReference(10, 0, 0));     // heading H1
    src.Add(new CCountedReference(11, 0x800, 1)); // picture
    src.Add(new CCountedReference(20, 0, 0));     // heading H2
    src.Add(new CCountedReference(21, 0x400, 2)); // video

    CReferenceList headed;
    // Heading 20 is copied because its video matches, and heading 10 is left out because its
    // picture does not. The result counts matches without headings: 1, though two elements were
    // added.
    EXPECT_EQ(src.CopyByTypeWithHeadings(&headed, 0x400), 1);
    EXPECT_EQ(Rins(headed), (std::vector<long>{20, 21}));
    CReferenceList typed;
    // 0xC00 joins 0x800 and 0x400, so picture and video both match; the headings have type 0 and
    // match no mask.
    EXPECT_EQ(src.CopyByType(&typed, 0xC00), 2);
    EXPECT_EQ(Rins(typed), (std::vector<long>{11, 21}));
    CReferenceList byDisc;
    EXPECT_EQ(src.CopyByDisc(&byDisc, 2), 1);
    EXPECT_EQ(Rins(byDisc), (std::vector<long>{21}));
    EXPECT_EQ(src.CopyByType(nullptr, 0xFFFF), 0);
    src.CopyTo(nullptr);

    CReferenceList a, b, merged;
    a.Add(new CCountedReference(1));
    a.Add(new CCountedReference(2));
    a.GetAt(1)->SetTitle("from a");
    b.Add(new CCountedReference(2));
    b.Add(new CCountedReference(3));
    merged.Merge(&a, &b);
    EXPECT_EQ(Rins(merged), (std::vector<long>{1, 2, 3}));
    // Both lists hold number 2, and the title shows that the one from the first list is kept.
    EXPECT_STREQ(merged.GetAt(1)->GetTitle(), "from a");
    // Merge clones its elements, so this pointer itself is not in merged; the match is by item.
    EXPECT_TRUE(merged.Contains(b.GetAt(1)));
    CCountedReference stranger(99);
    EXPECT_FALSE(merged.Contains(&stranger));
}

TEST_F(ReferenceListTest, AFailedCloneLeavesTheTargetAsItWas) {
    CReferenceList src, dest;
    for (long r : {1, 2, 3, 4})
        src.Add(new CCountedReference(r));
    dest.Add(new CCountedReference(100));
    const int before = ReferenceCounts::alive;

    using Op = void (*)(CReferenceList&, CReferenceList&);
    const Op ops[] = {
        [](CReferenceList& s, CReferenceList& d) { s.CopyTo(&d); },
        [](CReferenceList& s, CReferenceList& d) { s.CopyByType(&d, 0x100); },
        [](CReferenceList& s, CReferenceList& d) { s.CopyByDisc(&d, 1); },
        [](CReferenceList& s, CReferenceList& d) { s.CopyByTypeWithHeadings(&d, 0x100); },
        [](CReferenceList& s, CReferenceList& d) { d.Merge(&s, &s); },
    };
    for (Op op : ops) {
        // Set again for each operation: two clones succeed and the next one throws, so the failure
        // falls in the middle of the four elements.
        ReferenceCounts::clonesBeforeFailure = 2;
        bool threw = false;
        try {
            op(src, dest);
        } catch (CMemoryException* e) {
            e->Delete();
            threw = true;
        }
        EXPECT_TRUE(threw);
        // An operation may not leave a partial result behind, so neither the old element nor the
        // two finished clones may show a change here.
        EXPECT_EQ(Rins(dest), (std::vector<long>{100}));
        EXPECT_EQ(Rins(src), (std::vector<long>{1, 2, 3, 4}));
        // The clones made before the failure were deleted, not leaked.
        EXPECT_EQ(ReferenceCounts::alive, before);
    }
}

} // namespace
