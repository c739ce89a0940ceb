// Month In Brief files: records and their day headings, the month's
// document, which file a month is read from, the newest month, and the
// picture names that may be opened.
#include "authoring/onlineservice/MonthInBriefFile.h"
#include "online/month/MonthBriefFile.h"
#include "platform/fs/path.h"

#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

// Offers the lines one at a time and stops as soon as AddLine returns false, so anything after the
// stopping line never reaches the parser.
CMonthFileParser Parse(const std::vector<const char*>& lines) {
    CMonthFileParser p;
    for (const char* l : lines)
        if (!p.AddLine(l))
            break;
    return p;
}

// Counts matches by searching again one character past each hit until Find returns -1.
int Count(const CString& in, const char* what) {
    int n = 0;
    for (int at = in.Find(what); at >= 0; at = in.Find(what, at + 1))
        ++n;
    return n;
}

TEST(MonthFile, RecordsFollowThePictureLineUpToTheChecksum) {
    // The comment lines before and after the picture line yield nothing, and neither does the
    // empty line that follows it. The last line is there to show that nothing past the checksum
    // becomes a record.
    const CMonthFileParser p =
        Parse({"; comment", ";another", "mp199903.gif", "", "5|first", "; inside",
               "5|second|ignored", "|05||third", "7", "CHECKSUM:0123abcd", "8|after the checksum"});
    EXPECT_STREQ(p.GetPictureName(), "mp199903.gif");
    const auto& r = p.GetRecords();
    // Four is asserted, not just expected, because the loop below indexes r by the wanted list.
    ASSERT_EQ(r.size(), 4u);
    // Empty fields are passed over and a field after the text is dropped: "|05||third" gives day
    // "05" and text "third", and "5|second|ignored" keeps "second". A lone "7" is a record with
    // empty text.
    const std::vector<std::pair<const char*, const char*>> want = {
        {"5", "first"}, {"5", "second"}, {"05", "third"}, {"7", ""}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_STREQ(r[i].day, want[i].first) << i;
        EXPECT_STREQ(r[i].text, want[i].second) << i;
    }
    // An empty first line still takes the place of the picture line, so "1|x" after it is read as
    // a record and not as a picture name.
    EXPECT_STREQ(Parse({"", "1|x"}).GetPictureName(), "") << "the picture line may be empty";
    EXPECT_EQ(Parse({"", "1|x"}).GetRecords().size(), 1u);
}

TEST(MonthFile, ADayHeadingComesWheneverTheDayFieldChangesAsText) {
    const std::vector<CMonthRecord> records = {
        {"5", "alpha"}, {"5", "beta"}, {"05", "gamma"}, {"12", "delta"}, {"99999999999", "x"}};
    const CString doc = MonthBriefRtf(3, records);
    EXPECT_EQ(doc.Find("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl"), 0);
    // The two "5" records share one heading. "05" is the same number but different text, so it
    // starts a second MARCH 5.
    EXPECT_EQ(Count(doc, "\\b MARCH 5\\plain"), 2);
    EXPECT_EQ(Count(doc, "\\b MARCH 12\\plain"), 1);
    EXPECT_EQ(Count(doc, "\\b MARCH 2147483647\\plain"), 1) << "a huge day field does not wrap";
    EXPECT_LT(doc.Find("alpha"), doc.Find("beta"));
    const CString trailer = "\\pard\\plain\\f3\\fs20 \\par }";
    EXPECT_EQ(doc.Right(trailer.GetLength()), trailer);
    // With "00" as the first day field no change is seen, so the text comes without a heading.
    EXPECT_EQ(MonthBriefRtf(3, {{"00", "quiet"}}).Find("MARCH"), -1)
        << "the first record is compared with 00";
    EXPECT_GE(MonthBriefCorruptedRtf(3, 1999).Find(
                  "The Month In Brief information for MARCH 1999 has been corrupted."),
              0);
    EXPECT_GE(MonthBriefNoEntryRtf().Find("There is no entry available for this month."), 0);
}

