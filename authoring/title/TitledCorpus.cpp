/*
 * Makes titled documents ready for LayOutTitleLinks, either from article sources or by adding
 * titles to the keyword generator's documents. Both ways fill the table titles in table order,
 * because the layout looks them up by section number less 200. The generated corpus depends only
 * on its shape, so the same shape gives the same titles again.
 */
#include "authoring/title/TitledCorpus.h"

#include <algorithm>
#include <random>

namespace ov::authoring {

std::vector<TitledDocument>
TitledDocumentsFromArticles(const std::vector<ArticleSource>& articles) {
    std::vector<TitledDocument> out;
    out.reserve(articles.size());
    for (const ArticleSource& a : articles) {
        TitledDocument d;
        d.rin = a.rin;
        d.title = a.title;
        for (const TableSource& t : a.tables)
            d.tableTitles.push_back(t.title);
        d.document = KeywordDocumentFromArticle(a, 1);
        out.push_back(std::move(d));
    }
    return out;
}

namespace {

std::string Capitalised(std::string w) {
    // The first letter stays as it is and later A to Z are lowered: "KALOMI" becomes "Kalomi".
    for (size_t i = 1; i < w.size(); ++i)
        if (w[i] >= 'A' && w[i] <= 'Z')
            w[i] = static_cast<char>(w[i] - 'A' + 'a');
    return w;
}

} // namespace

std::vector<TitledDocument> GenerateTitledCorpus(const CorpusShape& shape) {
    std::vector<KeywordDocument> docs = GenerateKeywordCorpus(shape);
    // A generator of its own, seeded from the shape, draws the titles, so the documents' text is
    // not affected by them.
    std::mt19937 rng(shape.seed * 7919u + 13u);
    std::vector<TitledDocument> out;
    out.reserve(docs.size());
    for (size_t i = 0; i < docs.size(); ++i) {
        TitledDocument d;
        // RINs start at 100001 for the first document.
        d.rin = static_cast<uint32_t>(100000 + i + 1);
        // At least 1, since the remainders below would otherwise divide by zero.
        const int vocabulary = std::max(1, shape.vocabulary);
        d.title = Capitalised(CorpusWord(static_cast<int>(rng() % vocabulary)));
        // About two titles in three get a second word, which may repeat the first.
        if (rng() % 3 != 0)
            d.title += " " + Capitalised(CorpusWord(static_cast<int>(rng() % vocabulary)));
        // Has to come before the document is moved from below.
        for (const KeywordSection& s : docs[i].sections)
            if (s.section >= 200)
                d.tableTitles.push_back("Table of " + d.title);
        d.document = std::move(docs[i]);
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace ov::authoring
