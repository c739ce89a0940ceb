// ovkeyword: writes the full-text index of a disc or of a corpus.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "authoring/articles/CorpusReader.h"
#include "authoring/keyword/DiscArticles.h"
#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "authoring/title/TitleLinkWriter.h"
#include "authoring/title/TitledCorpus.h"
#include "platform/fs/drive_table.h"
#include "search/keyword/kw_text.h"

using namespace ov::authoring;
namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: ovkeyword --disc DISC [--stopwords FILE]\n"
    "       ovkeyword --out DIR (--articles CORPUS | --generate N [--seed S] [--vocabulary V])\n"
    "                 [--stopwords FILE]\n"
    "\n"
    "Writes the full-text index (KEYWORD.LST, KEYWORD.REV, KWMST.NDX, REVKWMST.NDX,\n"
    "OCCURENC.LST, dropword.lst) and the title table TITLELNK.DAT that numbers its\n"
    "documents (an article, then each of its tables) as one set: a run that is\n"
    "stopped leaves the old set. A plain-text corpus numbers its documents itself and\n"
    "gets no title table.\n"
    "  --disc DISC        the articles of the disc folder DISC, read back from its\n"
    "                     INFO_DAT/OV.DAT as ROM_LINK.DAT names them; the index goes\n"
    "                     into DISC/INFO_DAT\n"
    "  --out DIR          the index goes into DIR, which must exist\n"
    "  --articles CORPUS  a folder of *.art articles (article n in RIN order is\n"
    "                     document n), or a plain-text corpus file (\"@ N\" starts\n"
    "                     document N, \"# S\" section S, other lines are paragraphs)\n"
    "  --generate N       N generated documents (1 to 65535)\n"
    "  --seed S           the generator's seed (0 to 4294967295; default 1)\n"
    "  --vocabulary V     the generator's number of distinct words (1 to 1000000;\n"
    "                     default 4000)\n"
    "  --stopwords FILE   the stop words, one a line (at most 200); default a built-in list\n"
    "  --dates FILE       with --disc: \"RIN<tab>word\" lines; each word (a year as the\n"
    "                     timeline searches it, A1959D) is indexed with that article\n"
    "  --help             this text\n";

// Thrown for a command line that cannot be carried out. It unwinds to main, which points to the
// help and returns 2; failures of the work itself go through Fail and return 1.
struct UsageError {
    std::string what;
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "ovkeyword: %s\n", what.c_str());
    return 1;
}

// A whole decimal number within [lo, hi], or a usage error naming the option.
long long Number(const std::string& option, const std::string& text, long long lo, long long hi) {
    // strtoll sets errno on overflow but does not clear it, so an older ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long v = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 10);
    // The test for empty text comes first because end is then still null. For "12x" end stops at
    // the x, and the number is refused.
    if (text.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi)
        throw UsageError{option + " takes a whole number from " + std::to_string(lo) + " to " +
                         std::to_string(hi) + ", not \"" + text + "\""};
    return v;
}

// The absolute host path of a folder that exists; a usage error otherwise.
std::string ExistingFolder(const std::string& option, const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec))
        throw UsageError{option + ": there is no folder " + (path.empty() ? "\"\"" : path)};
    // Made absolute so that the drive set from it does not depend on the current folder.
    return fs::absolute(path, ec).lexically_normal().string();
}

// A drive of the program's view for the output folder, so the index is
// written through the same file calls the program reads it with.
void PointDrive(char letter, const std::string& hostFolder) {
    // The table holds this one drive. It must be set before the first call that takes a path on
    // that letter.
    pl::DriveTable table;
    table.Set({letter, hostFolder, pl::DriveKind::Fixed, "", ""});
    pl::SetDrives(table);
}

