/*
 * Builds the name and the whole text of a month's article update file. The text is gathered as a
 * list of lines in two passes over the same updates, then joined with CR LF and handed to
 * WithChecksum last.
 */
#include "authoring/onlineservice/ArticleUpdateFile.h"

#include "authoring/flagfile/FlagFileWriter.h"
#include "authoring/onlineservice/ServiceText.h"

#include <cstdio>
#include <stdexcept>

namespace ov::authoring {

std::string ArticleUpdateFileName(int year, int month, int revision) {
    char name[32];
    std::snprintf(name, sizeof name, "up%04d%02d.%03d", year, month, revision);
    return name;
}

std::string ArticleUpdateFileText(const std::vector<ArticleUpdate>& updates,
                                  const std::string& comment) {
    std::vector<std::string> lines{"; " + comment};
    for (const ArticleUpdate& u : updates) {
        // Both codes are checked in this first pass, so the second can write updateCode without
        // Field; "up010101" passes, "up10101" does not.
        if (!IsCode(u.articleCode, "", 6) || !IsCode(u.updateCode, "up", 6))
            throw std::invalid_argument("article update: bad code for " + u.heading);
        lines.push_back(Field(u.heading, "heading") + "|" + u.articleCode + "|" + u.updateCode);
    }
    lines.push_back("");
    for (const ArticleUpdate& u : updates)
        lines.push_back(u.updateCode + "|" + Field(u.title, "title") + "|" + Field(u.text, "text"));
    return WithChecksum(CrlfLines(lines));
}

} // namespace ov::authoring
