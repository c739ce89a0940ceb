#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/data/TPReference.h"
#include "core/data/TextLocation.h"
#include "testing/fakes/FakeDataServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using ov::testing::FakeDataServices;

template <class E, class F> bool Throws(F&& f) {
    try {
        f();
    } catch (E* e) {
        e->Delete();
        return true;
    }
    return false;
}

CHitList* Positions(std::initializer_list<int> sections) {
    auto* list = new CHitList;
    for (int s : sections)
        list->Add(CTextLocation(s, 0, 0));
    return list;
}

class ReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.AddRomLink(123456, "1012", 0x1234, 7); // disc 1, article, linked media, disc 2
        services.AddRomLink(20, "1001", 10, 1);         // the articles' default item
        services.AddRomLink(4010010, "2101", 20, 2);    // the animations' default item
        services.AddRomLink(3000050, "9601", 30, 3);    // disc digit 9: no mask in the table
        services.folders = {{11, "D:\\INFO_DAT\\"}, {4, "D:\\MOVIES\\"}, {3, "D:\\MOVIES\\"},
                            {6, "D:\\SOUNDS\\"},    {10, "D:\\SIMS\\"},  {5, "D:\\PHOTO\\"}};
    }
    FakeDataServices services;
};

TEST_F(ReferenceTest, CompletedFromTheResourceLinkTable) {
    CReference ref(123456, "Rome");
    EXPECT_EQ(ref.GetRin(), 123456);
    EXPECT_STREQ(ref.GetTitle(), "Rome");
    EXPECT_EQ(ref.GetDiscMask(), 1u);
    EXPECT_EQ(ref.GetMediaType(), 0x100u);
    EXPECT_EQ(ref.GetRomLocation(), 0x1234u);
    EXPECT_EQ(ref.GetBlockCount(), 7u);
    EXPECT_EQ(ref.GetDiscNumber(), 2);
    EXPECT_TRUE(ref.HasLinkedMedia());
    EXPECT_EQ(ref.GetLinkedMediaRin(), 0);
    EXPECT_EQ(ref.GetKind(), CReference::kindPlain);

    // No record: the range's default item, its own number included.
    CReference missing(4015555, "");
    EXPECT_EQ(missing.GetRin(), 4010010);
    EXPECT_EQ(missing.GetMediaType(), 0x200u);
    EXPECT_EQ(missing.GetDiscMask(), 2u);

    // A disc digit past the mask table gives no disc rather than a stray read.
    CReference nine(3000050, "");
    EXPECT_EQ(nine.GetDiscMask(), 0u);
    EXPECT_EQ(nine.GetMediaType(), 0x4000u);
}

TEST_F(ReferenceTest, WithoutSearchEngineOrTableNothingChanges) {
    services.searchEngine = false;
    CReference a(123456, "Rome");
    EXPECT_EQ(a.GetRin(), 0);
    EXPECT_EQ(a.GetMediaType(), 0u);
    EXPECT_STREQ(a.GetTitle(), "Rome");
    services.searchEngine = true;
    services.tableLoaded = false;
    CReference b(123456, "");
    EXPECT_EQ(b.GetRin(), 0);
}

TEST_F(ReferenceTest, CopiesCarryEverythingButTheUpdateRin) {
    CReference src(123456, "Rome");
    src.SetOutlineLevel(2);
    src.SetLink("ov://123456");
    src.SetUpdateRin(10123456);
    src.SetPositionList(Positions({3, 5}));

    CReference copy(src);
    std::unique_ptr<CReference> clone(src.Clone());
    for (const CReference* r : {&copy, clone.get()}) {
        EXPECT_STREQ(r->GetTitle(), "Rome");
        EXPECT_EQ(r->GetOutlineLevel(), 2);
        EXPECT_STREQ(r->GetLinkText(), "ov://123456");
        EXPECT_EQ(r->GetDiscNumber(), 2);
        EXPECT_EQ(r->GetUpdateRin(), 0);
        ASSERT_NE(r->GetPositionList(), nullptr);
        EXPECT_NE(r->GetPositionList(), src.GetPositionList());
        EXPECT_EQ(r->GetPositionList()->GetSize(), 2);
    }
    // The clone's list is its own: deleting it leaves the source's whole.
    clone.reset();
    EXPECT_EQ(src.GetPositionList()->GetSize(), 2);

    // Assignment keeps the target's update RIN and refills its own position
    // list in place: a pointer to it held elsewhere sees the new positions.
    CReference target;
    target.SetUpdateRin(77);
    target.SetPositionList(Positions({9}));
    CHitList* held = target.GetPositionList();
    target = src;
    EXPECT_EQ(target.GetUpdateRin(), 77);
    EXPECT_EQ(target.GetPositionList(), held);
    ASSERT_EQ(held->GetSize(), 2);
    EXPECT_EQ(held->GetAt(0)->GetSection(), 3);
    EXPECT_EQ(held->GetAt(1)->GetSection(), 5);
    EXPECT_NE(held, src.GetPositionList());
    target = target; // self-assignment changes nothing
    EXPECT_EQ(target.GetPositionList()->GetSize(), 2);

    // A source without positions leaves the target without any.
    CReference plain;
    target = plain;
    EXPECT_EQ(target.GetPositionList(), nullptr);

    // Setting the same list again must not delete it.
    CHitList* list = Positions({1});
    target.SetPositionList(list);
    target.SetPositionList(list);
    EXPECT_EQ(target.GetPositionList()->GetSize(), 1);
}

