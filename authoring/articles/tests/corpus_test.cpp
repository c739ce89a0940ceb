// The corpus: every article is well formed, its links reach other articles,
// and the disc files it makes read back through the store reader.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "articles/data/ArticleServices.h"
#include "articles/data/ArticleStore.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"

using namespace ov::authoring;

TEST(Corpus, ArticlesLinkToEachOtherAndHaveTablesAndMedia) {
    std::vector<ArticleSource> corpus = ReadCorpus(OV_ARTICLE_CORPUS);
    ASSERT_GE(corpus.size(), 30u);
    std::set<uint32_t> rins;
    std::set<int> editions;
    size_t tables = 0, media = 0;
    for (const ArticleSource& a : corpus) {
        EXPECT_TRUE(rins.insert(a.rin).second) << a.rin;
        editions.insert(a.year < 1998 ? 1997 : a.year < 2001 ? 1999 : 2001);
        tables += a.tables.size();
        media += a.media.size();
    }
    EXPECT_EQ(editions.size(), 3u);
    EXPECT_GE(tables, 10u);
    EXPECT_GE(media, 30u);
    for (const ArticleSource& a : corpus) {
        EXPECT_FALSE(a.links.empty()) << a.title;
        for (const LinkSource& l : a.links)
            EXPECT_TRUE(rins.count(std::stoul(l.target.substr(5, 6))))
                << a.title << " " << l.target;
        for (const RelatedSource& r : a.related) {
            if (r.kind == 0) {
                EXPECT_TRUE(rins.count(std::stoul(r.link.substr(5, 6))))
                    << a.title << " " << r.link;
            }
        }
    }
}

TEST(Corpus, LinkPositionsCoverTheLinkedWords) {
    ArticleSource a =
        ParseCorpusArticle("rin: 5\ntitle: T\nsection: S\nFirst *bold* paragraph.\n\nSee "
                           "[[100002|granite]] and [[7(3)|more]].\n");
    ASSERT_EQ(a.links.size(), 2u);
    EXPECT_EQ(a.links[1].target, "ov://000007(3)");
    const uint32_t p = a.links[0].positions[0];
    const std::string section = a.sections[0].paragraphs[0].text + a.sections[0].paragraphs[1].text;
    EXPECT_EQ(section.substr((p >> 8) & 0x1FFFF, p >> 25), "granite");
    EXPECT_EQ(a.sections[0].paragraphs[0].runs.size(), 3u);
    EXPECT_THROW(ParseCorpusArticle("rin: 5\ntitle: T\nsection: S\nBroken [[12 link\n"),
                 std::runtime_error);
}

TEST(Corpus, DiscFilesReadBackThroughTheStoreReader) {
    ov::testing::DriveFixture fixture;
    std::vector<ArticleSource> corpus = ReadCorpus(OV_ARTICLE_CORPUS);
    ArticleDiscResult disc = WriteArticleDisc(corpus, fixture.discRoot() + "/INFO_DAT");
    ASSERT_EQ(disc.links.size(), corpus.size());
    ov::testing::FakeLocator locator("D:\\INFO_DAT\\");
    for (size_t i = 0; i < corpus.size(); ++i) {
        auto view =
            LoadArticleView("D:\\INFO_DAT\\ov.dat", static_cast<DWORD>(disc.links[i].location),
                            static_cast<DWORD>(disc.links[i].blockCount));
        ASSERT_TRUE(view) << corpus[i].title;
        EXPECT_EQ(view->record->title, corpus[i].title);
        EXPECT_EQ(view->record->SectionCount(), (int)corpus[i].sections.size());
    }
    ov::articles::Services() = {};
}
