#pragma once
// Month In Brief files ("mb" + YYYYMM + "." + revision): comment lines, the
// name of the month's picture, then one record a line (the day, "|", the
// entry as rich-text source), and the checksum line; and the picture.
#include <string>
#include <vector>

namespace ov::authoring {

struct BriefEntry {
    int day = 1;
    std::string rtf; // without "|" or line ends
};

// "mb200101.001" for January 2001, revision 1.
std::string MonthInBriefFileName(int year, int month, int revision = 1);
// The picture's name beside it: "mp" + YYYYMM + ".gif" (an "mb" name would
// count as a revision of the text when superseded files are removed).
std::string MonthInBriefPictureName(int year, int month);
// The whole file. Throws std::invalid_argument for a day outside 1 to 31 or
// a separator in an entry.
std::string MonthInBriefFileText(const std::string& pictureName,
                                 const std::vector<BriefEntry>& entries,
                                 const std::string& comment);
// The month's picture: a small GIF of a calendar leaf.
std::string MonthInBriefPicture();

} // namespace ov::authoring
