// End to end with the data model: a reference made from its resource link
// record finds the store through the application's locator, and reading
// failures reach the application's message box.
#include <gtest/gtest.h>

#include "articles/data/ArticleServices.h"
#include "articles/document/ArticleDocument.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "core/data/Reference.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"

using namespace ov::authoring;

TEST(ArticleApplicationServices, AReferenceFromItsRomLinkOpensTheArticle) {
    ov::testing::DriveFixture fixture;
    ov::testing::FakeDataServices app;
    app.folders[11] = "D:\\INFO_DAT\\";
    std::vector<ArticleSource> corpus = ReadCorpus(OV_ARTICLE_CORPUS);
    ArticleDiscResult disc = WriteArticleDisc(corpus, fixture.discRoot() + "/INFO_DAT");
    for (const RomLinkEntry& e : disc.links)
        app.AddRomLink(e.rin, "1001", static_cast<DWORD>(e.location),
                       static_cast<DWORD>(e.blockCount));
    ov::articles::Services() = {};
    DocumentServices() = {};

    CArticleDocument doc;
    ASSERT_TRUE(doc.Load(new CReference(100004, "")));
    EXPECT_STREQ(doc.GetTitle(), "Volcano");
    EXPECT_EQ(doc.GetReference()->GetTitle(), CString("Volcano"));
    EXPECT_EQ(doc.GetTableCount(), 1);

    // A run that is not a stream: the application shows the reader's message.
    app.AddRomLink(100099, "1001", disc.links.back().location + 1000, 2);
    CArticleDocument broken;
    EXPECT_FALSE(broken.Load(new CReference(100099, "")));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].first, "Unable to access article data");
    // The store reader's own box: a system-modal stop box captioned "ERROR".
    EXPECT_EQ(app.captions[0], "ERROR");
    EXPECT_EQ(app.messages[0].second, static_cast<UINT>(MB_ICONSTOP | MB_SYSTEMMODAL));
    ov::articles::Services() = {};
}
