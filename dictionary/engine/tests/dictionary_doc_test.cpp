// The definitions file through the sliding window: stepping both ways over
// window boundaries, entries and headword lines, the headword finders, the
// proportional seek, and a file that cannot be read.
#include <gtest/gtest.h>

#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/engine/DictionaryMarkup.h"
#include "dictionary/engine/tests/DictionaryFixture.h"

using namespace ov::testing;

namespace {

// One-character strings rather than chars, so that + joins them to literals in the expected lines.
const std::string kMark(1, static_cast<char>(dict::kEntryMark));
const std::string kBold(1, static_cast<char>(dict::kBold));
const std::string kItalic(1, static_cast<char>(dict::kItalic));
const std::string kEnd(1, static_cast<char>(dict::kHeadwordEnd));

// Cursor, window position and top entry are asked of CDictionaryDoc through static calls, not of
// one object. A test that makes a doc therefore positions it before reading, and does not count on
// a fresh state.
class DictionaryDocTest : public ::testing::Test {
protected:
    // Enough entries that the file spans several windows; some definition
    // lines are long, so that lines cross window boundaries.
    void WriteBig() {
        std::vector<std::string> words;
        for (int i = 0; i < 1500; ++i) {
            char buf[16];
            // Zero-padded to five digits, so the words sort in the order of their numbers.
            std::snprintf(buf, sizeof buf, "w%05d", i);
            words.push_back(buf);
        }
        std::vector<std::string> entries;
        std::vector<ov::authoring::DictionaryKeyRef> keys;
        for (size_t i = 0; i < words.size(); ++i) {
            // The last entries are short, as a real dictionary's last entry
            // may be long: the seek to the end finds them either way.
            const size_t n = i + 3 >= 1500 ? 20 : 100 + (i * 37) % 900;
            // The letter changes from entry to entry, so bytes taken from a neighbour show up.
            // Entry 25 gets 100 + 925 % 900 = 125 letters z.
            std::string body = "\t" + std::string(n, static_cast<char>('a' + i % 26));
            entries.push_back(ov::authoring::EntryFirstLine(words[i], ", n.") + "\n" + body);
            keys.push_back({words[i], i});
        }
        // Replaces the fixture's files without going through Write, so headwordAt stays unfilled
        // and the tests compare with files.offsets instead.
        dictionary.files = ov::authoring::BuildDictionaryFiles(entries, keys);
        dictionary.Put();
        this->entries = entries;
        // Without several windows of text the stepping and reading tests would pass without
        // crossing a boundary.
        ASSERT_GT(dictionary.files.definitions.size(), 4u * CDictionaryDoc::kWindowSize);
    }
    DictionaryFixture dictionary;
    std::vector<std::string> entries;
};

TEST_F(DictionaryDocTest, SteppingCrossesWindowBoundariesBothWays) {
    WriteBig();
    CDictionaryDoc doc;
    const std::string& file = dictionary.files.definitions;
    doc.PositionAt(0);
    EXPECT_EQ(CDictionaryDoc::GetWindowPosition(), 0);
    // Checks byte and offset together, so a window loaded at the wrong place fails at the first
    // byte after the boundary.
    for (size_t i = 0; i < file.size(); ++i) {
        ASSERT_EQ(CDictionaryDoc::CurrentByte(), static_cast<unsigned char>(file[i])) << i;
        ASSERT_EQ(CDictionaryDoc::GetCursorOffset(), static_cast<long>(i));
        doc.NextChar();
    }
    // The last NextChar steps past the final byte, and that step is what must raise the end flag.
    EXPECT_TRUE(CDictionaryDoc::IsEndOfFile());
    // And back from the last byte to the first; no further.
    doc.Seek(static_cast<long>(file.size() - 1));
    // The index is unsigned, so the loop has no condition and leaves at 0 before the decrement
    // could wrap.
    for (size_t i = file.size() - 1;; --i) {
        ASSERT_EQ(CDictionaryDoc::GetCursorOffset(), static_cast<long>(i));
        ASSERT_EQ(CDictionaryDoc::CurrentByte(), static_cast<unsigned char>(file[i])) << i;
        if (i == 0)
            break;
        doc.PrevChar();
    }
    // One step too many at offset 0 must leave the cursor where it is.
    doc.PrevChar();
    EXPECT_EQ(CDictionaryDoc::GetCursorOffset(), 0);
}

TEST_F(DictionaryDocTest, EntriesAreReadWholeAcrossWindowsAndBackwards) {
    WriteBig();
    CDictionaryDoc doc;
    // An entry that starts before the first boundary and ends after it.
    size_t at = 0;
    // Stops with entry at starting below the mark and entry at + 1 starting on or after it.
    while (dictionary.files.offsets[at + 1] < CDictionaryDoc::kWindowSize + 20480)
        ++at;
    doc.PositionAt(static_cast<long>(dictionary.files.offsets[at]));
    for (size_t i = at; i < at + 30; ++i) {
        CDictionaryWordLine* lines = doc.ReadDefinitionLines(FALSE);
        ASSERT_EQ(lines->m_lastEntry.GetSize(), 2) << i;
        // The lines come back without their newline and without the entry's end line, so joining
        // the two restores the text given to the writer.
        EXPECT_EQ(std::string(lines->m_lastEntry[0]) + "\n" + std::string(lines->m_lastEntry[1]),
                  entries[i]);
    }
    // m_all gathers over the reads: 30 entries of two lines each.
    EXPECT_EQ(doc.GetDefinitionLines()->m_all.GetSize(), 60);
    // Upwards: each read is the entry before the top one, inserted first.
    for (size_t i = at; i-- > at - 5;) {
        // The loop tests before it decrements, so i runs from at - 1 down to at - 5, five reads in
        // all.
        CDictionaryWordLine* lines = doc.ReadDefinitionLines(TRUE);
        EXPECT_EQ(std::string(lines->m_lastEntry[0]), entries[i].substr(0, entries[i].find('\n')));
        // The top offset moves up with each read, and the next upward read starts from it.
        EXPECT_EQ(CDictionaryDoc::GetTopEntryOffset(),
                  static_cast<long>(dictionary.files.offsets[i]));
        EXPECT_EQ(std::string(lines->m_all[0]), std::string(lines->m_lastEntry[0]));
    }
    // Downwards again goes on after the last entry read downwards.
    CDictionaryWordLine* lines = doc.ReadDefinitionLines(FALSE);
    // The five upward reads must not disturb the downward place: entries at to at + 29 were read,
    // so at + 30 is next.
    EXPECT_EQ(std::string(lines->m_lastEntry[0]),
              entries[at + 30].substr(0, entries[at + 30].find('\n')));
    // A look-up elsewhere keeps none of the lines read before it.
    doc.PositionAt(static_cast<long>(dictionary.files.offsets[at + 40]));
    doc.ReadDefinitionLines(TRUE);
    // Just the two lines of entry at + 39 remain. The pointer from the earlier read is used again,
    // so the doc must keep filling the same object.
    ASSERT_EQ(lines->m_all.GetSize(), 2);
    EXPECT_EQ(std::string(lines->m_all[0]),
              entries[at + 39].substr(0, entries[at + 39].find('\n')));
}

TEST_F(DictionaryDocTest, WordListLinesConsumeOneEntryEachToTheEnd) {
    dictionary.Write({"alpha", "beta", "gamma"});
    CDictionaryDoc doc;
    doc.PositionAt(0);
    std::vector<std::string> got;
    // Four reads for three entries: the fourth must bring no line, and the end flag is checked
    // after it.
    for (int i = 0; i < 4; ++i) {
        CDictionaryWordListLine* l = doc.ReadWordListLine(FALSE);
        if (l->m_lines.GetSize())
            got.push_back(std::string(l->m_lines[0]));
    }
    EXPECT_EQ(got, (std::vector<std::string>{kMark + kBold + "alpha", kMark + kBold + "beta",
                                             kMark + kBold + "gamma"}));
    EXPECT_TRUE(CDictionaryDoc::IsEndOfList());
    // Upwards from the last entry.
    CDictionaryDoc::SetTopEntryOffset(static_cast<long>(dictionary.files.offsets[2]));
    // The entry above is found from the top offset set just before, so the third entry's offset
    // yields the second, beta.
    EXPECT_EQ(std::string(doc.ReadWordListLine(TRUE)->m_lines[0]), kMark + kBold + "beta");
}

TEST_F(DictionaryDocTest, AnEntryWithoutItsEndLineEndsTheList) {
    // Built by hand, with the end byte straight after the text and no end line between them.
    dictionary.files.definitions = kMark + "last, n.\nno end line\x1A";
    dictionary.files.mainIndex.clear();
    dictionary.Put();
    CDictionaryDoc doc;
    doc.PositionAt(0);
    CDictionaryWordLine* lines = doc.ReadDefinitionLines(FALSE);
    // Both lines read before the end byte are kept, although the entry was cut short.
    EXPECT_EQ(lines->m_lastEntry.GetSize(), 2);
    EXPECT_TRUE(CDictionaryDoc::IsEndOfList());
    // The cursor must rest on the end byte and not step beyond it.
    EXPECT_EQ(CDictionaryDoc::CurrentByte(), dict::kEndOfFile);
}

TEST_F(DictionaryDocTest, SteppingBackStopsAtTheStartOfAFileWithoutAnEntryMark) {
    dictionary.files.definitions = "no mark here\n" + kMark + "word, n.\n\xCA\n\x1A";
    dictionary.Put();
    CDictionaryDoc doc;
    // The first line is twelve characters and a newline, so 13 is the offset of the entry mark.
    doc.PositionAt(13);
    CDictionaryDoc::SetTopEntryOffset(13);
    doc.SeekPreviousEntry();
    // With no earlier mark to stop at, the search back must end at offset 0 instead of running
    // below it.
    EXPECT_EQ(CDictionaryDoc::GetTopEntryOffset(), 0);
    EXPECT_EQ(CDictionaryDoc::GetCursorOffset(), 0);
}

TEST(DictionaryHeadwords, FindersTakeTheHeadwordOfTheFirstEntryLine) {
    // Each row gives one line and the headword expected from either finder. They differ at a
    // bracket: the definition keeps "cat (the animal)", while the word list stops before it and
    // keeps the space.
    struct {
        std::string line;
        const char* definition;
        const char* wordList;
    } cases[] = {
        {kMark + kBold + "cat, n.", "cat", "cat"},
        {kMark + kBold + "cat" + kEnd + " \\cat\\", "cat", "cat"},
        {kMark + "cat (the animal), n.", "cat (the animal)", "cat "},
        {kMark + "c" + kItalic + "at, n.", "cat", "cat"},
        {kMark + kBold + kItalic + "x, n.", "x", "x"},
        {kMark + "ca" + kItalic + "t", "ca", "ca"},
    };
    for (const auto& c : cases) {
        // The first line has no entry mark, so a finder started at 0 has to pass over it.
        const std::vector<CString> lines{CString("   not an entry"), CString(c.line)};
        ASSERT_TRUE(CDictionaryDoc::FindDefinitionHeadword(lines, 0));
        // Both finders store their result in the same top headword, so it is read before the
        // second one runs.
        EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), c.definition);
        ASSERT_TRUE(CDictionaryDoc::FindWordListHeadword(lines, 0));
        EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), c.wordList);
    }
    // Once around: from the top line on, then from the first.
    const std::vector<CString> lines{CString(kMark + "first"), CString("x"),
                                     CString(kMark + "third")};
    // Starting at 1 passes over "x" and takes "third" before coming round to "first".
    CDictionaryDoc::FindDefinitionHeadword(lines, 1);
    EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), "third");
    // The top line itself is the first one tried.
    CDictionaryDoc::FindDefinitionHeadword(lines, 2);
    EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), "third");
    // A known value, to show that a search without a result leaves the headword alone.
    CDictionaryDoc::SetTopHeadword("kept");
    EXPECT_FALSE(CDictionaryDoc::FindDefinitionHeadword({CString("x"), CString("y")}, 0));
    EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), "kept");
}

