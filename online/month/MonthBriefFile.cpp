/*
 * Turns the lines of a Month In Brief file into a rich-text document and finds such files by name.
 * The parser takes the lines in order and gathers the picture name and the records, from which
 * MonthBriefRtf builds the document; two notices can take its place. Both file searches run
 * through Greatest, which lists the files matching a pattern and lets ParseMonthBriefName decide
 * which names count.
 */
#include "online/month/MonthBriefFile.h"

#include "online/month/CalandarWin.h"
#include "platform/fs/find.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

// Leaves the outer brace open; kTrailer closes it, so each document needs both.
const char kHeader[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman"
    "\\fcharset2 Symbol;}{\\f2\\froman Times New Roman;}{\\f3\\fswiss\\fprq2 Arial;}}"
    "{\\colortbl\\red0\\green0\\blue0;}\\deflang1033";
const char kTrailer[] = "\\pard\\plain\\f3\\fs20 \\par }";

// The day field and the entry of a record: the first two runs between "|".
void SplitRecord(const CString& line, CString& day, CString& text) {
    // Bars in a row count as one, so a field is empty only when it is missing: "|5||Text|more"
    // gives "5" and "Text" and drops the rest.
    CString fields[2];
    int n = 0, i = 0;
    const int len = line.GetLength();
    while (n < 2 && i < len) {
        while (i < len && line[i] == '|')
            ++i;
        if (i >= len)
            break;
        const int start = i;
        while (i < len && line[i] != '|')
            ++i;
        fields[n++] = line.Mid(start, i - start);
    }
    day = fields[0];
    text = fields[1];
}

// atoi without its undefined overflow.
int DayNumber(const CString& day) {
    const char* s = day;
    while (*s == ' ' || *s == '\t')
        ++s;
    const long long v = std::strtoll(s, nullptr, 10);
    // Numbers too large stop at the ends of int; text that does not start with a number gives 0.
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

bool Digits(const CString& s, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (i >= s.GetLength() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

} // namespace

BOOL CMonthFileParser::AddLine(const CString& line) {
    if (m_bDone)
        return FALSE;
    if (line.Left(8).CompareNoCase("Checksum") == 0) {
        m_bDone = TRUE;
        return FALSE;
    }
    if (!line.IsEmpty() && line[0] == ';')
        return TRUE;
    // The first line that is neither checksum nor comment is the picture name, even when empty.
    // The test for empty lines must come later, or a file without a picture name would lose its
    // first record to it.
    if (!m_bHavePicture) {
        m_bHavePicture = TRUE;
        m_picture = line;
        return TRUE;
    }
    if (line.IsEmpty())
        return TRUE;
    CMonthRecord r;
    SplitRecord(line, r.day, r.text);
    m_records.push_back(r);
    return TRUE;
}

CString MonthBriefHeading(int nMonth, const CString& day) {
    CString s;
    s.Format("%s %d", MonthName(nMonth), DayNumber(day));
    return s;
}

CString MonthBriefRtf(int nMonth, const std::vector<CMonthRecord>& records) {
    CString doc = kHeader;
    // A first record whose day is "00" therefore gets no heading.
    CString previous = "00";
    for (const CMonthRecord& r : records) {
        // Days are compared as text, and only with the record before: "5" followed by "05" brings
        // the heading MARCH 5 twice.
        if (r.day != previous) {
            doc += "\\pard\\plain\\f3\\fs20\\b ";
            doc += MonthBriefHeading(nMonth, r.day);
            doc += "\\plain\\f3\\fs20 \\par ";
            previous = r.day;
        }
        doc += r.text;
        doc += "\\par \\par ";
    }
    return doc + kTrailer;
}

CString MonthBriefNoEntryRtf() {
    return CString(kHeader) +
           "\\par \\par There is no entry available for this month.\\par \\par " + kTrailer;
}

CString MonthBriefCorruptedRtf(int nMonth, int nYear) {
    CString middle;
    middle.Format("\\par \\par The Month In Brief information for %s %d has been corrupted.\\par ",
                  MonthName(nMonth), nYear);
    return CString(kHeader) + middle +
           "Use Orvalen's Update Now feature on the What's Online screen to restore.\\par \\par " +
           kTrailer;
}

BOOL IsPlainFileName(const CString& name) {
    if (name.IsEmpty() || name.GetLength() >= MAX_PATH || name == "." || name == "..")
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        // Unsigned, so that characters from 0x80 up are not negative and refused as control
        // characters.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            return FALSE;
    }
    return TRUE;
}

BOOL ParseMonthBriefName(const CString& name, int& nYear, int& nMonth) {
    // The length test covers name[8]. "mb199703.txt" gives 1997 and 3, and a bare "mb199703."
    // passes too. The outputs are written only once every test has held.
    if (name.GetLength() < 9 || name.Left(2).CompareNoCase("mb") != 0 || !Digits(name, 2, 6) ||
        name[8] != '.')
        return FALSE;
    const int year = std::atoi(name.Mid(2, 4));
    const int month = std::atoi(name.Mid(6, 2));
    if (month < 1 || month > 12)
        return FALSE;
    nYear = year;
    nMonth = month;
    return TRUE;
}

namespace {

// The greatest (case-insensitive) name matching pattern that accept takes.
template <class Accept> CString Greatest(const CString& pattern, Accept accept) {
    WIN32_FIND_DATA fd{};
    HANDLE h = ::FindFirstFile(pattern, &fd);
    CString best;
    if (h == INVALID_HANDLE_VALUE)
        return best;
    do {
        // In a do loop, continue goes to the condition, so the search still moves to the next
        // file.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const CString name = fd.cFileName;
        if (accept(name) && (best.IsEmpty() || name.CompareNoCase(best) > 0))
            best = name;
    } while (::FindNextFile(h, &fd));
    ::FindClose(h);
    return best;
}

} // namespace

CString FindMonthBriefFile(const CString& folder, int nYear, int nMonth) {
    if (nMonth < 1 || nMonth > 12 || nYear < 0 || nYear > 9999)
        return CString();
    CString pattern;
    pattern.Format("%smb%04d%02d.*", static_cast<LPCTSTR>(folder), nYear, nMonth);
    // Windows also matches patterns against short file names, so the name itself is parsed again.
    // Of mb199703.001 and mb199703.002 the second wins.
    return Greatest(pattern, [&](const CString& name) {
        int y = 0, m = 0;
        return ParseMonthBriefName(name, y, m) && y == nYear && m == nMonth;
    });
}

BOOL FindNewestMonthBrief(const CString& folder, int& nYear, int& nMonth) {
    // The year comes first and the digits have fixed widths, so the greatest name is the newest
    // month: mb200001 sorts after mb199912.
    const CString best = Greatest(folder + "mb*.*", [](const CString& name) {
        int y = 0, m = 0;
        return ParseMonthBriefName(name, y, m);
    });
    // When no name counts, the caller's year and month stay untouched.
    return !best.IsEmpty() && ParseMonthBriefName(best, nYear, nMonth);
}
