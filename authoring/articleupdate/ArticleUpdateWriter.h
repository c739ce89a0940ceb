#pragma once
// Writes article-update files (up*.*): the article lines (heading, article
// code, update codes), an empty line, the update lines (update code, title,
// the update's mini-article text) and the "CHECKSUM:" line the program checks.
#include <cstddef>
#include <string>
#include <vector>

namespace ov::authoring {

struct UpdatedArticle {
    std::string heading;
    std::string articleCode; // six digits, an article of the disc
    std::vector<std::string> updateCodes;
};

struct ArticleUpdate {
    std::string code; // "up" and six digits
    std::string title;
    std::string text; // mini-article markup, no "|"
};

struct ArticleUpdateSource {
    std::vector<std::string> comments; // ";" lines before the article lines
    std::vector<UpdatedArticle> articles;
    std::vector<ArticleUpdate> updates;
};

// The file's bytes, lines ended by CR LF. Throws std::invalid_argument naming
// the value when a separator or line end is in a field, a field is empty
// where the program needs it, or a heading reads as a comment or checksum.
std::string ArticleUpdateText(const ArticleUpdateSource& source);
// Writes the file whole or not at all; throws std::runtime_error.
void WriteArticleUpdateFile(const std::string& hostPath, const ArticleUpdateSource& source);

// The name of a month's file of one revision: "up", the year, the month, "."
// and three digits ("up200107.002").
std::string ArticleUpdateFileName(int year, int month, int revision);

// A file of about nBytes for benchmarks and load tests: nArticles articles
// numbered from firstArticle, each with its updates, the texts padded to the
// size. Update codes count from firstUpdate.
ArticleUpdateSource GenerateArticleUpdates(size_t nBytes, int nArticles, long firstArticle,
                                           long firstUpdate, unsigned seed = 1);

} // namespace ov::authoring