bool ReadStopWords(const std::string& path, std::vector<std::string>& words, std::string& error) {
    // Opened as binary, so a carriage return before the line end is taken off by hand below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the stop-word file " + path;
        return false;
    }
    for (std::string w; std::getline(in, w);) {
        if (!w.empty() && w.back() == '\r')
            w.pop_back();
        if (w.empty())
            continue;
        // Read as unsigned: where char is signed, bytes from 0x80 up would count as negative and
        // be refused as control characters.
        for (unsigned char c : w)
            if (c < 0x20 || c == 0x7F) {
                error = "the stop-word file " + path + " holds a control character";
                return false;
            }
        words.push_back(kw_upper(w));
    }
    // Sorted after the change to upper case, so "The" and "the" stand side by side and unique
    // leaves one. The builder asks for the list in this form.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    // Counted after duplicates are gone, so a longer file passes when it holds at most 200
    // different words.
    if (words.size() > 200) {
        error = "the stop-word file " + path + " holds more than 200 words";
        return false;
    }
    return true;
}

// The timeline's date words: each goes into its article's document as a
// section of its own past the text, so a year search finds the article.
bool AddDateWords(const std::string& path, std::vector<TitledDocument>& titled,
                  std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::map<uint32_t, std::vector<std::string>> words;
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // Lines without a tab, or with nothing before it, are passed over and not reported.
        if (tab == std::string::npos || tab == 0)
            continue;
        char* end = nullptr;
        const unsigned long rin = std::strtoul(line.c_str(), &end, 10);
        // The number must end exactly at the tab: "12", tab, "A1959D" passes, while "12a" before
        // the tab stops at the a and fails the whole file.
        if (end != line.c_str() + tab) {
            error = path + ": not a \"RIN<tab>word\" line: " + line;
            return false;
        }
        // An article may have several lines; its words gather in file order.
        words[static_cast<uint32_t>(rin)].push_back(line.substr(tab + 1));
    }
    for (TitledDocument& d : titled) {
        // Goes through the documents and not the words, so a RIN that no document has is ignored.
        auto it = words.find(d.rin);
        if (it == words.end())
            continue;
        KeywordSection dates;
        // PackTextLocation keeps 8 bits of a section number, so 199 fits.
        dates.section = 199;
        std::string text;
        // One paragraph holds all the article's words, with blanks between them.
        for (const std::string& w : it->second)
            text += (text.empty() ? "" : " ") + w;
        dates.paragraphs.push_back(text);
        d.document.sections.push_back(std::move(dates));
    }
    return true;
}

