/*
 * Builds a month's brief: the file names, the text from day entries, and a picture drawn in code.
 * An entry that is not valid throws, so no partial text comes back.
 */
#include "authoring/onlineservice/MonthInBriefFile.h"

#include "authoring/articles/GifWriter.h"
#include "authoring/flagfile/FlagFileWriter.h"
#include "authoring/onlineservice/ServiceText.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ov::authoring {

std::string MonthInBriefFileName(int year, int month, int revision) {
    char name[32];
    std::snprintf(name, sizeof name, "mb%04d%02d.%03d", year, month, revision);
    return name;
}

std::string MonthInBriefPictureName(int year, int month) {
    char name[32];
    std::snprintf(name, sizeof name, "mp%04d%02d.gif", year, month);
    return name;
}

std::string MonthInBriefFileText(const std::string& pictureName,
                                 const std::vector<BriefEntry>& entries,
                                 const std::string& comment) {
    std::vector<std::string> lines{"; " + comment, Field(pictureName, "picture name")};
    for (const BriefEntry& e : entries) {
        // A dayField is written as given, so "05" keeps its zero where a day of 5 gives "5".
        const std::string day = e.dayField.empty() ? std::to_string(e.day) : e.dayField;
        // At most two characters, each a digit, so std::stoi below cannot fail or overflow; -1
        // stops at its minus sign, 0 at the range check.
        const bool digits = day.size() <= 2 && std::all_of(day.begin(), day.end(), [](char c) {
                                return c >= '0' && c <= '9';
                            });
        if (!digits || std::stoi(day) < 1 || std::stoi(day) > 31)
            throw std::invalid_argument("Month In Brief: day " + day);
        lines.push_back(day + "|" + Field(e.rtf, "entry"));
    }
    return WithChecksum(CrlfLines(lines));
}

std::string MonthInBriefPicture() {
    IndexedPicture p;
    p.width = 48;
    p.height = 40;
    p.colours = {{{255, 255, 240}}, {{32, 64, 128}}, {{200, 40, 40}}};
    // Row by row: rows 0 to 9 are a solid band, then colour 2 rules every eighth column and rows
    // 10, 18, 26 and 34.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(y < 10 ? 1 : (x % 8 == 0 || y % 8 == 2) ? 2 : 0);
    const std::vector<uint8_t> gif = WriteGif(p);
    return std::string(gif.begin(), gif.end());
}

} // namespace ov::authoring
