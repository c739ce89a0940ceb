// The highlight and sticky-note stores: the files byte for byte, their
// recovery from damage, and saves that leave either the old or the new set.
#include <gtest/gtest.h>

#include <string>

#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/notes/UserDataFile.h"
#include "platform/afx/mem_file.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/temp_dir.h"

using ov::testing::DriveFixture;
using ov::testing::ReadHostFile;
using ov::testing::RecordingMessageBox;
using ov::testing::WriteHostFile;

namespace {
const char* const kHilitePath = "C:\\OV01K7MS\\hilite.dat";
const char* const kStickyPath = "C:\\OV01K7MS\\sticky.nte";

// Puts the lowest byte first, as the archive stores a DWORD: 300, or 0x12C, becomes 2C 01 00 00.
std::string Le32(DWORD v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

std::string Mark(DWORD s, DWORD o, DWORD l, DWORD d) {
    return Le32(s) + Le32(o) + Le32(l) + Le32(d);
}

// One article with two marks, as the first record of a file.
std::string HiliteFile(int records) {
    // The count is a two-byte word whose high byte stays zero, so this helper serves up to 255
    // records. One record gives 2 + 19 + 4 + 2 + 32 = 59 bytes, and each further one adds 2 + 4 +
    // 2 + 32 = 40.
    std::string f;
    f += static_cast<char>(records);
    f += '\0';
    for (int r = 0; r < records; ++r) {
        // The first record introduces its class: the tag FFFF, schema 1, name length 13 and the
        // name. Later records name the class by its number, 1, with the high bit set, which is
        // stored as 01 80.
        f += r == 0 ? std::string("\xFF\xFF\x01\x00\x0D\x00", 6) + "CHiliteRecord"
                    : std::string("\x01\x80", 2);
        f += Le32(static_cast<DWORD>(100 + r)) + std::string("\x02\x00", 2);
        f += Mark(1, 10, 4, 7) + Mark(2, 0, 9, 7);
    }
    return f;
}

// Count 1, the class tag with an 11-letter name, title, text, a zero byte, then the number 5 and
// the position words 1, 2, 0 and 300 (2C 01). That makes 8 + 11 + 3 + 2 + 1 + 12 = 37 bytes. The
// pieces with embedded zeros need explicit lengths, and "Ab" stands apart because its letters
// would otherwise be read as part of the hex escape.
const std::string kOneNote = std::string("\x01\x00\xFF\xFF\x01\x00\x0B\x00", 8) + "CStickyNote" +
                             "\x02"
                             "Ab"
                             "\x01"
                             "x" +
                             std::string("\x00", 1) +
                             std::string("\x05\x00\x00\x00\x01\x00\x02\x00\x00\x00\x2C\x01", 12);

class StoreTest : public ::testing::Test {
protected:
    std::string Host(const char* name) const { return drives.programFolder() + "/" + name; }
    DriveFixture drives;
    RecordingMessageBox boxes;
};
} // namespace

TEST_F(StoreTest, FirstStartMakesAnEmptySet) {
    { CHiliteRecordSet set(kHilitePath); }
    { CStickyRecordSet notes(kStickyPath); }
    // Opening a set is enough to make its file: no Save is called here, yet each holds a zero
    // count word.
    EXPECT_EQ(ReadHostFile(Host("hilite.dat")), std::string("\0\0", 2));
    EXPECT_EQ(ReadHostFile(Host("sticky.nte")), std::string("\0\0", 2));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StoreTest, HiliteFileByteForByte) {
    {
        CHiliteRecordSet set(kHilitePath);
        // This call makes the record for article 100; without it the AddHilite calls below would
        // do nothing.
        set.GetHilites(100);
        set.AddHilite(100, 1, 10, 4, 7);
        set.AddHilite(100, 2, 0, 9, 7);
        set.GetHilites(55); // no marks: not written
        ASSERT_TRUE(set.Save());
    }
    const std::string one = ReadHostFile(Host("hilite.dat"));
    EXPECT_EQ(one.size(), 59u);
    EXPECT_EQ(one, HiliteFile(1));

    WriteHostFile(Host("hilite.dat"), HiliteFile(2));
    CHiliteRecordSet set(kHilitePath);
    ASSERT_EQ(set.GetSize(), 2);
    EXPECT_EQ(set.GetRecord(1)->GetRin(), 101u);
    ASSERT_EQ(set.GetHilites(101)->GetCount(), 2u);
    EXPECT_TRUE(*set.GetHilites(101)->GetAt(1) == CStoredHilite(2, 0, 9, 7));
    // Saving a set just loaded must give back the same bytes, so reading and writing are checked
    // against each other.
    ASSERT_TRUE(set.Save());
    EXPECT_EQ(ReadHostFile(Host("hilite.dat")), HiliteFile(2));
    // The second record starts right after the 59 bytes of a one-record file.
    EXPECT_EQ(HiliteFile(2).substr(59, 2), std::string("\x01\x80", 2));
}

TEST_F(StoreTest, HiliteOperations) {
    CHiliteRecordSet set("");
    set.AddHilite(9, 1, 2, 3, 4); // no record yet: nothing
    EXPECT_EQ(set.FindRecord(9), nullptr);
    CHiliteList* list = set.GetHilites(9);
    EXPECT_EQ(set.GetHilites(9), list);
    set.AddHilite(9, 1, 2, 3, 4);
    // An equal mark is not merged with the first, which is why the count reaches 3.
    set.AddHilite(9, 1, 2, 3, 4);
    set.AddHilite(9, 5, 6, 7, 8);
    // Differs from the stored marks in its last value alone, so it must match none of them.
    const CStoredHilite none(1, 2, 3, 5);
    set.RemoveHilite(9, &none);
    set.RemoveHilite(8, list->GetAt(0));
    EXPECT_EQ(list->GetCount(), 3u);
    // The argument points at a mark inside the list itself, so the call has to cope with deleting
    // what it was given.
    set.RemoveHilite(9, list->GetAt(0)); // the first equal one alone
    EXPECT_EQ(list->GetCount(), 2u);
    set.GetHilites(10);
    set.RemoveRecord(9);
    EXPECT_EQ(set.FindRecord(9), nullptr);
    EXPECT_NE(set.FindRecord(10), nullptr);
    set.RemoveAllRecords();
    EXPECT_EQ(set.GetSize(), 0);
}

TEST_F(StoreTest, StickyFileByteForByte) {
    {
        CStickyRecordSet notes(kStickyPath);
        auto* n = new CStickyNote;
        n->m_strTitle = "Ab";
        n->m_strText = "x";
        n->m_dwRin = 5;
        n->m_wPosition = {1, 2, 0, 300};
        notes.Add(n);
        ASSERT_TRUE(notes.Save());
    }
    const std::string bytes = ReadHostFile(Host("sticky.nte"));
    EXPECT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes, kOneNote);

