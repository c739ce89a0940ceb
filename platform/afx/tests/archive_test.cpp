/*
 * Checks CArchive against exact bytes, round trips and damaged input. Store runs a callback on a
 * storing archive over a memory file and returns the bytes; LoadCause runs one on a loading
 * archive and turns an archive exception into its cause. The small classes at the top stand for a
 * versionable schema, a fixed schema and no serialisation at all. Loaded objects belong to the
 * test, and since one object can sit in several places of a graph, the clean-up must delete each
 * pointer once.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A note: versionable, so other schemas read back too.
class CNote : public CObject {
    DECLARE_SERIAL(CNote)
public:
    CString title;
    DWORD rin = 0;
    WORD x = 0;
    // Stays 0 until a load sets it, so a test can see which schema number came with the bytes.
    UINT loadedSchema = 0;
    void Serialize(CArchive& ar) override {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar << title << rin << x;
        } else {
            loadedSchema = ar.GetObjectSchema();
            ar >> title >> rin >> x;
        }
    }
};
IMPLEMENT_SERIAL(CNote, CObject, VERSIONABLE_SCHEMA | 1)

// A pair of object pointers, schema 2 exactly.
class CPair : public CObject {
    DECLARE_SERIAL(CPair)
public:
    CObject* first = nullptr;
    CObject* second = nullptr;
    // Says whether the destructor frees second. The pair does not free first, which in these
    // graphs points to a note that the array also holds.
    bool ownsSecond = false;
    ~CPair() override {
        if (ownsSecond)
            delete second;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << first << second;
        } else {
            ar >> first >> second;
            // Set after both reads have returned, so a pair whose loading throws does not claim a
            // pointer it may not have received.
            ownsSecond = true;
        }
    }
};
// Without VERSIONABLE_SCHEMA another schema number is refused; the WrongSchema row below offers 3
// and expects badSchema.
IMPLEMENT_SERIAL(CPair, CObject, 2)

class CPlain : public CObject {
    DECLARE_DYNCREATE(CPlain)
};
// DYNCREATE gives the class a name and a factory but no serialisation, which is what the badClass
// tests need.
IMPLEMENT_DYNCREATE(CPlain, CObject)

Bytes Contents(CMemFile& f) {
    Bytes b(f.GetLength());
    // After storing, the position is at the end of the data, so a read from there would return
    // nothing.
    f.SeekToBegin();
    if (!b.empty())
        f.Read(b.data(), static_cast<UINT>(b.size()));
    return b;
}

// The inner block ends the archive's life before the bytes are fetched. Close comes first because
// written data can still be in the archive's buffer, and a failure to write it out should surface
// here as an exception.
template <class Fn> Bytes Store(Fn write) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    return Contents(f);
}

// The terminating zero is left out, because names and strings in the archive carry a length
// instead.
void Append(Bytes& b, const char* text) {
    b.insert(b.end(), text, text + std::strlen(text));
}

// The archive cause of loading `bytes` with `read`, or -1 when it loads.
template <class Fn> int LoadCause(const Bytes& bytes, Fn read) {
    // CMemFile works directly on the block it is given and takes a pointer that is not const, so
    // it gets a copy that outlives both the file and the archive.
    Bytes copy(bytes);
    CMemFile f(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&f, CArchive::load);
    try {
        read(ar);
    } catch (CArchiveException* e) {
        // The cause is copied out first, as Delete may free the exception. Exceptions of other
        // types pass through to the test.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Frees each distinct object once, however often the array holds it. The search compares pointer
// values and does not touch the freed objects. It is linear for each element, which suits small
// graphs; the test with 40000 notes frees by index instead.
void DeleteAll(CObArray& a) {
    std::vector<CObject*> seen;
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* p = a[i];
        if (p && std::find(seen.begin(), seen.end(), p) == seen.end()) {
            seen.push_back(p);
            delete p;
        }
    }
    a.RemoveAll();
}

// The graph of the golden bytes: [note1, note2, note1 again, NULL, pair(note2, note3)].
struct Graph {
    CObArray items;
    // The array frees n1, n2 and the pair. n3 is reachable through the pair alone, so ownsSecond
    // must be set or it would leak. n1 is added twice to force a reference back to an object
    // already written.
    Graph() {
        auto* n1 = new CNote;
        n1->title = "Ab";
        n1->rin = 5;
        n1->x = 300;
        auto* n2 = new CNote;
        n2->rin = 7;
        auto* n3 = new CNote;
        n3->title = "x";
        n3->rin = 0xFFFFFFFF;
        n3->x = 1;
        auto* pair = new CPair;
        pair->first = n2;
        pair->second = n3;
        pair->ownsSecond = true;
        items.Add(n1);
        items.Add(n2);
        items.Add(n1);
        items.Add(nullptr);
        items.Add(pair);
    }
    ~Graph() { DeleteAll(items); }
};

// Classes and objects share one run of numbers from 1, given in the order they first appear, and 0
// stands for NULL. A two-byte tag of FF FF brings a new class, a tag with the top bit set names a
// known class and is followed by a new object, and any other small tag refers to an object already
// seen. All numbers are stored low byte first.
Bytes GoldenGraph() {
    Bytes b = {0x05, 0x00};                                  // five elements
    b.insert(b.end(), {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}); // new class, schema 1, name of 5
    Append(b, "CNote");                                      // class 1, object 2
    // Title of 2 characters, rin 5 in four bytes, then x: 300 is 0x012C, so 2C 01.
    b.insert(b.end(), {0x02, 'A', 'b', 0x05, 0x00, 0x00, 0x00, 0x2C, 0x01});
    b.insert(b.end(), {0x01, 0x80}); // class 1 again, object 3
    // Empty title, rin 7, x 0.
    b.insert(b.end(), {0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00});
    b.insert(b.end(), {0x02, 0x00});                         // object 2 again
    b.insert(b.end(), {0x00, 0x00});                         // NULL
    b.insert(b.end(), {0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00}); // new class, schema 2
    Append(b, "CPair");                                      // class 4, object 5
    b.insert(b.end(), {0x03, 0x00});                         // first: object 3 again
    // The pair took number 5 before its body was written, so the note nested in it gets 6.
    b.insert(b.end(), {0x01, 0x80});                         // second: class 1, object 6
    b.insert(b.end(), {0x01, 'x', 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00});
    return b;
}

TEST(ArchiveGolden, SmallGraphWritesTheExpectedBytes) {
    Graph g;
    EXPECT_EQ(Store([&](CArchive& ar) { g.items.Serialize(ar); }), GoldenGraph());
}

TEST(ArchiveGolden, SmallGraphReadsBackWithSharedObjects) {
    Bytes bytes = GoldenGraph();
    CMemFile f(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&f, CArchive::load);
    CObArray items;
    items.Serialize(ar);
    ASSERT_EQ(items.GetSize(), 5);
    auto* n1 = static_cast<CNote*>(items[0]);
    auto* n2 = static_cast<CNote*>(items[1]);
    EXPECT_EQ(n1->title, "Ab");
    EXPECT_EQ(n1->rin, 5u);
    EXPECT_EQ(n1->x, 300);
    EXPECT_EQ(n1->loadedSchema, 1u);
    // Compares the pointers: the repeated tag must yield the same object, not an equal copy.
    EXPECT_EQ(items[2], items[0]);
    EXPECT_EQ(items[3], nullptr);
    // The check comes before the cast, which does no checking of its own.
    ASSERT_TRUE(items[4]->IsKindOf(RUNTIME_CLASS(CPair)));
    auto* pair = static_cast<CPair*>(items[4]);
    EXPECT_EQ(pair->first, n2);
    auto* n3 = static_cast<CNote*>(pair->second);
    EXPECT_EQ(n3->title, "x");
    EXPECT_EQ(n3->rin, 0xFFFFFFFFu);
    EXPECT_TRUE(ar.IsBufferEmpty());
    DeleteAll(items);
}

// A note of the sticky note file, whose bytes are known from that format.
class CStickyNote : public CObject {
    DECLARE_SERIAL(CStickyNote)
public:
    CString title, text, reserved;
    DWORD rin = 0;
    WORD pos[4] = {};
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // The order of the fields is the file layout: three strings, four bytes of rin, then
            // four positions of two bytes each. Loading must use the same order.
            ar << title << text << reserved << rin << pos[0] << pos[1] << pos[2] << pos[3];
        } else {
            ar >> title >> text >> reserved >> rin >> pos[0] >> pos[1] >> pos[2] >> pos[3];
        }
    }
};
IMPLEMENT_SERIAL(CStickyNote, CObject, VERSIONABLE_SCHEMA | 1)

TEST(ArchiveGolden, StickyNoteFileOfOneNote) {
    CObArray notes;
    // Lives on the stack while the array holds just its address, so this test must not call
    // DeleteAll.
    CStickyNote note;
    note.title = "Ab";
    note.text = "x";
    note.rin = 5;
    note.pos[0] = 1;
    note.pos[1] = 2;
    note.pos[3] = 300;
    notes.Add(&note);
    Bytes expected = {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00};
    Append(expected, "CStickyNote");
    expected.insert(expected.end(), {0x02, 'A', 'b', 0x01, 'x', 0x00, 0x05, 0x00, 0x00, 0x00, 0x01,
                                     0x00, 0x02, 0x00, 0x00, 0x00, 0x2C, 0x01});
    // 8 bytes of count, class tag, schema and name length, 11 of name and 18 of body.
    EXPECT_EQ(expected.size(), 37u);
    EXPECT_EQ(Store([&](CArchive& ar) { notes.Serialize(ar); }), expected);
}

TEST(ArchiveRoundTrip, EveryPrimitive) {
    const Bytes bytes = Store([](CArchive& ar) {
        // Negative values and values with the top bit set show up a lost sign or a wrong extension
        // when they are read back.
        ar << BYTE(0xAB) << char(-2) << WORD(0xBEEF) << short(-3) << LONG(-4) << DWORD(0xDEADBEEF);
        // -7000000000 does not fit in 32 bits, so a shortened long long would fail. The sum below
        // counts four bytes each for long and unsigned long.
        ar << long(-5) << static_cast<unsigned long>(6) << (long long)(-7000000000LL) << 1.5f
           << -2.25;
        // 978307200 is the start of 2001 in UTC. Times and spans take four bytes each here.
        ar << CTime(978307200) << CTimeSpan(-60) << CPoint(-1, 2) << CSize(3, -4)
           << CRect(1, 2, 3, 4);
        // Counts up to 0xFFFE take two bytes. 0xFFFF is the mark for a long count, so the value
        // 0xFFFF itself already needs the six-byte form.
        ar.WriteCount(0);
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
        ar.WriteCount(0x12345678);
    });
    // 1+1+2+2+4+4 + 4+4+8+4+8 + 4+4+8+8+16 + 2+2+6+6
    EXPECT_EQ(bytes.size(), 98u);
    Bytes copy(bytes);
    CMemFile f(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&f, CArchive::load);
    BYTE b;
    char c;
    WORD w;
    short s;
    LONG l;
    DWORD d;
    long lg;
    unsigned long ul;
    long long ll;
    float fl;
    double db;
    ar >> b >> c >> w >> s >> l >> d >> lg >> ul >> ll >> fl >> db;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(c, -2);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(l, -4);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(lg, -5);
    EXPECT_EQ(ul, 6u);
    EXPECT_EQ(ll, -7000000000LL);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(db, -2.25);
    CTime t;
    CTimeSpan span;
    CPoint p;
    CSize sz;
    CRect r;
    ar >> t >> span >> p >> sz >> r;
    EXPECT_EQ(t.GetTime(), 978307200);
    EXPECT_EQ(span.GetTotalSeconds(), -60);
    EXPECT_EQ(p, CPoint(-1, 2));
    EXPECT_EQ(sz, CSize(3, -4));
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    EXPECT_EQ(ar.ReadCount(), 0u);
    EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
    EXPECT_EQ(ar.ReadCount(), 0x12345678u);
    EXPECT_EQ(BYTE(0xFF), bytes[bytes.size() - 6]); // the long count: FF FF then 32 bits
}

// A string length with the bytes expected before the text. Up to 254 the length is one byte; up to
// 65533 it is FF and two bytes; beyond that it is FF FF FF and four bytes. 65534 cannot use the
// middle form, because FF FE FF is the mark of a Unicode string.
struct StringLength {
    int length;
    Bytes prefix;
};

class ArchiveStrings : public testing::TestWithParam<StringLength> {};

TEST_P(ArchiveStrings, PrefixAndRoundTrip) {
    std::string text(static_cast<size_t>(GetParam().length), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    const CString s(text);
    const Bytes bytes = Store([&](CArchive& ar) { ar << s; });
    const Bytes& prefix = GetParam().prefix;
    ASSERT_EQ(bytes.size(), prefix.size() + text.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + prefix.size()), prefix);
    Bytes copy(bytes);
    CMemFile f(copy.data(), static_cast<UINT>(copy.size()));
    // A buffer of 128 bytes makes the longer strings span many refills.
    CArchive ar(&f, CArchive::load, 128);
    // Starts with text in it, so the empty string must replace the old value rather than leave it.
    CString back("old");
    ar >> back;
    EXPECT_EQ(back.str(), text);
}

// The lengths lie on both sides of each change of form. 70000 is 0x11170, hence 70 11 01 00 after
// the three marks.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ArchiveStrings,
    testing::Values(StringLength{0, {0x00}}, StringLength{254, {0xFE}},
                    StringLength{255, {0xFF, 0xFF, 0x00}}, StringLength{65533, {0xFF, 0xFD, 0xFF}},
                    StringLength{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                    StringLength{65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                    StringLength{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST(ArchiveStrings, UnicodeStringsReadAsWindows1252) {
    // FF FE FF marks a Unicode string, 03 counts its characters, and each takes two bytes, low
    // byte first. 0x00E9 stays E9, while the euro sign 0x20AC becomes 80 in Windows-1252.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 0xE9, 0x00, 0xAC, 0x20};
    const int cause = LoadCause(bytes, [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_EQ(s, "A\xE9\x80");
    });
    EXPECT_EQ(cause, -1);
}

TEST(ArchiveRoundTrip, LargeIndexesUseTheLongTags) {
    // A short tag has 15 bits for the number, and 0x7FFF is kept as the mark for a long one. With
    // 40000 notes the numbers pass that limit, so later tags are FF 7F and four bytes, with the
    // class flag in the top bit: 42 9C 00 80 is 0x80009C42, class 40002.
    constexpr int kNotes = 40000;
    CObArray items;
    for (int i = 0; i < kNotes; ++i) {
        auto* n = new CNote;
        n->rin = static_cast<DWORD>(i);
        items.Add(n);
    }
    auto* p1 = new CPair;
    auto* p2 = new CPair;
    items.Add(p1);
    items.Add(p2);
    // Note 0 has number 2, so this late reference still fits the short form; the next one, to p2,
    // needs the long form.
    items.Add(items[0]);
    items.Add(p2);
    const Bytes bytes = Store([&](CArchive& ar) { items.Serialize(ar); });
    // Class CNote 1, notes 2..40001, class CPair 40002, p1 40003, p2 40004.
    const Bytes tail = {0xFF, 0x7F, 0x42, 0x9C, 0x00, 0x80,
                        0x00, 0x00, 0x00, 0x00,              // p2: class 40002, two NULLs
                        0x02, 0x00,                          // note 0 again
                        0xFF, 0x7F, 0x44, 0x9C, 0x00, 0x00}; // p2 again
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);

    Bytes copy(bytes);
    CMemFile f(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&f, CArchive::load);
    CObArray back;
    back.Serialize(ar);
    ASSERT_EQ(back.GetSize(), kNotes + 4);
    EXPECT_EQ(static_cast<CNote*>(back[kNotes - 1])->rin, DWORD(kNotes - 1));
    EXPECT_EQ(back[kNotes + 2], back[0]);
    EXPECT_EQ(back[kNotes + 3], back[kNotes + 1]);
    EXPECT_TRUE(back[kNotes + 1]->IsKindOf(RUNTIME_CLASS(CPair)));
    // The last two entries repeat note 0 and p2, so the loops stop at kNotes + 2 to delete each
    // object once.
    for (int i = 0; i < kNotes + 2; ++i)
        delete back[i];
    for (int i = 0; i < kNotes + 2; ++i)
        delete items[i];
}

TEST(ArchiveRoundTrip, CollectionsKeepTheirContents) {
    CStringArray strings;
    strings.Add("one");
    strings.Add("");
    CDWordArray dwords;
    dwords.Add(1);
    dwords.Add(0xFFFFFFFF);
    CMapStringToString map;
    map["Files"] = "C:\\";
    map["Screen"] = "1";
    CStringList list;
    list.AddTail("x");
    const Bytes bytes = Store([&](CArchive& ar) {
        strings.Serialize(ar);
        dwords.Serialize(ar);
        map.Serialize(ar);
        list.Serialize(ar);
    });
    // A count of 2, "one" with its length, the empty string as a single 00, and then the first
    // byte of the count of the next array.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
              (Bytes{0x02, 0x00, 0x03, 'o', 'n', 'e', 0x00, 0x02}));
    Bytes copy(bytes);
    CMemFile f(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&f, CArchive::load);
    CStringArray s2;
    CDWordArray d2;
    CMapStringToString m2;
    CStringList l2;
    // The collections are written without class tags, so nothing in the bytes tells them apart and
    // they must be read in the order they were stored.
    s2.Serialize(ar);
    d2.Serialize(ar);
    m2.Serialize(ar);
    l2.Serialize(ar);
    EXPECT_EQ(s2.GetSize(), 2);
    EXPECT_EQ(s2[0], "one");
    EXPECT_EQ(d2[1], 0xFFFFFFFFu);
    CString v;
    EXPECT_TRUE(m2.Lookup("Files", v));
    EXPECT_EQ(v, "C:\\");
    EXPECT_EQ(l2.GetHead(), "x");
}

// One damaged input and the cause it must raise. The name becomes part of the test name, so it has
// to be unique and made of letters and digits.
struct BadInput {
    const char* name;
    Bytes bytes;
    int cause;
};

// Builds the bytes that bring in a new class: the FF FF tag, the schema and the name length, both
// low byte first, and the name. The high byte of the length is fixed at 0, so names must be
// shorter than 256.
Bytes NoteClass(WORD schema, const char* name = "CNote") {
    Bytes b = {0xFF,
               0xFF,
               static_cast<BYTE>(schema),
               static_cast<BYTE>(schema >> 8),
               static_cast<BYTE>(std::strlen(name)),
               0x00};
    Append(b, name);
    return b;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A body for CNote: empty title, rin 1, x 2.
const Bytes kNoteBody = {0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00};

class ArchiveBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(ArchiveBadInput, ThrowsTheCause) {
    const int cause = LoadCause(GetParam().bytes, [](CArchive& ar) {
        // The loop has no exit but an exception. Rows with a whole note in front get past it on
        // the first round and fail on the next.
        for (;;) {
            CObject* p = ar.ReadObject(nullptr);
            delete p; // every object here is new
        }
    });
    EXPECT_EQ(cause, GetParam().cause);
}

// In the rows that start with a whole note, the class has number 1 and the note 2, so 01 00 asks
// for an object and finds a class, and 02 80 asks for a class and finds an object. CutInBody
// promises five characters and holds one. HugeString claims 0x7FFFFFFF characters with one
// present, and must end as a short file.
INSTANTIATE_TEST_SUITE_P(
    Table, ArchiveBadInput,
    testing::Values(
        BadInput{"UnknownClass", NoteClass(1, "CNope"), CArchiveException::badClass},
        BadInput{"NameTooLong", NoteClass(1, std::string(64, 'C').c_str()),
                 CArchiveException::badClass},
        BadInput{"NotSerialisable", NoteClass(0xFFFF, "CPlain"), CArchiveException::badClass},
        BadInput{"WrongSchema", NoteClass(3, "CPair"), CArchiveException::badSchema},
        BadInput{"UnseenClassIndex", {0x05, 0x80}, CArchiveException::badIndex},
        BadInput{"UnseenObject", {0x09, 0x00}, CArchiveException::badIndex},
        BadInput{
            "BigUnseenClass", {0xFF, 0x7F, 0x10, 0x00, 0x00, 0x80}, CArchiveException::badIndex},
        BadInput{"ObjectTagNamesAClass", Join(Join(NoteClass(1), kNoteBody), {0x01, 0x00}),
                 CArchiveException::badIndex},
        BadInput{"ClassTagNamesAnObject", Join(Join(NoteClass(1), kNoteBody), {0x02, 0x80}),
                 CArchiveException::badIndex},
        BadInput{"CutInBody", Join(NoteClass(1), {0x05, 'a'}), CArchiveException::endOfFile},
        BadInput{"HugeString", Join(NoteClass(1), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
                 CArchiveException::endOfFile},
        BadInput{"Empty", {}, CArchiveException::endOfFile}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(ArchiveBadInput, VersionableSchemaIsHandedToTheObject) {
    // CNote is declared with schema 1, yet 7 is accepted because the class is versionable; the
    // object then learns the number through GetObjectSchema.
    const Bytes bytes = Join(NoteClass(7), kNoteBody);
    const int cause = LoadCause(bytes, [](CArchive& ar) {
        CNote* n = nullptr;
        ar >> n;
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->loadedSchema, 7u);
        EXPECT_EQ(n->rin, 1u);
        delete n;
    });
    EXPECT_EQ(cause, -1);
}

TEST(ArchiveBadInput, TypedReadRefusesAnotherClass) {
    const int cause = LoadCause(Join(NoteClass(1), kNoteBody), [](CArchive& ar) {
        // The pointer type makes the read ask for a CPair, while the bytes hold a sound CNote.
        CPair* p = nullptr;
        ar >> p;
    });
    EXPECT_EQ(cause, CArchiveException::badClass);
}

TEST(ArchiveBadInput, EveryCutOfTheGoldenFileFailsCleanly) {
    const Bytes full = GoldenGraph();
    // n stops one short of the full size, so each input lacks at least its last byte, which
    // belongs to the note inside the pair.
    for (size_t n = 0; n < full.size(); ++n) {
        // Declared outside the callback, so that the elements loaded before the exception can
        // still be inspected and freed.
        CObArray items;
        const int cause = LoadCause(Bytes(full.begin(), full.begin() + n),
                                    [&](CArchive& ar) { items.Serialize(ar); });
        EXPECT_NE(cause, -1) << "cut at " << n;
        EXPECT_LE(items.GetSize(), 5);
        DeleteAll(items); // only complete objects are left, and none twice
    }
}

TEST(ArchiveBadInput, HugeCountDoesNotAllocateAhead) {
    CObArray items;
    // FF FF opens a long count of 0x7FFFFFFF, and the last two bytes are a single NULL element. A
    // size of 1 afterwards shows that the array grew as elements arrived and was not sized from
    // the count.
    const int cause = LoadCause({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00},
                                [&](CArchive& ar) { items.Serialize(ar); });
    EXPECT_EQ(cause, CArchiveException::endOfFile);
    EXPECT_EQ(items.GetSize(), 1); // the one NULL that was there
}

TEST(ArchiveModes, MisuseAndUnserialisableObjects) {
    CMemFile f;
    CArchive out(&f, CArchive::store);
    WORD w;
    try {
        // The archive is open for storing, so reading from it must throw writeOnly. Should it not
        // throw, FAIL leaves the test at once.
        out >> w;
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    CPlain plain;
    try {
        out << &plain;
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        e->Delete();
    }
    out.Abort();
}

TEST(ArchiveModes, CloseReportsAWriteThatFails) {
    BYTE small[10];
    CMemFile f(small, sizeof small);
    // A memory file over a given block starts with the length of that block, so it is emptied
    // first. The block cannot grow, and 20 bytes do not fit in its 10.
    f.SetLength(0);
    CArchive ar(&f, CArchive::store);
    for (int i = 0; i < 20; ++i)
        ar << BYTE(i); // still in the buffer
    try {
        // The buffered bytes reach the file here, so this is where the error has to appear.
        ar.Close();
        FAIL();
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

TEST(ArchiveModes, LoadingLeavesTheFileAfterTheDataUsed) {
    Bytes bytes = {0x01, 0x00, 0x02, 0x00, 0x03};
    CMemFile f(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&f, CArchive::load);
        WORD w;
        ar >> w;
        EXPECT_EQ(w, 1);
        ar.Close();
    }
    // The archive may read ahead into its buffer. Close must put the file back just behind the one
    // WORD that was taken, at 2 of 5 bytes, so that other code can go on from there.
    EXPECT_EQ(f.GetPosition(), 2u);
}

} // namespace
