// ovarticles: writes the article files of a disc folder from the corpus.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/RealTables.h"
#include "authoring/common/ToolOptions.h"

using namespace ov::authoring;

namespace {

// Run matches option names by hand, so a new option needs both a branch there and a line here.
const char kUsage[] =
    "usage: ovarticles [--corpus DIR] --disc DISC\n"
    "       ovarticles [--corpus DIR] --out FOLDER\n"
    "       ovarticles [--corpus DIR] --rcv FOLDER\n"
    "       ovarticles [--corpus DIR] --seeds RECORDDIR STOREDIR\n"
    "  any of them also [--elements DICTFILE] [--countries JSONFILE]\n"
    "\n"
    "Writes the article store of a disc from a corpus of *.art files (default the\n"
    "repository's own, authoring/corpus/articles).\n"
    "  --disc DISC      DISC/INFO_DAT/OV.DAT and ROM_LINK.DAT; DISC must exist\n"
    "  --out FOLDER     the same two files in FOLDER, which must exist\n"
    "  --rcv FOLDER     one NNNNNN.rcv file per article in FOLDER, which must exist\n"
    "  --seeds RECORDDIR STOREDIR  fuzzer seeds (the two folders are made in folders\n"
    "                   that exist)\n"
    "  --elements FILE  adds the tables of the elements from that dictd database\n"
    "                   (elements.dict.dz)\n"
    "  --countries FILE adds the table of the countries from iso_3166-1.json\n"
    "  --media FOLDER   with --disc or --out: the graphic records FOLDER holds\n"
    "                   (RIN-T.gr, T the media-type digit, as ovmedia writes them)\n"
    "                   go into OV.DAT behind the articles, and into ROM_LINK.DAT\n"
    "  --help           this text\n"
    "OV.DAT and ROM_LINK.DAT go in as a pair: a run that is stopped or finds the disk\n"
    "full leaves the old pair, or for a moment a pair whose table reaches past its\n"
    "store, which readers refuse; the next run puts the new pair in place.\n";

// A folder that may be made: it exists already, or its parent does.
std::string FolderToMake(const std::string& option, const std::string& path) {
    // Made absolute first so that a bare name has a parent to check: "seeds" given in /work
    // becomes /work/seeds, and /work is what must exist. The folder itself is not made here.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
    if (std::filesystem::is_directory(full, ec))
        return full.string();
    if (std::filesystem::exists(full, ec))
        throw UsageError(option + ": " + path + " is a file, not a folder");
    // Called for its check alone; the path it returns is not used.
    ExistingFolder(option, full.parent_path().string());
    return full.string();
}

std::string ExistingFile(const std::string& option, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw UsageError(option + ": " + path + " is not a file");
    return path;
}

// The records of a folder by name, in name order; none without a folder.
std::vector<StoredItem> ReadStoredItems(const std::string& folder) {
    std::vector<StoredItem> items;
    if (folder.empty())
        return items;
    std::vector<std::filesystem::path> names;
    // Files with another extension are passed over, but a .gr file with a wrong name stops the
    // run.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".gr")
            names.push_back(entry.path());
    // The order of a directory iterator is unspecified; sorting makes the result the same on each
    // run. The order is that of names, not numbers: 1000-0.gr comes before 200-0.gr.
    std::sort(names.begin(), names.end());
    for (const auto& path : names) {
        const std::string stem = path.stem().string();
        const size_t dash = stem.find('-');
        // Exactly one digit must follow the first dash. For 2000461-1 the dash is at 7 and the
        // length 9, so it passes as RIN 2000461, type 1; 2000461-12 is refused.
        if (dash == std::string::npos || dash + 2 != stem.size() || !std::isdigit(stem.back()))
            throw std::runtime_error(path.string() + ": not named RIN-T.gr");
        StoredItem item;
        item.rin = static_cast<int32_t>(std::stol(stem.substr(0, dash)));
        item.mediaTypeDigit = stem.back() - '0';
        std::ifstream in(path, std::ios::binary);
        item.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The iterators read the buffer directly and leave the stream's state alone, so this
        // catches a file that did not open, which would otherwise become an empty record.
        if (!in && !in.eof())
            throw std::runtime_error("cannot read " + path.string());
        items.push_back(std::move(item));
    }
    return items;
}

// Works in three stages: the options are parsed and their paths checked, the articles gathered in
// one list, and the one chosen output written. Failures leave as exceptions; the return value is
// 0.
int Run(int argc, char** argv) {
    std::string corpus, out, rcv, seedRecords, seedStores, media, elements, countries;
    // Counts output options as they are met, so a repeated --out is refused just like --out with
    // --rcv. Past the check, only one of out, rcv and the seed pair is set.
    int outputs = 0;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        auto value = [&]() { return args.Value(); };
        if (a == "--corpus") {
            corpus = ExistingFolder(a, value());
        } else if (a == "--elements") {
            elements = ExistingFile(a, value());
        } else if (a == "--countries") {
            countries = ExistingFile(a, value());
        } else if (a == "--disc") {
            const std::string disc = ExistingFolder(a, value());
            out = disc + "/INFO_DAT";
            // Makes only this last level, and is content when the folder is already there.
            std::filesystem::create_directory(out); // part of the disc's layout
            ++outputs;
        } else if (a == "--media") {
            media = ExistingFolder(a, value());
        } else if (a == "--out") {
            out = ExistingFolder(a, value());
            ++outputs;
        } else if (a == "--rcv") {
            rcv = ExistingFolder(a, value());
            ++outputs;
        } else if (a == "--seeds") {
            // Two statements, because each call takes the next argument and the record folder
            // comes first.
            seedRecords = FolderToMake(a, value());
            seedStores = FolderToMake(a, value());
            ++outputs;
        } else {
            throw UsageError("unknown argument " + a);
        }
    }
    if (outputs != 1)
        throw UsageError("give one of --disc, --out, --rcv and --seeds");
    // The repository's own corpus unless told otherwise.
    if (corpus.empty() && seedRecords.empty())
        corpus = OV_ARTICLE_CORPUS;
    // With --seeds and no --corpus this starts empty and the check for an empty corpus is skipped,
    // so seeds can be written without corpus articles.
    std::vector<ArticleSource> articles;
    if (!corpus.empty()) {
        articles = ReadCorpus(corpus);
        // Empty files would make a disc without a single article.
        if (articles.empty())
            throw std::runtime_error("the corpus " + corpus + " holds no article (*.art)");
    }
    // The made text goes through the same parser as a corpus file, with the path as the name shown
    // in its errors. It joins after ReadCorpus has run, so that function's refusal of repeated
    // RINs does not cover it or the countries.
    if (!elements.empty())
        articles.push_back(
            ParseCorpusArticle(ElementsArticleText(ReadGzipFile(elements)), elements));
    if (!countries.empty())
        articles.push_back(
            ParseCorpusArticle(CountriesArticleText(ReadGzipFile(countries)), countries));
    // Both --disc and --out end here, as --disc only sets out to its INFO_DAT folder. The media
    // folder is read in this branch alone; an empty name yields no items.
    if (!out.empty()) {
        const ArticleDiscResult result = WriteArticleDisc(articles, out, ReadStoredItems(media));
        std::printf("ovarticles: %zu articles, %zu bytes of OV.DAT in %s\n", articles.size(),
                    result.storeBytes, out.c_str());
    }
    if (!rcv.empty())
        WriteRcvFiles(articles, rcv);
    if (!seedRecords.empty())
        WriteFuzzSeeds(articles, seedRecords, seedStores);
    return 0;
}

} // namespace

// What becomes of an exception from Run, including UsageError, is left to RunTool, which is given
// the usage text for that.
int main(int argc, char** argv) {
    return RunTool("ovarticles", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
