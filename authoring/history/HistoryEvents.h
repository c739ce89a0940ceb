#pragma once
// Dated events read from calendar files ("MM/DD<tab>text, YEAR", a tab at the
// start of a line continues the one before), grouped into the timeline's eras
// and written as the era file, stub articles, timeline records and the date
// words the title search finds them by.
#include <string>
#include <vector>

namespace ov::authoring {

struct HistoryEvent {
    int month = 0;
    int day = 0;
    int year = 0;
    bool bc = false;
    std::string text;   // UTF-8, without the year
    std::string source; // "history", "music", "birthday", ...
    long rin = 0;       // the stub article, once numbered
    int category = 2;   // the subject category (1..8), History unless told
};

// The dated lines of one calendar file (UTF-8); lines without a year are left out.
std::vector<HistoryEvent> ParseCalendarText(const std::string& text, const std::string& source);

struct HistoryEra {
    std::string title;
    std::vector<HistoryEvent> events; // by year
};

// The fixed periods, each with at most perEra events spread over its span.
std::vector<HistoryEra> GroupIntoEras(std::vector<HistoryEvent> events, size_t perEra);

// ERASORT.dat in the program's Windows-1252: "[title]" CR LF, then
// "rin|title" CR LF per item.
std::string FormatEraFile(const std::vector<HistoryEra>& eras);

// The stub article of an event in the corpus format (UTF-8).
std::string StubArticleText(const HistoryEvent& e);
std::string EventTitle(const HistoryEvent& e);
// The article's first sentence, as the thumbnails show it.
std::string FirstLine(const HistoryEvent& e);
// The year as the index stores it: A1959D, B753C.
std::string DateWord(const HistoryEvent& e);

} // namespace ov::authoring
