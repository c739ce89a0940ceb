#pragma once
// Month In Brief files: "mb" + the year in four digits + the month in two,
// a dot and any extension, in the download folder. Comment lines (";"),
// then the name of the month's picture, then records "day|entry" up to the
// checksum line; each entry is rich text. The month's rich-text document
// puts a heading such as MARCH 5 before each new day.
#include "platform/afx/afx.h"

#include <vector>

struct CMonthRecord {
    CString day;  // as the file gives it
    CString text; // rich-text source, unchanged
};

// Reads a month file line by line (without line ends).
class CMonthFileParser {
public:
    // FALSE once the checksum line is reached: nothing after it counts.
    BOOL AddLine(const CString& line);

    const CString& GetPictureName() const { return m_picture; }
    const std::vector<CMonthRecord>& GetRecords() const { return m_records; }

private:
    BOOL m_bHavePicture = FALSE;
    BOOL m_bDone = FALSE;
    CString m_picture;
    std::vector<CMonthRecord> m_records;
};

// The whole document for a month (1 to 12) from its records.
CString MonthBriefRtf(int nMonth, const std::vector<CMonthRecord>& records);
// The documents shown for a month that has no file, or whose file failed its check.
CString MonthBriefNoEntryRtf();
CString MonthBriefCorruptedRtf(int nMonth, int nYear);
// The heading of a day: the month's name, a blank, the day field as a number.
CString MonthBriefHeading(int nMonth, const CString& day);

// A picture name from a downloaded file names a file directly in the
// download folder: no folders, drives or parent steps.
BOOL IsPlainFileName(const CString& name);

// The name ("mbYYYYMM.ext") of the month's file in folder (ending in a
// backslash), the greatest in a case-insensitive comparison; empty for none.
CString FindMonthBriefFile(const CString& folder, int nYear, int nMonth);
// The newest month among the folder's month files. Names whose year and
// month are not digits, or whose month is not 1 to 12, do not count.
BOOL FindNewestMonthBrief(const CString& folder, int& nYear, int& nMonth);
// Year and month of a month file's name; FALSE when it is not one.
BOOL ParseMonthBriefName(const CString& name, int& nYear, int& nMonth);
