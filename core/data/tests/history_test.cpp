/*
 * Tests the back list and the state objects it holds, above all who owns a state at each moment. A
 * test state adds to a counter when it is built or copied and takes off one when destroyed, so the
 * counter shows whether the list deleted what it dropped. Pushing hands a state to the list, and
 * popping hands it back to the caller.
 */
#include "core/data/OVStateObj.h"
#include "core/data/WayBackList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shared by all tests here; the first expects it to return to 0, so a test that leaks a state can
// upset it.
int g_alive = 0;

class CTestState : public COVStateObj {
public:
    explicit CTestState(int n) : m_n(n) {
        ++g_alive;
        SetWindowId(8001);
    }
    // Written out so that clones are counted too; the destructor takes one off for them as well.
    CTestState(const CTestState& other) : COVStateObj(other), m_n(other.m_n) { ++g_alive; }
    ~CTestState() override { --g_alive; }
    COVStateObj* Clone() const override { return new CTestState(*this); }
    int m_n;
};

// Casts without a check, so it must be given a CTestState and never the null that Pop can return.
int N(COVStateObj* s) {
    return static_cast<CTestState*>(s)->m_n;
}

TEST(History, KeepsTheNewestThirtyAndOwnsThem) {
    {
        CWayBackList list;
        for (int i = 1; i <= 31; ++i)
            list.Push(new CTestState(i));
        EXPECT_EQ(list.GetCount(), 30);
        EXPECT_EQ(g_alive, 30); // the oldest was deleted
        // These push out states 2 to 6, leaving 7 to 31 and 100 to 104: 25 + 5 = 30.
        for (int i = 0; i < 5; ++i)
            list.Push(new CTestState(100 + i));
        EXPECT_EQ(list.GetCount(), 30);
        EXPECT_EQ(g_alive, 30);

        COVStateObj* head = list.Pop();
        EXPECT_EQ(N(head), 104);
        EXPECT_EQ(g_alive, 30); // popped states belong to the caller
        delete head;
        // The tail is now state 7 (1 to 6 went): pop down to it.
        COVStateObj* last = nullptr;
        // Deletes one step behind, so that when Pop gives null, last still holds the oldest state.
        // Deleting the null of the first round does nothing.
        while (COVStateObj* s = list.Pop()) {
            delete last;
            last = s;
        }
        EXPECT_EQ(N(last), 7);
        delete last;
        EXPECT_EQ(list.Pop(), nullptr);
        // Left in the list on purpose, so its destructor has something to delete.
        for (int i = 0; i < 3; ++i)
            list.Push(new CTestState(i));
    }
    // Destroying the list deletes what it still holds.
    EXPECT_EQ(g_alive, 0);
}

TEST(History, EmptyEntriesAndStates) {
    CWayBackList list;
    list.Push(new CTestState(1));
    list.Push(nullptr); // an empty entry
    EXPECT_EQ(list.GetCount(), 2);
    // Pop gives null for an empty entry as well as for an empty list; only the count, falling from
    // 2 to 1, tells them apart.
    EXPECT_EQ(list.Pop(), nullptr); // dropped
    EXPECT_EQ(list.GetCount(), 1);

    CTestState a(5);
    a.SetText("Rome");
    std::unique_ptr<COVStateObj> clone(a.Clone());
    EXPECT_EQ(clone->GetWindowId(), 8001u);
    EXPECT_STREQ(clone->GetText(), "Rome");
    // Flag, disc number and data kind were never set, so these are the defaults as carried into
    // the clone.
    EXPECT_EQ(clone->GetFlag(), 1);
    EXPECT_EQ(clone->GetDiscNumber(), 1);
    EXPECT_EQ(clone->GetDataKind(), 1);
    CTestState b(6);
    b.SetWindowId(8005);
    b.Assign(a);
    EXPECT_EQ(b.GetWindowId(), 8001u);
    EXPECT_STREQ(b.GetText(), "Rome");
    // Assigning a state to itself must not lose its text.
    b.Assign(b);
    EXPECT_STREQ(b.GetText(), "Rome");
}

} // namespace
