#pragma once
// TITLELNK.DAT, the title search's table of documents: document n's record
// at byte n × 16 (the article key, the parent document, the title and a line
// end), so a long title takes several 16-byte units and the next document's
// number lies further on. The documents of the full-text index are numbered
// by it: an article, then each of its tables as a document of its own whose
// parent is the article.
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/keyword/KeywordDocument.h"

namespace ov::authoring {

struct TitledDocument {
    uint32_t rin = 0; // the article's RIN (the record's article key)
    std::string title;
    std::vector<std::string> tableTitles; // by table index
    // Its text sections, and its tables as sections 200 + index (the number is ignored).
    KeywordDocument document;
};

struct TitleLinkLayout {
    std::vector<KeywordDocument> documents; // numbered by their records
    std::string bytes;                      // TITLELNK.DAT
};

// The highest document number a record can have (65,535 means none).
constexpr uint32_t kMaxTitleDocument = 65534;

// False with the reason when the documents need more record units than
// document numbers exist.
bool LayOutTitleLinks(const std::vector<TitledDocument>& in, TitleLinkLayout& out,
                      std::string* error);

} // namespace ov::authoring