// Reads the options, refuses combinations that do not fit, then gathers the documents, numbers
// them where they have titles, and builds and writes the index. The options are checked as a whole
// before any input is read or a drive is set.
int Run(int argc, char** argv) {
    std::string disc, out, corpus, stopFile, datesFile;
    CorpusShape shape;
    bool generate = false, seeded = false, vocabulary = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i onto it, so the loop does not read the value as an
        // option. It throws when the option stands last.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError{a + " needs a value"};
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--disc")
            disc = value();
        else if (a == "--out")
            out = value();
        else if (a == "--articles" || a == "--corpus")
            corpus = value();
        else if (a == "--stopwords")
            stopFile = value();
        else if (a == "--dates")
            datesFile = value();
        else if (a == "--generate") {
            generate = true;
            shape.documents = static_cast<int>(Number(a, value(), 1, 65535));
        } else if (a == "--seed") {
            seeded = true;
            shape.seed = static_cast<uint32_t>(Number(a, value(), 0, 4294967295LL));
        } else if (a == "--vocabulary") {
            vocabulary = true;
            shape.vocabulary = static_cast<int>(Number(a, value(), 1, 1000000));
        } else {
            throw UsageError{"unknown option " + a};
        }
    }
    // True when both are given or neither is. An empty value counts as not given.
    if (disc.empty() == out.empty())
        throw UsageError{"give either --disc DISC or --out DIR"};
    if (!disc.empty() && (generate || !corpus.empty()))
        throw UsageError{"--disc indexes the disc's own articles; --articles and --generate go "
                         "with --out"};
    // Refuses both sources together as well as none: with --generate and a corpus both sides are
    // true, with neither both are false.
    if (!out.empty() && generate == !corpus.empty())
        throw UsageError{"with --out give either --articles CORPUS or --generate N"};
    if (!datesFile.empty() && disc.empty())
        throw UsageError{"--dates goes with --disc"};
    // The flags record that the option was there, which the value in shape cannot tell when it
    // equals the default.
    if ((seeded || vocabulary) && !generate)
        throw UsageError{"--seed and --vocabulary go with --generate"};

    std::vector<std::string> stopWords;
    std::string error;
    if (!stopFile.empty() && !ReadStopWords(stopFile, stopWords, error))
        return Fail(error);

    // target is the folder as the index code sees it, on the drive set by PointDrive; shown is the
    // host path for messages.
    std::string target, shown;
    std::vector<KeywordDocument> docs;
    // Documents with titles are numbered by the title table they go into.
    std::vector<TitledDocument> titled;
    // Stays true except for a plain-text corpus, whose documents keep their own numbers.
    bool titles = true;
    if (!disc.empty()) {
        std::string root = ExistingFolder("--disc", disc);
        // Called only for its check; it throws when the folder is not there.
        ExistingFolder("--disc", root + "/INFO_DAT");
        // Must come before ReadDiscDocuments, which is given a path on this drive.
        PointDrive('D', root);
        target = "D:\\INFO_DAT\\";
        shown = root + "/INFO_DAT";
        std::vector<DiscArticleTitles> named;
        if (!ReadDiscDocuments(target, docs, &error, &named))
            return Fail(error);
        // Entry i of named must describe entry i of docs. The documents are moved out here, and
        // docs is filled again from the title layout below.
        for (size_t i = 0; i < docs.size(); ++i)
            titled.push_back({static_cast<uint32_t>(named[i].rin), named[i].title,
                              named[i].tableTitles, std::move(docs[i])});
        // Done before the title layout, because the documents that are indexed come from it and
        // words added later would not be in them.
        if (!datesFile.empty() && !AddDateWords(datesFile, titled, error))
            return Fail(error);
    } else {
        std::string root = ExistingFolder("--out", out);
        if (generate) {
            titled = GenerateTitledCorpus(shape);
        } else {
            std::error_code ec;
            // A folder is read as articles with titles; anything else is taken for a plain-text
            // corpus file.
            if (fs::is_directory(corpus, ec)) {
                titled = TitledDocumentsFromArticles(ReadCorpus(corpus));
            } else if (!ReadKeywordCorpus(corpus, docs, &error)) {
                return Fail(error);
            } else {
                titles = false;
            }
        }
        PointDrive('O', root);
        target = "O:\\";
        shown = root;
    }
    std::vector<IndexSetFile> alongside;
    if (titles) {
        TitleLinkLayout layout;
        // Replaces the gathered documents by the layout's own and puts the table's bytes beside
        // the index, so that the numbers in the index and in the table come from one layout.
        if (!LayOutTitleLinks(titled, layout, &error))
            return Fail(error);
        docs = std::move(layout.documents);
        alongside.push_back({"TITLELNK.DAT", std::move(layout.bytes)});
    }
    KeywordIndexBuilder builder;
    // The test is on the file's name, not the list: a file without words is passed on as an empty
    // list.
    if (!stopFile.empty())
        builder.SetStopWords(stopWords);
    for (const KeywordDocument& d : docs)
        builder.Add(d);
    // Null for the files picks the runtime's own calls. The title table is handed over here so it
    // goes into the same set.
    if (!builder.Write(target, &error, nullptr, std::move(alongside)))
        return Fail("cannot write the index into " + shown + ": " + error);
    // Only a warning: the index is already written, and the run still returns 0.
    if (size_t overfull = builder.OverfullKeywords())
        std::fprintf(stderr,
                     "ovkeyword: %zu keywords occur more than %u times; the index keeps the "
                     "first %u of each\n",
                     overfull, KeywordIndexBuilder::kMaxOccurrences,
                     KeywordIndexBuilder::kMaxOccurrences);
    std::printf("ovkeyword: %zu documents, %zu keywords indexed in %s\n", builder.DocumentCount(),
                builder.KeywordCount(), shown.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "ovkeyword: %s (ovkeyword --help tells how)\n", e.what.c_str());
        return 2;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
