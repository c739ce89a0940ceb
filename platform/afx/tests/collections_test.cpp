#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Arrays, GrowInsertRemove) {
    CDWordArray a;
    EXPECT_EQ(a.Add(10), 0);
    EXPECT_EQ(a.Add(20), 1);
    a.InsertAt(1, 15, 2);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1], 15u);
    EXPECT_EQ(a[3], 20u);
    a.RemoveAt(0, 2);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0], 15u);
    a.SetAtGrow(5, 99);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[4], 0u); // the gap is zero-filled
    EXPECT_EQ(a.GetUpperBound(), 5);
    a.SetSize(1);
    EXPECT_EQ(a.GetSize(), 1);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(Arrays, StringArrayAddsItsOwnElement) {
    CStringArray a;
    a.Add("one");
    for (int i = 0; i < 20; ++i)
        a.Add(a[0]); // the argument lives in the array while it grows
    EXPECT_EQ(a.GetSize(), 21);
    EXPECT_EQ(a[20], "one");
    CStringArray b;
    b.Add("zero");
    b.Append(a);
    b.InsertAt(1, &b);
    EXPECT_EQ(b.GetSize(), 44);
    EXPECT_EQ(b[0], "zero");
    EXPECT_EQ(b[1], "zero");
}

TEST(ArraysDeathTest, IndexOutsideStops) {
    CObArray a;
    a.Add(nullptr);
    EXPECT_DEATH(a.GetAt(1), "array index");
    EXPECT_DEATH(a.RemoveAt(0, 2), "array index");
}

TEST(Lists, PositionsWalkBothWays) {
    CStringList l;
    POSITION b = l.AddTail("b");
    l.AddHead("a");
    l.InsertAfter(b, "d");
    l.InsertBefore(l.Find("d"), "c");
    EXPECT_EQ(l.GetCount(), 4);
    std::string forward, backward;
    for (POSITION p = l.GetHeadPosition(); p;)
        forward += l.GetNext(p).GetString();
    for (POSITION p = l.GetTailPosition(); p;)
        backward += l.GetPrev(p).GetString();
    EXPECT_EQ(forward, "abcd");
    EXPECT_EQ(backward, "dcba");
    EXPECT_EQ(l.GetAt(l.FindIndex(2)), "c");
    EXPECT_EQ(l.FindIndex(4), nullptr);
    l.RemoveAt(l.Find("b"));
    EXPECT_EQ(l.RemoveHead(), "a");
    EXPECT_EQ(l.RemoveTail(), "d");
    EXPECT_EQ(l.GetHead(), "c");
    EXPECT_EQ(l.GetTail(), "c");
    EXPECT_EQ(l.Find("zz"), nullptr);
}

TEST(Lists, ObjectListsKeepPointers) {
    CObList l, other;
    CObArray x, y;
    l.AddTail(&x);
    other.AddTail(&y);
    other.AddTail(&x);
    l.AddHead(&other);
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.GetHead(), &y);
    POSITION first = l.Find(&x);
    EXPECT_EQ(l.Find(&x, first), l.GetTailPosition());
}

TEST(Lists, NodesComeFromBlocksAndAreReused) {
    // Values longer than a string keeps in itself, so a node whose value is
    // not destroyed shows as a leak.
    auto v = [](int i) { return CString(std::string(40, static_cast<char>('a' + i))); };
    CStringList l(3);
    for (int i = 0; i < 7; ++i)
        l.AddTail(v(i));
    POSITION third = l.FindIndex(2);
    l.RemoveAt(third);
    // The freed node is the next one handed out.
    EXPECT_EQ(l.AddHead(v(9)), third);
    std::string order;
    for (POSITION p = l.GetHeadPosition(); p;)
        order += l.GetNext(p)[0];
    EXPECT_EQ(order, "jabdefg");
    // Emptied one by one or all at once, the list starts afresh.
    while (!l.IsEmpty())
        l.RemoveTail();
    l.AddTail(v(1));
    EXPECT_EQ(l.GetHead(), v(1));
    for (int i = 0; i < 5; ++i)
        l.AddHead(v(i));
    l.RemoveAll();
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    l.AddTail(v(2));
    EXPECT_EQ(l.GetTail(), v(2));
    CObList zero(0); // no block size: the default one
    zero.AddTail(&l);
    EXPECT_EQ(zero.GetHead(), &l);
}

TEST(Maps, LookupSetRemove) {
    CMapStringToString m;
    m.SetAt("Files", "a");
    m["Screen"] = "b";
    m.SetAt("Files", "c");
    CString v;
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_TRUE(m.Lookup("Files", v));
    EXPECT_EQ(v, "c");
    EXPECT_FALSE(m.Lookup("files", v)); // keys match exactly
    EXPECT_TRUE(m.RemoveKey("Files"));
    EXPECT_FALSE(m.RemoveKey("Files"));
    EXPECT_EQ(m.GetCount(), 1);
}

TEST(Maps, WalkFollowsBucketsThenNewestFirst) {
    // Single-letter keys hash to their byte; 17 buckets.
    CMapStringToString m;
    for (const char* k : {"A", "R", "B", "S"}) // A=65%17=14, R=82%17=14, B=15, S=83%17=15
        m.SetAt(k, k);
    std::string order;
    CString key, value;
    for (POSITION p = m.GetStartPosition(); p;) {
        m.GetNextAssoc(p, key, value);
        order += key.GetString();
    }
    EXPECT_EQ(order, "RASB");
    CMapPtrToPtr empty;
    EXPECT_EQ(empty.GetStartPosition(), nullptr);
}

TEST(Maps, HashTableSizeAndHighBytes) {
    CMapStringToPtr m;
    m.InitHashTable(101);
    EXPECT_EQ(m.GetHashTableSize(), 101u);
    int x = 0;
    m.SetAt("caf\xe9", &x);
    void* got = nullptr;
    EXPECT_TRUE(m.Lookup("caf\xe9", got));
    EXPECT_EQ(got, &x);
    // Bytes above 0x7F count as negative characters in the hash.
    EXPECT_EQ(pl::afx::HashKey("\xe9"), static_cast<UINT>(-23));
}

} // namespace
