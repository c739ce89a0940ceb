/*
 * Builds the text of an article-update file in memory, checks each field on the way, and hands the
 * finished bytes to the whole-file writer. Comments come first, then article lines, an empty line
 * and update lines, and the checksum goes on last because it is made from the finished body. A bad
 * value throws before the disk is touched. A separate generator makes sample sources of a wanted
 * size from a seed, and these go through the same text builder.
 */
#include "authoring/articleupdate/ArticleUpdateWriter.h"

#include "authoring/common/WholeFile.h"
#include "authoring/flagfile/FlagFileWriter.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace ov::authoring {

namespace {

// Hands the value back unchanged so that calls can be chained into a line. A bar would add a field
// and a CR or LF would split the line, so both are refused even in optional fields.
std::string Field(const std::string& value, const char* what, bool required) {
    if (required && value.empty())
        throw std::invalid_argument(std::string("empty ") + what);
    if (value.find_first_of("|\r\n") != std::string::npos)
        throw std::invalid_argument(std::string("separator or line end in ") + what + ": " + value);
    return value;
}

// Only s is lowered, so the prefix must be given in lower case. "Checksums" matches "checksum",
// while a string shorter than the prefix does not match.
bool StartsNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

std::string ArticleUpdateText(const ArticleUpdateSource& source) {
    std::string body;
    for (const std::string& c : source.comments)
        body += ";" + Field(c, "comment", false) + "\r\n";
    for (const UpdatedArticle& a : source.articles) {
        // A heading the reader would skip or stop at would lose the line.
        if (a.heading.empty() || a.heading[0] == ';' || StartsNoCase(a.heading, "checksum"))
            throw std::invalid_argument("heading the reader cannot take: " + a.heading);
        std::string line =
            Field(a.heading, "heading", true) + "|" + Field(a.articleCode, "article code", true);
        for (const std::string& code : a.updateCodes)
            line += "|" + Field(code, "update code", true);
        body += line + "\r\n";
    }
    // The empty line is what divides the article lines from the update lines, so it is written
    // even when either list is empty.
    body += "\r\n";
    for (const ArticleUpdate& u : source.updates) {
        // An empty code reads as a null character here, passes this test and is then refused by
        // Field as a required value.
        if (u.code[0] == ';' || StartsNoCase(u.code, "checksum"))
            throw std::invalid_argument("update code the reader cannot take: " + u.code);
        body += Field(u.code, "update code", true) + "|" + Field(u.title, "title", true) + "|" +
                Field(u.text, "update text", false) + "\r\n";
    }
    return WithChecksum(std::move(body));
}

void WriteArticleUpdateFile(const std::string& hostPath, const ArticleUpdateSource& source) {
    std::string text;
    // Turns a refused value into the runtime_error that the header promises, keeping its message.
    try {
        text = ArticleUpdateText(source);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
    WriteWholeFile(hostPath, text);
}

std::string ArticleUpdateFileName(int year, int month, int revision) {
    char name[32];
    // The remainders hold each number to its width, so the name keeps its length: 2001, 7, 2 gives
    // "up200107.002".
    std::snprintf(name, sizeof name, "up%04d%02d.%03d", year % 10000, month % 100, revision % 1000);
    return name;
}

ArticleUpdateSource GenerateArticleUpdates(size_t nBytes, int nArticles, long firstArticle,
                                           long firstUpdate, unsigned seed) {
    static const char* const kWords[] = {"survey",  "census", "treaty", "orbit",   "harvest",
                                         "reform",  "season", "record", "station", "border",
                                         "decline", "growth", "figure", "council", "report"};
    std::mt19937 rng(seed);
    ArticleUpdateSource s;
    s.comments.push_back("Article updates");
    long update = firstUpdate;
    for (int i = 0; i < nArticles; ++i) {
        UpdatedArticle a;
        char code[16];
        // The code wraps to six digits, so 1000000 becomes "000000", while the heading keeps the
        // full number.
        std::snprintf(code, sizeof code, "%06ld", (firstArticle + i) % 1000000);
        a.articleCode = code;
        a.heading = "Article " + std::to_string(firstArticle + i);
        const int count = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < count; ++k) {
            std::snprintf(code, sizeof code, "up%06ld", update++ % 1000000);
            a.updateCodes.push_back(code);
            // The counter has already moved on, so update - 1 is the number just put in the code.
            s.updates.push_back({code, "Update " + std::to_string(update - 1), ""});
        }
        s.articles.push_back(a);
    }
    // The texts share the rest of the size.
    const size_t per = s.updates.empty() ? 0 : nBytes / s.updates.size();
    for (ArticleUpdate& u : s.updates) {
        u.text = "<P><STRONG>" + u.title + "</STRONG> ";
        // The 4 stands for the line's two bars and its CR LF. Words are added until the line
        // reaches its share, so it may run over by part of a word and the closing tag. With a
        // small share no words are added.
        while (u.text.size() + u.code.size() + u.title.size() + 4 < per)
            u.text += std::string(kWords[rng() % std::size(kWords)]) + " ";
        u.text += "<P>";
    }
    return s;
}

} // namespace ov::authoring
