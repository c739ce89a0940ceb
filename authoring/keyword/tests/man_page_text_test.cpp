/*
 * Checks how manual-page source becomes text for the keyword index. The first test passes small
 * hand-written sources to ManPageParagraphs and compares the paragraphs that come back with the
 * expected ones. The second runs ReadManPageCorpus over the pages installed on the machine, where
 * the words can't be known beforehand, so it checks the numbering, the shape of the documents and
 * that no markup is left in them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/keyword/ManPageText.h"

using namespace ov::authoring;

namespace {

// The paragraphs are the whole expected result in order; an empty list means the page must give no
// text.
struct PageCase {
    const char* name;
    const char* source;
    std::vector<std::string> paragraphs;
};

TEST(ManPageParagraphs, RequestsAndEscapesLeaveThePlainText) {
    const PageCase cases[] = {
        {"font requests keep their words, comments and headings go",
         ".\\\" a comment line\n.TH LS 1\n.SH DESCRIPTION\nList information about\n"
         ".BR ls (1)\nand the\n.I files\ngiven on the line. \\\" a trailing comment\n",
         {"List information about ls(1) and the files given on the line."}},
        {"paragraph requests and blank lines part paragraphs; short ones are dropped",
         "The first paragraph has words.\n.PP\nThe second one has words too.\n\nToo short.\n"
         ".TP\n.B \\-a\ndo not ignore entries starting with a dot\n",
         {"The first paragraph has words.", "The second one has words too.",
          "-a do not ignore entries starting with a dot"}},
        {"escapes: fonts, specials, sizes, quoted widths, an escaped line end",
         "Use \\fBopen\\fP(2) \\(em or \\f(CWfopen\\fR \\*(lqnow\\*(rq \\s-1at\\s0 "
         "a\\w'xx'\\h'3n' time\\&.\nSplit over two lin\\\nes here.\n",
         {"Use open(2) - or fopen \"now\" at a time. Split over two lines here."}},
        {"definitions, ignored blocks and tables are not text",
         ".de XX\nMacro body words are not text\n..\n.TS\ntab;\nl l.\ncell words in a table\n.TE\n"
         ".ig\nignored words are not text\n..\nOnly this sentence is text here.\n",
         {"Only this sentence is text here."}},
        {"mdoc requests keep their words, not the requests they name",
         ".Dd May 1\n.Sh DESCRIPTION\nThe\n.Nm cat\nutility reads\n.Ar file\n.Fl u Ns Ar size\n"
         "in sequence.\n",
         {"The cat utility reads file u size in sequence."}},
        {"a page that names another has none", ".so man3/other.3\n", {}},
        {"bytes beyond ASCII read as blanks",
         "caf\xC3\xA9 and na\xC3\xAFve words here\n",
         {"caf and na ve words here"}},
    };
    // Whole lists are compared, so a paragraph too many, one missing or one split in the wrong
    // place fails the case named in the message.
    for (const PageCase& c : cases)
        EXPECT_EQ(ManPageParagraphs(c.source), c.paragraphs) << c.name;
}

TEST(ManPageCorpus, InstalledPagesMakeNumberedDocuments) {
    if (!std::filesystem::exists("/usr/share/man/man1"))
        GTEST_SKIP() << "no manual pages installed";
    std::vector<KeywordDocument> docs;
    std::string error;
    // Asks for 50 documents of 3 paragraphs each; both numbers are checked exactly below.
    ASSERT_TRUE(ReadManPageCorpus("/usr/share/man", 50, 3, docs, &error)) << error;
    ASSERT_EQ(docs.size(), 50u);
    for (size_t i = 0; i < docs.size(); ++i) {
        // Documents are numbered from 1, so the one at index 0 has number 1.
        EXPECT_EQ(docs[i].number, i + 1);
        ASSERT_EQ(docs[i].sections.size(), 1u);
        EXPECT_EQ(docs[i].sections[0].paragraphs.size(), 3u);
        for (const std::string& p : docs[i].sections[0].paragraphs) {
            EXPECT_EQ(p.find('\n'), std::string::npos) << p;
            // A leading dot would mean that a request line had come through as text.
            EXPECT_NE(p[0], '.') << p;
            EXPECT_EQ(p.find("\\fB"), std::string::npos) << p;
        }
    }
    EXPECT_FALSE(ReadManPageCorpus("/nonexistent", 5, 3, docs, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