TEST_F(DictionaryDocTest, ProportionalSeekFindsTheEntryThereAndTheLastAtTheEnd) {
    WriteBig();
    CDictionaryDoc doc;
    doc.PositionAt(0);
    // At the end: the first entry from 500 bytes before the end.
    doc.SeekProportional(20, 20);
    const size_t end = dictionary.files.definitions.size();
    size_t near = 0;
    // Finds the expected entry from the offsets. The short last entries make sure that one starts
    // in those 500 bytes, so the loop ends inside the list.
    while (dictionary.files.offsets[near] < end - 500)
        ++near;
    char nearWord[24];
    std::snprintf(nearWord, sizeof nearWord, "w%05zu", near);
    EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), nearWord);
    // A last entry longer than the 500 bytes still answers.
    const long last = static_cast<long>(dictionary.files.offsets[1499]);
    // The extra text goes in after the start of the last entry, so the recorded offsets still hold
    // for each entry.
    dictionary.files.definitions.insert(static_cast<size_t>(last) + 20, std::string(2000, 'x'));
    dictionary.Put();
    // Closed and reopened so that the doc works on the longer file.
    doc.Close();
    doc.Reopen();
    doc.SeekProportional(20, 20);
    // No entry starts in the last 500 bytes now, so the answer has to come from further back.
    EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), "w01499");
    doc.SeekProportional(0, 20);
    EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), "w00000");
    doc.SeekProportional(10, 20);
    // Taken from the lengthened file, as 10 of 20 is half of its present size.
    const long half = static_cast<long>(dictionary.files.definitions.size() / 2);
    size_t i = 0;
    // The seek lands inside an entry as a rule, and the next one to start at or after that point
    // is expected.
    while (dictionary.files.offsets[i] < static_cast<uint32_t>(half))
        ++i;
    char want[24];
    std::snprintf(want, sizeof want, "w%05zu", i);
    EXPECT_EQ(std::string(CDictionaryDoc::GetTopHeadword()), want);
}

