#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "authoring/articles/CorpusReader.h"
#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "authoring/keyword/TableBlockText.h"
#include "search/keyword/keyword.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/tests/kw_fixture.h"

using namespace ov::authoring;

// The corpus articles indexed and searched: every hit's text location names
// the word where the article's section or table text holds it.
TEST(KeywordArticles, HitsPointAtTheWordsInTheArticleText) {
    auto articles = ReadCorpus(OV_ARTICLE_CORPUS);
    ASSERT_FALSE(articles.empty());
    KeywordIndexBuilder b;
    for (size_t i = 0; i < articles.size(); ++i)
        b.Add(KeywordDocumentFromArticle(articles[i], static_cast<uint16_t>(i + 1)));
    KwFixture f;
    f.Write(b);
    ASSERT_TRUE(f.Start());
    int checked = 0, inTables = 0;
    for (const auto& [word, list] : b.Postings()) {
        // FELDSPAR stands in a table of the granite article too.
        if ((word.size() < 5 || checked > 40) && word != "FELDSPAR")
            continue;
        KwTerm* t = kw_search(word.c_str());
        ASSERT_NE(t, nullptr) << word;
        for (const KwRecord& r : kw_records(t)) {
            const ArticleSource& a = articles[static_cast<size_t>(r.doc - 1)];
            unsigned section = r.location & 0xFF, offset = (r.location >> 8) & 0x1FFFF,
                     length = r.location >> 25;
            std::string text;
            if (section >= 200) {
                // A table position counts the characters that are not blank; the
                // table window turns the count back into a place in the table text.
                ASSERT_LT(section - 200, a.tables.size());
                EXPECT_EQ(r.position >> 24, section + 20) << word;
                text = TableBlockText(a.tables[section - 200].data).value_or("");
                size_t at = 0;
                for (unsigned n = 0; at < text.size(); ++at)
                    if (!std::strchr(" \t\r\n", text[at]) && text[at] != '\0' && n++ == offset)
                        break;
                offset = static_cast<unsigned>(at);
                ++inTables;
            } else {
                ASSERT_LT(section, a.sections.size());
                for (const auto& p : a.sections[section].paragraphs)
                    text += p.text;
            }
            ASSERT_LE(offset + length, text.size());
            EXPECT_EQ(kw_normalise_word(kw_upper(text.substr(offset, length))), word);
        }
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_GT(inTables, 0);
    EXPECT_TRUE(f.messages.empty());
}
