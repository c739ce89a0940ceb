#pragma once
// Article update files ("up" + YYYYMM + "." + revision): article lines
// naming the article and its update codes, an empty line, then one update
// line (code, title, text) for each update, and the checksum line.
#include <string>
#include <vector>

namespace ov::authoring {

struct ArticleUpdate {
    std::string heading;     // the article's name as the update list shows it
    std::string articleCode; // six digits, an article of the discs
    std::string updateCode;  // "up" and six digits
    std::string title;
    std::string text; // the update pane's markup, without "|"
};

// "up200101.001" for January 2001, revision 1.
std::string ArticleUpdateFileName(int year, int month, int revision = 1);
// The whole file. Throws std::invalid_argument when a value holds "|" or a
// line end, or a code is not of its form.
std::string ArticleUpdateFileText(const std::vector<ArticleUpdate>& updates,
                                  const std::string& comment);

} // namespace ov::authoring
