#include "authoring/onlineservice/OnlineServiceWriter.h"

#include "authoring/articles/GifWriter.h"
#include "authoring/common/WholeFile.h"
#include "authoring/flagfile/FlagFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ov::authoring {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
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
        if (c == '*')
            continue;
        if (c == '[' && a.firstParagraph.compare(i, 2, "[[") == 0) {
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

std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

std::string TwoDigits(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// The Month In Brief picture: a calendar leaf, its first row dark.
std::string Picture() {
    IndexedPicture p;
    p.width = 48;
    p.height = 40;
    p.colours = {{{255, 255, 240}}, {{32, 64, 128}}, {{200, 40, 40}}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(y < 10 ? 1 : (x % 8 == 0 || y % 8 == 2) ? 2 : 0);
    const std::vector<uint8_t> gif = WriteGif(p);
    return std::string(gif.begin(), gif.end());
}

} // namespace

OnlineService MakeOnlineService(const OnlineServiceOptions& o) {
    if (o.month < 1 || o.month > 12 || o.year < 1800 || o.year > 2099)
        throw std::runtime_error("the month must be 1 to 12 and the year 1800 to 2099");
    const fs::path corpus(o.corpus);
    std::vector<fs::path> arts;
    for (const auto& e : fs::directory_iterator(corpus / "articles"))
        if (e.path().extension() == ".art")
            arts.push_back(e.path());
    std::sort(arts.begin(), arts.end());
    if (arts.size() < 4)
        throw std::runtime_error("the corpus has fewer than four articles: " +
                                 (corpus / "articles").string());
    std::vector<Article> articles;
    for (const fs::path& p : arts)
        articles.push_back(ReadArticle(ReadText(p)));

    OnlineService service;
    const std::string yyyymm = std::to_string(o.year) + TwoDigits(o.month);
    // The month's article updates: one short text for each of the first articles.
    std::vector<std::string> updates{"; Article updates " + yyyymm};
    for (size_t i = 0; i < 3; ++i)
        updates.push_back(articles[i].rin + "|" + articles[i].title + "|" +
                          articles[i].firstParagraph);
    const std::string up = "up" + yyyymm + ".001";
    service.objects[up] = WithChecksum(Crlf(updates));
    // Month In Brief: one entry a day for the first days, and its picture.
    std::vector<std::string> brief{"; Month In Brief " + yyyymm};
    for (size_t d = 0; d < 3; ++d)
        brief.push_back(std::to_string(o.year) + TwoDigits(o.month) + TwoDigits(int(d) + 1) + "|" +
                        articles[d + 1].title + "|" + articles[d + 1].firstParagraph);
    const std::string mb = "mb" + yyyymm + ".001";
    const std::string mbGif = "mp" + yyyymm + ".gif";
    service.objects[mb] = WithChecksum(Crlf(brief));
    service.objects[mbGif] = Picture();
    // "Spotlight On": kx, the century digit, the year in two digits, 9, the month.
    const int c = (o.year - 1800) / 100;
    const std::string kx =
        "kx" + std::to_string(c) + TwoDigits(o.year % 100) + "9" + TwoDigits(o.month) + ".rcv";
    const Article& spot = articles[articles.size() - 1];
    service.objects[kx] = WithChecksum(Crlf({spot.title, spot.firstParagraph}));
    // Downloadable articles of the online class: the text code and ".rcv".
    for (size_t i = 0; i < 2; ++i)
        service.objects[articles[i].rin + ".rcv"] =
            WithChecksum(Crlf({articles[i].title, articles[i].firstParagraph}));
    // The flag increments of the corpus, newest last in the folder's order.
    std::vector<fs::path> flags;
    for (const auto& e : fs::directory_iterator(corpus / "flags"))
        if (e.path().extension() == ".tsv")
            flags.push_back(e.path());
    std::sort(flags.begin(), flags.end());
    std::vector<std::string> flagNames;
    for (const fs::path& p : flags) {
        const std::string name = p.stem().string() + ".inc";
        service.objects[name] = FlagFileText(ReadFlagChanges(ReadText(p)));
        flagNames.push_back(name);
    }

    auto size = [&](const std::string& name) {
        return std::to_string(service.objects.at(name).size());
    };
    std::vector<std::string> list{"; Orvalen online updates " + yyyymm};
    if (!flagNames.empty()) {
        list.push_back("FL:" + flagNames.back());
        std::string sizes = "FLSZ:";
        for (auto it = flagNames.rbegin(); it != flagNames.rend(); ++it)
            sizes += (it == flagNames.rbegin() ? "" : "|") + size(*it);
        list.push_back(sizes);
    }
    list.push_back("UP:" + up);
    list.push_back("UPSZ:" + size(up));
    list.push_back("MB:" + mb);
    list.push_back("MBSZ:" + size(mb));
    list.push_back("MBGIF:" + mbGif);
    list.push_back("MBGIFSZ:" + size(mbGif));
    list.push_back("SO:" + kx);
    list.push_back("SOSZ:" + size(kx));
    for (const std::string& extra : o.extraListLines)
        list.push_back(extra);
    service.list = WithChecksum(Crlf(list));
    return service;
}

void WriteOnlineService(const OnlineService& service, const std::string& folder) {
    const fs::path root = fs::path(folder) / "ov98-tokens";
    fs::create_directories(root / "nph-get_object");
    for (const auto& [name, bytes] : service.objects)
        WriteWholeFile((root / "nph-get_object" / name).string(), bytes);
    WriteWholeFile((root / "online.upd").string(), service.list);
    // What the identify script answers.
    WriteWholeFile((root / "nph-identify").string(), service.list);
}

} // namespace ov::authoring