TEST_F(ReferenceTest, SameItemMeansSameRin) {
    CReference a(123456, "Rome"), b(123456, "Other");
    b.SetPositionList(Positions({1}));
    CTPReference topic;
    topic.SetRin(123456);
    EXPECT_TRUE(a.IsSameItem(&b));
    EXPECT_TRUE(a.IsSameItem(&topic));
    EXPECT_FALSE(a.IsSameItem(nullptr));
    CReference c(1, "");
    EXPECT_FALSE(a.IsSameItem(&c));
}

TEST_F(ReferenceTest, TitleIntoABuffer) {
    char buf[10];
    CReference ref;
    ref.SetTitle("123456789");
    std::memset(buf, 'x', sizeof buf);
    ref.GetTitle(buf, sizeof buf);
    EXPECT_STREQ(buf, "123456789");
    ref.SetTitle("1234567890");
    std::memset(buf, 'x', sizeof buf);
    ref.GetTitle(buf, sizeof buf);
    for (char c : buf)
        EXPECT_EQ(c, 0);
}

TEST_F(ReferenceTest, LinksFileNamesAndFolders) {
    CReference ref;
    ref.SetRin(123);
    ref.MakeLink();
    EXPECT_STREQ(ref.GetLinkText(), "ov:123");

    struct Case {
        long rin;
        DWORD type;
        const char* file;
    } cases[] = {
        {4010123, 0x200, "D:\\MOVIES\\AM000123.mov"},
        {4030007, 0x2000, "D:\\SIMS\\si000007.dll"},
        {4050002, 0x100000, "D:\\PHOTO\\Bu000002.bub"},
        {6001234, 0x10000, "D:\\SOUNDS\\AU001234.mov"},
        {4020009, 0x400, "D:\\MOVIES\\VD000009.mov"},
        {123456, 0x100, "D:\\INFO_DAT\\ov.dat"},
        {1000001, 0x800, "D:\\INFO_DAT\\ov.dat"},
        {3000001, 0x4000, "D:\\INFO_DAT\\ov.dat"},
        {123456, 0x20000, "D:\\INFO_DAT\\ov.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CReference r;
        r.SetRin(c.rin);
        r.SetMediaType(c.type);
        r.SetDiscNumber(1);
        EXPECT_STREQ(r.GetFileName(), c.file);
    }
}

TEST_F(ReferenceTest, ItemsWithoutAFileOrFolder) {
    for (const DWORD type : {0x200000u, 0x80000u}) {
        services.messages.clear();
        CReference r;
        r.SetMediaType(type);
        r.SetDiscNumber(1);
        CString folder = "partial";
        EXPECT_EQ(r.GetDataKind(), 15);
        EXPECT_FALSE(r.GetDataFolder(folder, TRUE));
        ASSERT_EQ(services.messages.size(), 2u);
        EXPECT_EQ(services.messages[0].first, "Unknown DataDirType.");
        // A folder the locator could not give is no file name (and no partial path).
        EXPECT_STREQ(r.GetFileName(), "");
    }
    CReference heading;
    services.messages.clear();
    EXPECT_TRUE(Throws<CNotSupportedException>([&] { heading.GetDataKind(); }));
    EXPECT_TRUE(services.messages.empty());

    // A disc the locator refuses gives an empty name too.
    CReference ref;
    ref.SetMediaType(0x200);
    ref.SetDiscNumber(1);
    services.refuseDisc = true;
    EXPECT_STREQ(ref.GetFileName(), "");
}

TEST_F(ReferenceTest, TopicReferences) {
    CTPReference topic;
    EXPECT_EQ(topic.GetKind(), CReference::kindTopic);
    topic.SetRin(42);
    topic.SetHeading("Rome, ancient");
    topic.SetMediaDescriptionIndex(16);
    topic.SetEntryCount(200);
    EXPECT_EQ(topic.GetEntryCount(), 180);
    EXPECT_TRUE(topic.HasMediaDescription());
    EXPECT_STREQ(topic.GetMediaDescription(), ", with sound");
    CTextLocation at(4, 10, 2);
    topic.AddPosition(&at);
    topic.AddPosition(&at);
    EXPECT_EQ(topic.GetPositionList()->GetSize(), 2);

    auto* subs = new CReferenceList;
    subs->Add(new CTPReference);
    subs->Add(new CReference);
    topic.SetSubReferences(subs);
    topic.SetSubReferences(subs); // the same list stays

    // The topic's own copy: sub-references cloned (as plain references).
    std::unique_ptr<CTPReference> copy(topic.Clone());
    EXPECT_STREQ(copy->GetHeading(), "Rome, ancient");
    ASSERT_NE(copy->GetSubReferences(), nullptr);
    EXPECT_NE(copy->GetSubReferences(), subs);
    EXPECT_EQ(copy->GetSubReferences()->GetCount(), 2);
    EXPECT_FALSE(copy->GetSubReferences()->GetAt(0)->IsKindOf(RUNTIME_CLASS(CTPReference)));

    // Through the base it clones as a plain reference that keeps kind 1.
    const CReference& base = topic;
    std::unique_ptr<CReference> plain(base.Clone());
    EXPECT_FALSE(plain->IsKindOf(RUNTIME_CLASS(CTPReference)));
    EXPECT_EQ(plain->GetKind(), CReference::kindTopic);
    EXPECT_EQ(plain->GetSubReferences(), nullptr);

    // Copying into a topic that has sub-references refills its own list.
    CTPReference other;
    auto* otherSubs = new CReferenceList;
    otherSubs->Add(new CReference);
    other.SetSubReferences(otherSubs);
    other.CopyFrom(topic);
    EXPECT_EQ(other.GetSubReferences(), otherSubs);
    EXPECT_EQ(otherSubs->GetCount(), 2);
    EXPECT_STREQ(other.GetHeading(), "Rome, ancient");
}

} // namespace
