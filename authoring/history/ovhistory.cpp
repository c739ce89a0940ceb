// ovhistory: the timeline of a disc from dated calendar files.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/common/ToolOptions.h"
#include "authoring/common/WholeFile.h"
#include "authoring/history/HistoryEvents.h"
#include "platform/base/cp1252.h"

using namespace ov::authoring;

namespace {

const char kUsage[] =
    "usage: ovhistory --calendar FILE [--calendar FILE ...] --disc DISC\n"
    "                 --articles DIR --tables DIR --dates FILE [--first-rin N]\n"
    "\n"
    "Reads the dated lines (\"MM/DD<tab>text, YEAR\") of calendar files and writes:\n"
    "  --disc DISC       DISC/INFO_DAT/ERASORT.dat, the eras and their items\n"
    "  --articles DIR    one stub article (NNNNNN.art, corpus format) per event\n"
    "  --tables DIR      the events' rows added to the table files there (as the\n"
    "                    database writer reads them): \"Timelines.tsv\" and\n"
    "                    \"First Line.tsv\", each made when missing\n"
    "  --dates FILE      \"RIN<tab>date word\" lines for the keyword index\n"
    "  --first-rin N     the first stub article's number (default 300001)\n"
    "  --help            this text\n"
    "Every file is written whole or not at all.\n";

// The most events one era keeps; with the nine periods a run makes at most 1116 items.
constexpr size_t kPerEra = 124;
// Timeline rows have a number range of their own, apart from the article numbers that start at
// --first-rin.
constexpr long kFirstTimelineRin = 4060101;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "calendar.history" gives "history".
std::string SourceName(const std::string& path) {
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
    // the base name.
    const std::string base = path.substr(path.find_last_of('/') + 1);
    const size_t dot = base.find_last_of('.');
    // The ending becomes the event's source, and the categories depend on it: "calendar.music"
    // makes its events Humanities. A name without a dot is used whole.
    return dot == std::string::npos ? base : base.substr(dot + 1);
}

// The rows of a table file that exists, ending in a line end, else the header.
std::string Rows(const std::string& path, const char* header) {
    // The header is used only when the file cannot be opened; one that exists is taken to have its
    // own.
    if (!std::ifstream(path))
        return header;
    std::string rows = ReadFile(path);
    // Without this the first new row would run on from the last old one.
    if (!rows.empty() && rows.back() != '\n')
        rows += '\n';
    return rows;
}

// Reads all calendars, groups the events, then numbers them and writes the articles in one pass
// while it collects the table rows, which are written at the end.
int Run(int argc, char** argv) {
    std::vector<std::string> calendars;
    std::string disc, articles, tables, dates;
    long firstRin = 300001;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--calendar")
            calendars.push_back(args.Value());
        else if (a == "--disc")
            disc = ExistingFolder(a, args.Value());
        else if (a == "--articles")
            articles = ExistingFolder(a, args.Value());
        else if (a == "--tables")
            tables = ExistingFolder(a, args.Value());
        else if (a == "--dates")
            dates = FileInExistingFolder(a, args.Value());
        else if (a == "--first-rin")
            firstRin = static_cast<long>(WholeNumber(a, args.Value(), 1, 900000));
        else
            throw UsageError("unknown argument " + a);
    }
    // Checked after the loop, as the options may come in any order.
    if (calendars.empty() || disc.empty() || articles.empty() || tables.empty() || dates.empty())
        throw UsageError("give --calendar, --disc, --articles, --tables and --dates");
    // The era file is the last to be written, so its folder is checked now, before the articles
    // are.
    ExistingFolder("--disc", disc + "/INFO_DAT");

    std::vector<HistoryEvent> events;
    for (const std::string& path : calendars) {
        std::vector<HistoryEvent> some = ParseCalendarText(ReadFile(path), SourceName(path));
        // Files are joined in command-line order, which the stable sort keeps for events of the
        // same year.
        events.insert(events.end(), some.begin(), some.end());
    }
    // Events thinned out here get no number, so they have no article, table row or date word
    // either.
    std::vector<HistoryEra> eras = GroupIntoEras(std::move(events), kPerEra);
    if (eras.empty())
        throw std::runtime_error("the calendars hold no dated line");
    long rin = firstRin;
    const std::string timelines = tables + "/Timelines.tsv";
    const std::string firstLines = tables + "/First Line.tsv";
    std::string timelineRows = Rows(timelines, "RIN\tTitle\tArticle RIN\tArticle Title\n");
    std::string firstLineRows = Rows(firstLines, "Rin Code\tFirst Line\n");
    std::string dateLines;
    size_t count = 0;
    for (HistoryEra& era : eras) {
        // A reference, not a copy: the number set here must still be in eras when FormatEraFile
        // prints it after the loop.
        for (HistoryEvent& e : era.events) {
            e.rin = rin++;
            // Article file names have six digits.
            if (e.rin > 999999)
                throw std::runtime_error("too many events for the article numbers");
            char name[32];
            std::snprintf(name, sizeof name, "/%06ld.art", e.rin);
            // Articles go to disk one by one, before the tables. If one fails, the earlier ones
            // stay, but the table files have not been changed yet.
            WriteWholeFile(articles + name, StubArticleText(e));
            // The database holds the program's Windows-1252.
            const std::string title = pl::Utf8ToCp1252(EventTitle(e));
            // The same title fills both title columns, as each timeline item stands for its own
            // stub article.
            timelineRows += std::to_string(kFirstTimelineRin + static_cast<long>(count)) + "\t" +
                            title + "\t" + std::to_string(e.rin) + "\t" + title + "\n";
            dateLines += std::to_string(e.rin) + "\t" + DateWord(e) + "\n";
            char code[16];
            // This table wants seven digits where the file name has six: article 300001 is
            // "0300001" here.
            std::snprintf(code, sizeof code, "%07ld", e.rin);
            firstLineRows += std::string(code) + "\t" + pl::Utf8ToCp1252(FirstLine(e)) + "\n";
            ++count;
        }
    }
    // The old rows and the new ones go out together, since each file is replaced as a whole.
    WriteWholeFile(timelines, timelineRows);
    WriteWholeFile(firstLines, firstLineRows);
    WriteWholeFile(dates, dateLines);
    WriteWholeFile(disc + "/INFO_DAT/ERASORT.dat", FormatEraFile(eras));
    std::printf("ovhistory: %zu eras, %zu items\n", eras.size(), count);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovhistory", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
