#pragma once
// Month In Brief files ("mb" + YYYYMM + "." + revision): comment lines, the
// name of the month's picture, then one record a line (the day, "|", the
// entry as rich-text source), and the checksum line; and the picture.
#include <string>
#include <utility>
#include <vector>

namespace ov::authoring {

struct BriefEntry {
    BriefEntry(int nDay, std::string text) : day(nDay), rtf(std::move(text)) {}
    // The day as the file is to write it ("05").
    BriefEntry(std::string field, std::string text)
        : rtf(std::move(text)), dayField(std::move(field)) {}

    int day = 1;
    std::string rtf; // without "|" or line ends
    // In place of day when not empty.
    std::string dayField;
};

// "mb200101.001" for January 2001, revision 1.
std::string MonthInBriefFileName(int year, int month, int revision = 1);
// The picture's name beside it: "mp" + YYYYMM + ".gif" (an "mb" name would
// count as a revision of the text when superseded files are removed).
std::string MonthInBriefPictureName(int year, int month);
// The whole file. Throws std::invalid_argument for a day outside 1 to 31, a
// day field that is not digits, or a separator or line end in a field.
std::string MonthInBriefFileText(const std::string& pictureName,
                                 const std::vector<BriefEntry>& entries,
                                 const std::string& comment);
// The month's picture: a small GIF of a calendar leaf.
std::string MonthInBriefPicture();

} // namespace ov::authoring
