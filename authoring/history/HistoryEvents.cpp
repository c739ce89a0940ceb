/*
 * Parses dated calendar lines into events, sorts them into fixed periods and formats them as text
 * for the timeline, the articles and the index. ParseCalendarText joins continued lines and passes
 * each entry to Finish, which takes out the year, cleans the text and picks a category.
 * GroupIntoEras then orders the events by signed year and thins out full periods. The formatting
 * functions work on single events and expect the caller to have set rin first where they print it.
 * Text stays UTF-8 until FormatEraFile converts it.
 */
#include "authoring/history/HistoryEvents.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "platform/base/cp1252.h"

namespace ov::authoring {

namespace {

const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};

// A span of years with both ends included.
struct Period {
    const char* title;
    int from; // signed years, B.C. negative
    int to;
};

// The spans meet without gap or overlap (499 then 500, 1945 then 1946), so a parsed year of up to
// four digits falls in exactly one. The order here is the order of the eras in the output.
const Period kPeriods[] = {
    {"Antiquity: before A.D. 500", -100000, 499},
    {"The Middle Ages: 500 to 1499", 500, 1499},
    {"Renaissance and Reformation: 1500 to 1699", 1500, 1699},
    {"Enlightenment and Revolution: 1700 to 1799", 1700, 1799},
    {"The Nineteenth Century: 1800 to 1899", 1800, 1899},
    {"World Wars: 1900 to 1945", 1900, 1945},
    {"The Postwar Years: 1946 to 1969", 1946, 1969},
    {"The Late Twentieth Century: 1970 to 1999", 1970, 1999},
    {"A New Millennium: 2000 on", 2000, 100000},
};

// B.C. years count backwards: 753 B.C. becomes -753 and sorts before 44 B.C., which is -44.
int SignedYear(const HistoryEvent& e) {
    return e.bc ? -e.year : e.year;
}

std::string Trim(std::string s) {
    // The cast matters for UTF-8 text: isspace is undefined for the negative values a signed char
    // gives for bytes above 0x7F.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// Brackets and pipes belong to the era file's syntax, marks like these to the
// article corpus's.
std::string Clean(const std::string& s) {
    std::string out;
    // Each byte is replaced by one byte, so the length stays the same. Bytes of 0x80 and more pass
    // unchanged; the unsigned comparison further down keeps them from counting as control
    // characters.
    for (char c : s) {
        if (c == '[' || c == '{')
            c = '(';
        else if (c == ']' || c == '}')
            c = ')';
        else if (c == '_')
            c = '-';
        else if (c == '|')
            c = '/';
        else if (c == '*')
            c = '+';
        else if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
        out += c;
    }
    return out;
}

// The subject category of an event by its calendar and its words: music is
// Humanities, births of scientists and inventors Physical Science, the rest
// History.
int CategoryOf(const HistoryEvent& e) {
    if (e.source == "music")
        return 3;
    // Built once, on the first call. It matches inside words and in any case, so "engineering"
    // counts too.
    static const std::regex science(
        "physicist|chemist|astronomer|mathematician|inventor|scientist|Nobel|engineer",
        std::regex::icase);
    if (e.source == "birthday" && std::regex_search(e.text, science))
        return 6;
    return 2;
}

// Completes one entry and appends it, or drops it without a message when it has no usable year or
// no text besides the year.
void Finish(std::vector<HistoryEvent>& out, HistoryEvent& e, const std::string& line) {
    // Takes the first ", YEAR" that is followed by a comma or the end, with an optional "?" and
    // B.C. mark. "First flight, 1903, Kitty Hawk" gives 1903 and leaves "First flight, Kitty
    // Hawk"; "Rome founded, 753 BC" gives 753 with bc set.
    static const std::regex year(R"(, ([0-9]{1,4})\??\s*(BC|B\.C\.)?(?=,|$))");
    std::smatch m;
    const std::string text = Trim(line);
    if (e.month < 1 || !std::regex_search(text, m, year))
        return;
    e.year = std::stoi(m[1].str());
    e.bc = m[2].matched;
    std::string rest = Trim(m.prefix().str() + m.suffix().str());
    // There is no year 0 between 1 B.C. and A.D. 1.
    if (e.year == 0 || rest.empty())
        return;
    e.text = Clean(rest);
    // Runs before the cut below, so a word past the 250th byte still counts for the category.
    e.category = CategoryOf(e);
    if (e.text.size() > 250) {
        size_t cut = 250;
        // Steps back while the first byte to be dropped is a UTF-8 continuation byte, so no
        // character is split. A two-byte character at 249 and 250 moves the cut to 249 and goes as
        // a whole.
        while (cut > 0 && (static_cast<unsigned char>(e.text[cut]) & 0xC0) == 0x80)
            --cut;
        e.text.resize(cut);
    }
    out.push_back(e);
}

} // namespace

std::vector<HistoryEvent> ParseCalendarText(const std::string& text, const std::string& source) {
    std::vector<HistoryEvent> out;
    std::istringstream in(text);
    // An entry waits in pending until a line that is not its continuation arrives, because a tab
    // line may still add to it, even the year.
    std::string raw, pending;
    HistoryEvent current;
    bool comment = false;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (comment) {
            comment = raw.find("*/") == std::string::npos;
            continue;
        }
        // A comment counts only at the start of a line, and the rest of its closing line is
        // skipped with it. Comment lines do not end the pending entry, so a tab line after one
        // still continues it.
        if (raw.rfind("/*", 0) == 0) {
            comment = raw.find("*/") == std::string::npos;
            continue;
        }
        if (!raw.empty() && raw[0] == '\t') {
            // Without a pending entry the line before was no dated one, and its continuation is
            // dropped as well.
            if (!pending.empty())
                pending += " " + Trim(raw);
            continue;
        }
        if (!pending.empty())
            Finish(out, current, pending);
        pending.clear();
        current = HistoryEvent();
        int month = 0, day = 0;
        char tab = 0;
        // All three parts must be read and the third must be a tab or a blank, so "07/04*" is
        // passed over. The day is checked against 31 whatever the month.
        if (raw.size() > 6 && std::sscanf(raw.c_str(), "%2d/%2d%c", &month, &day, &tab) == 3 &&
            month >= 1 && month <= 12 && day >= 1 && day <= 31 && (tab == '\t' || tab == ' ')) {
            current.month = month;
            current.day = day;
            current.source = source;
            // The search starts past the month and slash: in "07/20\tText" it finds the tab at 5,
            // and the text begins at 6.
            pending = raw.substr(raw.find_first_of("\t ", 3) + 1);
        }
    }
    // The last entry has no line after it to finish it.
    if (!pending.empty())
        Finish(out, current, pending);
    return out;
}

