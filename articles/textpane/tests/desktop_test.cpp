// The pane on the headless desktop with articles of the sample corpus.
#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"

using namespace ov::testing;

TEST_F(TextPaneTest, ShotOfACorpusArticle) {
    auto corpus = ov::authoring::ReadCorpus(OV_ARTICLE_CORPUS);
    Load(corpus[0]);
    MakePane(600, 600);
    Show();
    desk.Screen().SavePng("shot.png");
}
