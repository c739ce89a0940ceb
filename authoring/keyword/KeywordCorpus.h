#pragma once
// Documents for the index builder: a deterministic generated corpus (tests
// and benchmarks), a plain-text corpus file, and articles as the article
// writer takes them.
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/articles/ArticleSource.h"
#include "authoring/keyword/KeywordDocument.h"

namespace ov::authoring {

struct CorpusShape {
    int documents = 5000;
    int vocabulary = 4000;
    uint32_t seed = 1;
};

// Documents numbered 1..n of generated words (a few of them stop words),
// with sections, paragraphs and sentences, and now and then a table.
std::vector<KeywordDocument> GenerateKeywordCorpus(const CorpusShape& shape);
// The vocabulary word of a rank (0 the most frequent), upper case.
std::string CorpusWord(int rank);

// A plain-text corpus: "@ N" starts document N, "# S" starts section S (200
// and above a table), every other non-empty line is one paragraph.
bool ReadKeywordCorpus(const std::string& hostPath, std::vector<KeywordDocument>& docs,
                       std::string* error);

// The text paragraphs of an article's sections (pictures hold no text) and
// the text items of its tables.
KeywordDocument KeywordDocumentFromArticle(const ArticleSource& article, uint16_t number);

} // namespace ov::authoring