std::vector<HistoryEra> GroupIntoEras(std::vector<HistoryEvent> events, size_t perEra) {
    // Stable, so events of the same year keep the order in which they were read.
    std::stable_sort(
        events.begin(), events.end(),
        [](const HistoryEvent& a, const HistoryEvent& b) { return SignedYear(a) < SignedYear(b); });
    std::vector<HistoryEra> eras;
    for (const Period& p : kPeriods) {
        HistoryEra era{p.title, {}};
        std::vector<HistoryEvent> in;
        for (const HistoryEvent& e : events)
            if (SignedYear(e) >= p.from && SignedYear(e) <= p.to)
                in.push_back(e);
        if (in.empty())
            continue;
        // An even spread over the period when it holds more than an era can.
        const size_t n = std::min(in.size(), perEra);
        // With 10 events and room for 4 this takes numbers 0, 2, 5 and 7. When all fit, n equals
        // the size and the index is just i.
        for (size_t i = 0; i < n; ++i)
            era.events.push_back(in[i * in.size() / n]);
        eras.push_back(std::move(era));
    }
    return eras;
}

std::string FormatEraFile(const std::vector<HistoryEra>& eras) {
    std::string out;
    for (const HistoryEra& era : eras) {
        out += "[" + pl::Utf8ToCp1252(era.title) + "]\r\n";
        for (const HistoryEvent& e : era.events)
            out += std::to_string(e.rin) + "|" + pl::Utf8ToCp1252(EventTitle(e)) + "\r\n";
    }
    return out;
}

// Cuts long text to at most 87 bytes plus "...", again without splitting a UTF-8 character, so it
// must be called before a conversion to Windows-1252. The year comes after the cut and is never
// lost.
std::string EventTitle(const HistoryEvent& e) {
    std::string title = e.text;
    if (title.size() > 90) {
        size_t cut = 87;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title.resize(cut);
        title += "...";
    }
    return title + " (" + std::to_string(e.year) + (e.bc ? " B.C.)" : ")");
}

std::string DateWord(const HistoryEvent& e) {
    return (e.bc ? "B" : "A") + std::to_string(e.year) + (e.bc ? "C" : "D");
}

// Needs a month from 1 to 12, which the parser ensures, as it indexes kMonths. A final full stop
// is removed so that the sentence does not end in two: "First flight, Kitty Hawk. This happened on
// December 17, 1903."
std::string FirstLine(const HistoryEvent& e) {
    const std::string when = std::string(kMonths[e.month - 1]) + " " + std::to_string(e.day) +
                             ", " + std::to_string(e.year) + (e.bc ? " B.C." : "");
    std::string text = e.text;
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text + ". This happened on " + when + ".";
}

std::string StubArticleText(const HistoryEvent& e) {
    std::string out;
    out += "rin: " + std::to_string(e.rin) + "\n";
    // Fixed values, so the same event and number give the same article on every run.
    out += "edition: 2001\ndate: 01-01-01\n";
    out += "category: " + std::to_string(e.category) + "\n";
    out += "title: " + EventTitle(e) + "\n\n";
    out += "section: Introduction\n";
    out += FirstLine(e) + "\n\n";
    out += "It is one of the dated events of the " + e.source +
           " calendar, listed in the timeline under its year.\n";
    return out;
}

} // namespace ov::authoring