    CStickyRecordSet notes(kStickyPath);
    ASSERT_EQ(notes.GetSize(), 1);
    const CStickyNote* n = notes.GetNote(0);
    EXPECT_EQ(n->m_strTitle, CString("Ab"));
    EXPECT_EQ(n->m_dwStored, 1u);
    EXPECT_EQ(n->m_wPosition[3], 300);
    // A 255-character title takes the three-byte length.
    notes.GetNote(0)->m_strTitle = CString('t', 255);
    ASSERT_TRUE(notes.Save());
    // The title length stands after 2 bytes of count, 6 of class tag and 11 of name, at offset 19.
    // FF says that a word follows, and FF 00 is 255.
    EXPECT_EQ(ReadHostFile(Host("sticky.nte")).substr(19, 3), std::string("\xFF\xFF\x00", 3));
}

TEST_F(StoreTest, StickyOrderAndFind) {
    CStickyRecordSet notes("");
    auto make = [&](DWORD rin, WORD a, WORD b, WORD c, WORD d) {
        auto* n = new CStickyNote;
        n->m_dwRin = rin;
        n->m_wPosition = {a, b, c, d};
        notes.Add(n);
        return n;
    };
    CStickyNote* x = make(3, 3, 1, 0, 900);
    CStickyNote* y = make(3, 3, 1, 1, 10);
    CStickyNote* other = make(4, 0, 0, 0, 0);
    CStickyNote* same = make(3, 3, 1, 1, 5);
    // The first two words are equal and the third decides, 0 against 1; the larger fourth word of
    // x does not matter.
    EXPECT_TRUE(x->IsBefore(y));
    EXPECT_FALSE(y->IsBefore(x));
    // Notes of different articles have no order, although the position of other is the lower one.
    EXPECT_FALSE(other->IsBefore(x));
    EXPECT_FALSE(x->IsBefore(other));
    EXPECT_FALSE(same->IsBefore(y)); // word 3 is not compared
    // Three notes belong to article 3; x was added first and also stands earliest.
    EXPECT_EQ(notes.FindNote(3), x);
    EXPECT_EQ(notes.GetCurrentNote(), x);
    EXPECT_EQ(notes.FindNote(77), nullptr);
    // The notes are freed here by hand, and the array is then emptied so that it keeps no pointers
    // to them.
    for (INT_PTR i = 0; i < notes.GetSize(); ++i)
        delete notes.GetNote(i);
    notes.RemoveAll();
}

