/*
 * Makes the name and the text of a Spotlight article; the text is two lines, title and paragraph,
 * passed to WithChecksum.
 */
#include "authoring/onlineservice/SpotlightFile.h"

#include "authoring/flagfile/FlagFileWriter.h"
#include "authoring/onlineservice/ServiceText.h"

#include <stdexcept>

namespace ov::authoring {

std::string SpotlightFileName(int year, int month, const std::string& extension) {
    if (year < 1800 || year > 2799 || month < 1 || month > 12 || extension.size() != 3)
        throw std::invalid_argument("Spotlight On: no name for " + std::to_string(year) + "/" +
                                    std::to_string(month));
    // January 2001 with "rcv": century digit 2, then 01, 9 and 01 give "kx201901.rcv". The upper
    // year 2799 keeps the century to one digit.
    return "kx" + std::to_string((year - 1800) / 100) + TwoDigits(year % 100) + "9" +
           TwoDigits(month) + "." + extension;
}

std::string SpotlightFileText(const std::string& title, const std::string& paragraph) {
    return WithChecksum(CrlfLines({title, paragraph}));
}

} // namespace ov::authoring
