#pragma once
// "Spotlight On" articles: "kx", the century digit (year 1800 + 100 C + YY),
// the year's two digits, "9", the month, then the extension ("rcv" for the
// first issue, "001" and on for later revisions).
#include <string>

namespace ov::authoring {

std::string SpotlightFileName(int year, int month, const std::string& extension = "rcv");
// The article's text: its title, its first paragraph and the checksum line.
std::string SpotlightFileText(const std::string& title, const std::string& paragraph);

} // namespace ov::authoring