TEST(MonthFile, PictureNamesArePlainFileNames) {
    for (const char* ok : {"mp199903.gif", "March picture.GIF", "a.b.c"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    // Besides separators, the refused names cover the empty name, the dot names, a drive prefix
    // without a separator, a wildcard and a control character.
    for (const char* bad : {"", ".", "..", "..\\ov01k7ms.ini", "C:\\autoexec.bat", "/etc/passwd",
                            "sub/pic.gif", "sub\\pic.gif", "D:pic.gif", "pic?.gif", "a\x01.gif"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

// The service's writer and the reader agree: what it writes is read back
// record for record, and what the reader would misread is refused.
TEST(MonthFile, TheServiceWriterWritesWhatTheReaderReads) {
    using ov::authoring::BriefEntry;
    // A day may be given as a number or as ready text. The text "05" has to come back as "05",
    // since the reader compares day fields as text.
    const std::string text = ov::authoring::MonthInBriefFileText(
        "mp199903.gif", {{5, "{\\b Alpha}"}, {"05", "Beta"}, {31, ""}}, "March");
    std::vector<std::string> lines;
    // Only lines ended by CR LF are collected. The check on lines.back() below therefore also
    // needs the checksum line to be terminated.
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    CMonthFileParser p;
    for (const std::string& l : lines)
        if (!p.AddLine(l.c_str()))
            break;
    EXPECT_STREQ(p.GetPictureName(), "mp199903.gif");
    ASSERT_EQ(p.GetRecords().size(), 3u);
    EXPECT_STREQ(p.GetRecords()[0].text, "{\\b Alpha}");
    EXPECT_STREQ(p.GetRecords()[1].day, "05");
    EXPECT_NE(lines.back().find("CHECKSUM:"), std::string::npos);

    // Days outside 1 to 31 and fields that are no day number are refused. "00" would lose its
    // heading in the reader, a bar would cut the text short, and a line break would split one
    // record into two lines.
    const std::vector<BriefEntry> bad = {{0, "x"},    {32, "x"},  {"5a", "x"},  {"123", "x"},
                                         {"00", "x"}, {5, "a|b"}, {5, "a\r\nb"}};
    for (const BriefEntry& e : bad)
        EXPECT_THROW(ov::authoring::MonthInBriefFileText("", {e}, "bad"), std::invalid_argument)
            << e.day << " " << e.dayField << " " << e.rtf;
    EXPECT_THROW(ov::authoring::MonthInBriefFileText("a|b.gif", {}, "bad"), std::invalid_argument);
}

class MonthFolder : public UiTest {
protected:
    // The folder is known only once the base class has set up the desktop. Clearing it keeps files
    // from an earlier test out of the search.
    void SetUp() override {
        UiTest::SetUp();
        folder = desk.app->GetDownloadFolder();
        host = *pl::ToHostPath(static_cast<LPCTSTR>(folder));
        ov::testing::RemoveTree(host);
    }
    // The searches tested here go by name alone, so a single byte of content is enough.
    void Put(const std::string& name) { ov::testing::WriteHostFile(host + "/" + name, "x"); }
    CString folder;
    std::string host;
};

TEST_F(MonthFolder, TheGreatestNameOfAMonthIsReadAndBadNamesDoNotCount) {
    int year = 0, month = 0;
    EXPECT_FALSE(FindNewestMonthBrief(folder, year, month));
    EXPECT_STREQ(FindMonthBriefFile(folder, 1999, 3), "");
    Put("mb199903.001");
    // In plain byte order "MB" sorts before "mb", which would make the .001 file the greatest.
    // Expecting .002 shows that case is ignored in the comparison, while the name comes back as it
    // is stored.
    Put("MB199903.002");
    Put("mb199901.001");
    EXPECT_STREQ(FindMonthBriefFile(folder, 1999, 3), "MB199903.002");
    EXPECT_STREQ(FindMonthBriefFile(folder, 1999, 2), "");
    EXPECT_STREQ(FindMonthBriefFile(folder, 1999, 13), "");
    // Greater names that are no month: ignored, not read as month 0 or 99.
    for (const char* bad :
         {"mb1999ab.001", "mb199913.001", "mb200000.001", "mbzzzzzz.txt", "mb2001011.001"})
        Put(bad);
    ASSERT_TRUE(FindNewestMonthBrief(folder, year, month));
    EXPECT_EQ(year, 1999);
    EXPECT_EQ(month, 3);
    // A valid later month does replace March 1999, and month 12 is still accepted where 13 was
    // not.
    Put("mb200012.001");
    ASSERT_TRUE(FindNewestMonthBrief(folder, year, month));
    EXPECT_EQ(std::make_pair(year, month), std::make_pair(2000, 12));
}

} // namespace