TEST_F(StoreTest, DamagedFilesKeepWhatWasWholeAndACopy) {
    struct Case {
        const char* what;
        std::string bytes;
        INT_PTR survivors;
    };
    // 59 + 40 + 40 = 139 bytes. Cutting 20 leaves the third record its 8 leading bytes and 12 of
    // the 16 bytes of its first mark.
    const std::string three = HiliteFile(3);
    // The name keeps its length of 13, so only the lookup of the class can fail.
    const std::string badName = std::string("\x01\x00\xFF\xFF\x01\x00\x0D\x00", 8) +
                                "CHiliteRecorX" + Le32(1) + std::string("\0\0", 2);
    // The count is raised to 2, and the second entry is the tag 2 without the high bit, which
    // means an object already read: the class took number 1 and the first record number 2.
    const std::string backRef = HiliteFile(1).replace(0, 1, "\x02") + std::string("\x02\x00", 2);
    const Case cases[] = {
        {"cut inside the third record", three.substr(0, three.size() - 20), 2},
        {"cut inside the count", std::string("\x01", 1), 0},
        {"an unknown class", badName, 0},
        {"a back-reference to a record", backRef, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so a box left from the case before would spoil the count
        // below.
        boxes.boxes.clear();
        WriteHostFile(Host("hilite.dat"), c.bytes);
        {
            CHiliteRecordSet set(kHilitePath);
            EXPECT_EQ(set.GetSize(), c.survivors);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, "The Hilite file has become corrupted.\nYou may have "
                                           "lost the highlighter marks data in the file!");
            EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        }
        // The copy must hold the damaged bytes unchanged, and opening the set again must give the
        // same survivors.
        EXPECT_EQ(ReadHostFile(Host("hilite.dat.damaged")), c.bytes);
        CHiliteRecordSet again(kHilitePath);
        EXPECT_EQ(again.GetSize(), c.survivors);
    }

    // A note cut short: the whole one before it survives.
    std::string two = kOneNote;
    two[0] = 2;
    // The second note ends after its title: class tag, length 2 and "Cd", with no text, number or
    // position.
    two += std::string("\x01\x80\x02"
                       "Cd",
                       5);
    WriteHostFile(Host("sticky.nte"), two);
    boxes.boxes.clear();
    CStickyRecordSet notes(kStickyPath);
    EXPECT_EQ(notes.GetSize(), 1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "The Sticky Note file  has become corrupted.\nYou may have lost "
                                "the sticky notes in the file!");
    EXPECT_EQ(ReadHostFile(Host("sticky.nte.damaged")), two);
}

TEST_F(StoreTest, AFailedSaveKeepsTheOldFile) {
    {
        CHiliteRecordSet set(kHilitePath);
        set.GetHilites(100);
        set.AddHilite(100, 1, 10, 4, 7);
        set.AddHilite(100, 2, 0, 9, 7);
        ASSERT_TRUE(set.Save());
    }
    // The temporary name taken by a folder: the save cannot be made.
    ASSERT_EQ(::mkdir((Host("hilite.dat") + ".tmp").c_str(), 0755), 0);
    boxes.boxes.clear();
    {
        CHiliteRecordSet set(kHilitePath);
        // Emptying the set makes a save that went through after all show up as a changed file.
        set.RemoveAllRecords();
        EXPECT_FALSE(set.Save());
        ASSERT_FALSE(boxes.boxes.empty());
        // Only the start of the text is compared, since the error number depends on the host.
        EXPECT_EQ(boxes.boxes[0].text.rfind("Unable to open hilite file.\n Error Number = ", 0),
                  0u);
    }
    EXPECT_EQ(ReadHostFile(Host("hilite.dat")), HiliteFile(1));
}

TEST_F(StoreTest, ReadsFromAnyFile) {
    // The archive reader alone, as the fuzzer drives it.
    std::string bytes = kOneNote;
    // The file reads straight from the string's buffer, so bytes must outlive it and keep its
    // size.
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CObArray arr;
    EXPECT_TRUE(ReadUserDataArchive(file, arr, RUNTIME_CLASS(CStickyNote)));
    ASSERT_EQ(arr.GetSize(), 1);
    // CObArray does not delete its elements, so the object made by the reader is the caller's to
    // free.
    delete arr.GetAt(0);
}
