#pragma once
// Documents with titles for the title table: from the article corpus, and
// a generated corpus (the keyword generator's documents with titles and
// RINs of their own) for tests and benchmarks.
#include <vector>

#include "authoring/articles/ArticleSource.h"
#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/title/TitleLinkWriter.h"

namespace ov::authoring {

// RIN, title, table titles and text of each article, in the order given.
std::vector<TitledDocument> TitledDocumentsFromArticles(const std::vector<ArticleSource>& articles);

// The keyword generator's documents; document i gets RIN 100000 + i and a
// title of one or two vocabulary words ("Kalomi Renda").
std::vector<TitledDocument> GenerateTitledCorpus(const CorpusShape& shape);

} // namespace ov::authoring