// Returns -1, as the C runtime calls do on failure, while a flag is set, and otherwise passes the
// call on. The flags can change between two calls on one doc.
class FailingDoc : public CDictionaryDoc {
public:
    bool failSeek = false, failRead = false;

protected:
    long SeekFile(int fd, long lOffset) override {
        return failSeek ? -1 : CDictionaryDoc::SeekFile(fd, lOffset);
    }
    int ReadFile(int fd, void* p, unsigned int n) override {
        return failRead ? -1 : CDictionaryDoc::ReadFile(fd, p, n);
    }
};

TEST_F(DictionaryDocTest, FailuresAreReportedAndEndTheWork) {
    WriteBig();
    FailingDoc doc;
    doc.PositionAt(0);
    doc.failSeek = true;
    EXPECT_TRUE(RaisesUserException([&] { doc.PositionAt(300000); }));
    // With the seek working again the same move gets as far as the read, so the second message
    // differs from the first.
    doc.failSeek = false;
    doc.failRead = true;
    EXPECT_TRUE(RaisesUserException([&] { doc.PositionAt(300000); }));
    // Stepping off the window's end needs a read too.
    doc.failRead = false;
    doc.PositionAt(CDictionaryDoc::kWindowSize - 1);
    // Puts the cursor on the last byte of the loaded window while reads still work, so the next
    // step has to load another.
    doc.Seek(CDictionaryDoc::GetWindowPosition() + CDictionaryDoc::kWindowSize - 1);
    doc.failRead = true;
    EXPECT_TRUE(RaisesUserException([&] { doc.NextChar(); }));
    // One message for each of the three failures, in the order they were raised.
    EXPECT_EQ(dictionary.boxes.Texts(),
              (std::vector<std::string>{">>> Error seeking dict_definition_file",
                                        ">>> Error reading dict_definition_file",
                                        ">>> Error reading dict_definition_file"}));
    // The file is closed before it is removed, since removing an open file can fail.
    doc.Close();
    // Cleared so that the last comparison sees the open failure alone.
    dictionary.boxes.boxes.clear();
    std::remove((dictionary.drives.discRoot() + "/INFO_DAT/DICTDEFS.ROM").c_str());
    // The constructor itself must raise, as nothing else is called on the object.
    EXPECT_TRUE(RaisesUserException([] { CDictionaryDoc missing; }));
    EXPECT_EQ(dictionary.boxes.Texts(),
              std::vector<std::string>{">>> Error opening dict_definition_file"});
}

} // namespace
