/*
 * Turns a folder of articles and flag changes into a set of service files held in memory, and
 * writes that set to disk. MakeOnlineService reads the articles once, then each Add step puts
 * finished bytes in objects and the matching name in listing. The two must agree, since the list
 * text takes its sizes from objects, so the list is made last. Nothing touches the output folder
 * until WriteOnlineService.
 */
#include "authoring/onlineservice/OnlineServiceWriter.h"

#include "authoring/common/WholeFile.h"
#include "authoring/flagfile/FlagFileWriter.h"
#include "authoring/onlineservice/ArticleUpdateFile.h"
#include "authoring/onlineservice/MonthInBriefFile.h"
#include "authoring/onlineservice/ServiceText.h"
#include "authoring/onlineservice/SpotlightFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ov::authoring {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    // Binary mode keeps the bytes as they are on disk; ReadArticle takes the CR off its lines
    // itself.
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Article {
    std::string rin, title, firstParagraph;
};

// The rin, the title and the first paragraph of the text of an .art file.
Article ReadArticle(const std::string& text) {
    Article a;
    std::istringstream in(text);
    std::string line;
    bool inText = false;
    // Fields are told by how the line starts: "rin: 123456" gives "123456". The first title that
    // is not empty wins, but a later rin replaces an earlier one. After a "section: " line, the
    // first line that is not empty and has no ": " is the paragraph; a line with ": " is passed
    // over as another field.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("rin: ", 0) == 0)
            a.rin = line.substr(5);
        else if (line.rfind("title: ", 0) == 0 && a.title.empty())
            a.title = line.substr(7);
        else if (line.rfind("section: ", 0) == 0)
            inText = true;
        else if (inText && !line.empty() && line.find(": ") == std::string::npos) {
            a.firstParagraph = line;
            break;
        }
    }
    // The corpus marks emphasis and links; the service sends plain text.
    std::string plain;
    for (size_t i = 0; i < a.firstParagraph.size(); ++i) {
        const char c = a.firstParagraph[i];
        // Dropping "|" matters beyond looks: Field would throw on it when the paragraph becomes an
        // update's text or a brief entry.
        if (c == '*' || c == '|')
            continue;
        if (c == '[' && a.firstParagraph.compare(i, 2, "[[") == 0) {
            // In "[[123456|Moon]]" the bar is at 8 and the end at 13, so the four characters from
            // 9 are added and i moves to 14, the last bracket, which the loop's own step passes.
            // Without a bar before "]]" the brackets are copied as they stand.
            const size_t bar = a.firstParagraph.find('|', i);
            const size_t end = a.firstParagraph.find("]]", i);
            if (bar != std::string::npos && end != std::string::npos && bar < end) {
                plain += a.firstParagraph.substr(bar + 1, end - bar - 1);
                i = end + 1;
                continue;
            }
        }
        plain += c;
    }
    a.firstParagraph = plain;
    return a;
}

std::vector<Article> ReadArticles(const fs::path& corpus) {
    std::vector<fs::path> arts;
    for (const auto& e : fs::directory_iterator(corpus / "articles"))
        if (e.path().extension() == ".art")
            arts.push_back(e.path());
    // directory_iterator gives no set order; sorting makes the same corpus give the same choice of
    // articles.
    std::sort(arts.begin(), arts.end());
    // AddMonthInBrief reads indexes 1 to 3, so four articles are the least that keep it in range.
    if (arts.size() < 4)
        throw std::runtime_error("the corpus has fewer than four articles: " +
                                 (corpus / "articles").string());
    std::vector<Article> articles;
    for (const fs::path& p : arts)
        articles.push_back(ReadArticle(ReadText(p)));
    return articles;
}

// Rich-text source without the characters the file format keeps for itself.
std::string RtfEscaped(const std::string& text) {
    std::string out;
    // A backslash goes before each of the three, so "a{b" becomes "a\{b".
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            out += '\\';
        out += c;
    }
    return out;
}

void AddArticleUpdates(OnlineService& service, const std::vector<Article>& articles, int year,
                       int month) {
    std::vector<ArticleUpdate> updates;
    for (size_t i = 0; i < 3; ++i) {
        char code[16];
        // January 2001 gives up010101, up010102 and up010103: two digits each for year, month and
        // place, the six that IsCode asks for. The rin has to be six digits too, or
        // ArticleUpdateFileText throws.
        std::snprintf(code, sizeof code, "up%02d%02d%02zu", year % 100, month, i + 1);
        updates.push_back({articles[i].title, articles[i].rin, code, articles[i].title + " revised",
                           articles[i].firstParagraph});
    }
    const std::string name = ArticleUpdateFileName(year, month);
    service.objects[name] = ArticleUpdateFileText(updates, "Article updates " + service.yyyymm);
    service.listing.articleUpdates.push_back(name);
}

