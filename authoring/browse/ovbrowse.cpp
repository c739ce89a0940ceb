// ovbrowse: writes the browse-at-random data of a disc from the article and
// media corpus: [Wanderlane Data] and [Wanderlane Stats] as tab-separated
// files for the database writer, and the title list Wlshow.dat with its index.
#include "authoring/articles/CorpusReader.h"
#include "authoring/browse/BrowseDataWriter.h"
#include "authoring/common/ToolOptions.h"
#include "authoring/media/MediaCorpus.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace ov::authoring;

namespace {

const char kUsage[] =
    "usage: ovbrowse --articles DIR --categories FILE --db-corpus DIR --list FILE\n"
    "                [--media DIR] [--seed N]\n"
    "\n"
    "Collects the articles of DIR (*.art) and the items of the media corpus (*.med),\n"
    "each under the category of its article as FILE gives it\n"
    "(lines \"RIN<tab>GEO\", # starts a comment; an article without one is left out).\n"
    "Writes \"Wanderlane Data.tsv\" and \"Wanderlane Stats.tsv\" into the database\n"
    "corpus folder and the title list FILE (Wlshow.dat) with its index beside it,\n"
    "the random orders shuffled with the seed (default 1). Files are written whole\n"
    "or not at all.\n";

// Maps an article's RIN to its category. The category is whatever follows the first tab, unchecked
// until BuildBrowseTables sees it on an item. A later line for the same RIN replaces the earlier
// one.
std::map<long, std::string> ReadCategories(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::map<long, std::string> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Lets files with CRLF line ends through; the return would otherwise stay on the category
        // and make it unknown.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": expected RIN, a tab and a category");
        out[static_cast<long>(WholeNumber("--categories", line.substr(0, tab), 1, 99999999))] =
            line.substr(tab + 1);
    }
    return out;
}

// Each result is a content code that BuildBrowseTables knows and counts as media; digits without a
// case of their own become Pict.
std::string ContentOfDigit(int digit) {
    switch (digit) {
    case 2:
        return "Video";
    case 6:
        return "Map";
    case 7:
    case 9:
        return "VirRel";
    default:
        return "Pict";
    }
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovbrowse", kUsage, argc, argv, [&]() {
        std::string articles, media, categories, dbCorpus, list;
        unsigned seed = 1;
        ToolArguments args(argc, argv);
        while (args.Next()) {
            const std::string& a = args.Current();
            if (a == "--articles")
                articles = ExistingFolder(a, args.Value());
            else if (a == "--media")
                media = ExistingFolder(a, args.Value());
            else if (a == "--categories")
                categories = args.Value();
            else if (a == "--db-corpus")
                dbCorpus = ExistingFolder(a, args.Value());
            else if (a == "--list")
                list = FileInExistingFolder(a, args.Value());
            else if (a == "--seed")
                seed = static_cast<unsigned>(WholeNumber(a, args.Value(), 0, 0x7fffffff));
            else
                throw UsageError("unknown argument \"" + a + "\"");
        }
        if (articles.empty() || categories.empty() || dbCorpus.empty() || list.empty())
            throw UsageError("--articles, --categories, --db-corpus and --list are needed");

        const std::map<long, std::string> category = ReadCategories(categories);
        std::vector<BrowseItem> items;
        // RINs already taken. Articles go in first, so a media item with the same RIN as an
        // article, or as an earlier media item, is left out.
        std::set<long> seen;
        const std::vector<MediaItemSource> mediaItems =
            media.empty() ? std::vector<MediaItemSource>() : ReadMediaCorpus(media);
        const std::vector<ArticleSource> corpus = ReadCorpus(articles);
        for (const ArticleSource& a : corpus) {
            const auto cat = category.find(static_cast<long>(a.rin));
            if (cat == category.end())
                continue;
            // An article with an empty title is not skipped here and ends the run in
            // BuildBrowseTables.
            items.push_back({a.title, static_cast<long>(a.rin), cat->second, "Artcl"});
            seen.insert(static_cast<long>(a.rin));
        }
        // The media items with records of their own, under their article's category.
        for (const MediaItemSource& m : mediaItems) {
            // The item is listed under its own RIN, but its category is looked up by the RIN it
            // refers to. Untitled items are passed over, as BuildBrowseTables would throw on them.
            const long rin = static_cast<long>(m.record.rin);
            const auto cat = category.find(static_cast<long>(m.record.referenceRin));
            if (cat == category.end() || seen.count(rin) || m.record.title.empty())
                continue;
            items.push_back({m.record.title, rin, cat->second, ContentOfDigit(m.mediaTypeDigit)});
            seen.insert(rin);
        }
        // The articles' thumbnails show their first sentence.
        DbRows first;
        // An existing file is read first and its rows are kept; a missing one is no error. The
        // stream lives only inside the if, so it is closed before the same path is written below.
        const std::string firstPath = dbCorpus + "/First Line.tsv";
        if (std::ifstream in(firstPath, std::ios::binary); in) {
            std::stringstream text;
            text << in.rdbuf();
            first = ParseTsv(text.str());
        }
        if (first.columns.empty())
            first.columns = {"Rin Code", "First Line"};
        // Holds the first cells as text, so a row is recognised only if its code is written as
        // below, with leading zeros.
        std::set<std::string> listed;
        for (const auto& row : first.rows)
            if (!row.empty())
                listed.insert(row[0]);
        // Runs over the whole corpus, including articles without a category. RIN 1234 becomes
        // "0001234".
        for (const ArticleSource& a : corpus) {
            char code[16];
            std::snprintf(code, sizeof code, "%07lu", static_cast<unsigned long>(a.rin));
            const std::string sentence = ArticleFirstLine(a);
            // A sentence already in the file wins, so a changed article keeps its old line until
            // that row is removed.
            if (!sentence.empty() && !listed.count(code))
                first.rows.push_back({code, sentence});
        }
        DbRows data, stats;
        // Comes before the first write, so that an item it refuses stops the run with the files
        // untouched.
        BuildBrowseTables(items, seed, &data, &stats);
        WriteFileWhole(firstPath, TsvText(first));
        WriteFileWhole(dbCorpus + "/Wanderlane Data.tsv", TsvText(data));
        WriteFileWhole(dbCorpus + "/Wanderlane Stats.tsv", TsvText(stats));
        // Takes the same items as the tables, in the order collected: articles, then media.
        WriteListData(list, ListLayout::Browse, BrowseListRecords(items));
        return 0;
    });
}
