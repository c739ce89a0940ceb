#include "articles/textpane/tests/TextPaneFixture.h"

#include <cstdio>

using namespace ov::testing;

namespace {
std::string Dump(const CArticleTextPane& p) {
    std::string s;
    char buf[200];
    for (int i = 0; i < p.GetLineCount(); ++i) {
        const TextLineRecord& r = p.GetLine(i);
        std::snprintf(buf, sizeof buf,
                      "%d %d %d/%d off=%u len=%u x=%d run=%d/%u hit=%u kind=%d slot=%d\n",
                      r.section, r.paragraph, r.lineInParagraph, r.linesOfParagraph, r.offset,
                      r.length, r.x, r.run, r.runStart, r.hit, r.kind, r.thumbnailSlot);
        s += buf;
    }
    return s;
}
} // namespace

TEST_F(TextPaneTest, Smoke) {
    LoadText(OneSection("The quick brown fox jumps over the lazy dog, again and again until the "
                        "field is crossed and the hedge is reached.\n\nparagraph: centred\nCentred "
                        "words\n\nparagraph: mono\nmono   text here"));
    MakePane(300, 200);
    Show();
    printf("%s", Dump(*pane).c_str());
}