void AddMonthInBrief(OnlineService& service, const std::vector<Article>& articles, int year,
                     int month) {
    std::vector<BriefEntry> entries;
    for (int d = 0; d < 3; ++d) {
        const Article& a = articles[static_cast<size_t>(d) + 1];
        // The braces of the bold group are added after escaping, so only those inside the title
        // get a backslash.
        entries.push_back(
            {d + 1, "{\\b " + RtfEscaped(a.title) + "}\\par " + RtfEscaped(a.firstParagraph)});
    }
    const std::string picture = MonthInBriefPictureName(year, month);
    const std::string name = MonthInBriefFileName(year, month);
    service.objects[name] =
        MonthInBriefFileText(picture, entries, "Month In Brief " + service.yyyymm);
    service.objects[picture] = MonthInBriefPicture();
    service.listing.briefTexts.push_back(name);
    service.listing.briefPictures.push_back(picture);
}

void AddSpotlight(OnlineService& service, const Article& article, int year, int month) {
    const std::string name = SpotlightFileName(year, month);
    service.objects[name] = SpotlightFileText(article.title, article.firstParagraph);
    service.listing.spotlights.push_back(name);
}

// The corpus's flag increments, in the order of their numbers.
void AddFlagIncrements(OnlineService& service, const fs::path& corpus) {
    std::vector<fs::path> flags;
    for (const auto& e : fs::directory_iterator(corpus / "flags"))
        if (e.path().extension() == ".tsv")
            flags.push_back(e.path());
    // The order is that of the path text and the last name becomes newestFlag, so the numbers in
    // the names need equal width.
    std::sort(flags.begin(), flags.end());
    for (const fs::path& p : flags) {
        const std::string name = p.stem().string() + ".inc";
        service.objects[name] = FlagFileText(ReadFlagChanges(ReadText(p)));
        service.listing.flags.push_back(name);
    }
    if (!service.listing.flags.empty())
        service.listing.newestFlag = service.listing.flags.back();
}

} // namespace

std::string ServiceListText(const OnlineService& service) {
    return UpdateListText(service.listing, service.objects,
                          "Orvalen online updates " + service.yyyymm);
}

OnlineService MakeOnlineService(const OnlineServiceOptions& o) {
    if (o.month < 1 || o.month > 12 || o.year < 1800 || o.year > 2099)
        throw std::runtime_error("the month must be 1 to 12 and the year 1800 to 2099");
    const fs::path corpus(o.corpus);
    const std::vector<Article> articles = ReadArticles(corpus);
    OnlineService service;
    // Set before the Add steps, which read it for the comment lines of their files.
    service.yyyymm = std::to_string(o.year) + TwoDigits(o.month);
    AddArticleUpdates(service, articles, o.year, o.month);
    AddMonthInBrief(service, articles, o.year, o.month);
    AddSpotlight(service, articles.back(), o.year, o.month);
    // Downloadable articles of the online class: the text code and ".rcv".
    for (size_t i = 0; i < 2; ++i)
        service.objects[articles[i].rin + ".rcv"] =
            SpotlightFileText(articles[i].title, articles[i].firstParagraph);
    AddFlagIncrements(service, corpus);
    // The extra lines have to be in the listing before the list text is made; a later change needs
    // ServiceListText again.
    service.listing.extraLines = o.extraListLines;
    service.list = ServiceListText(service);
    return service;
}

void WriteOnlineService(const OnlineService& service, const std::string& folder) {
    const fs::path root = fs::path(folder) / "ov98-tokens";
    fs::create_directories(root / "nph-get_object");
    // Objects go first and the list after them, so a failure among the objects leaves no new list
    // naming files that are not there.
    for (const auto& [name, bytes] : service.objects)
        WriteWholeFile((root / "nph-get_object" / name).string(), bytes);
    WriteWholeFile((root / "online.upd").string(), service.list);
    // What the identify script answers.
    WriteWholeFile((root / "nph-identify").string(), service.list);
}

} // namespace ov::authoring
