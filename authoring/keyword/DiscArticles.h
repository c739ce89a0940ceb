#pragma once
// The articles of a disc as the program reads them: every article run that
// ROM_LINK.DAT names, read back from OV.DAT through the article store reader
// and turned into documents for the index builder (document n is the n-th
// article in the table's order, which is ascending by RIN).
#include <string>
#include <vector>

#include "articles/data/ArticleRecord.h"
#include "authoring/keyword/KeywordDocument.h"

namespace ov::authoring {

// What the title table takes of each article: its RIN, title and the titles
// of its tables.
struct DiscArticleTitles {
    long rin = 0;
    std::string title;
    std::vector<std::string> tableTitles;
};

// infoDat: the disc's data folder as a Windows path ("D:\INFO_DAT\"). False
// with a reason when the table or an article cannot be read. With titles,
// each document's titles beside it.
bool ReadDiscDocuments(const std::string& infoDat, std::vector<KeywordDocument>& docs,
                       std::string* error, std::vector<DiscArticleTitles>* titles = nullptr);

// The text paragraphs of a parsed record's sections (pictures hold no text)
// and the text items of its tables.
KeywordDocument KeywordDocumentFromRecord(ArticleRecord& record, uint16_t number);

} // namespace ov::authoring
