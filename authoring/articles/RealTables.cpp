/*
 * Turns two data sets, a dictionary of the chemical elements and a JSON list of countries, into
 * article text in the corpus markup, and reads gzip files into strings. The element builder first
 * collects entries into a map sorted by atomic number, then writes it twice, as a periodic grid
 * and as a plain list. The country builder goes through the JSON once and writes a row as it meets
 * each object. Both throw when they find fewer than ten entries, so that a wrong input does not
 * become a nearly empty article. They share only the row and trimming helpers here and keep no
 * state between calls.
 */
#include "authoring/articles/RealTables.h"

#include <zlib.h>

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace ov::authoring {
namespace {

// The weight stays text, since it may stand in brackets.
struct Element {
    int number = 0;
    std::string name, symbol, weight;
};

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r") + 1 - a);
}

// The elements by atomic number: an entry is a name line followed by its
// "Symbol:", "Atomic number:" and "Atomic weight:" lines.
std::map<int, Element> ReadElements(const std::string& dict) {
    // Sorted by number, so the tables come out in order whatever the order of the entries.
    std::map<int, Element> out;
    std::istringstream in(dict);
    std::string line, previous;
    Element e;
    // Gives the trimmed value, or "\x01" when the line has another key. An empty string could not
    // serve as that mark, because a key with nothing after it is still a match.
    auto field = [](const std::string& l, const char* key) -> std::string {
        const size_t n = std::char_traits<char>::length(key);
        return l.compare(0, n, key) == 0 ? Trim(l.substr(n)) : std::string("\x01");
    };
    while (std::getline(in, line)) {
        line = Trim(line);
        std::string v;
        if ((v = field(line, "Symbol:")) != "\x01") {
            // A symbol line opens a new entry and clears the last one; the nearest line before it
            // that is not blank is the name.
            e = Element{};
            e.symbol = v;
            e.name = previous;
        } else if ((v = field(line, "Atomic number:")) != "\x01") {
            e.number = std::atoi(v.c_str());
            // The first entry of a number wins. Text that is no number reads as 0 and is dropped,
            // and the upper bound keeps Place within its array.
            if (e.number > 0 && e.number <= 118 && !e.name.empty() && !out.count(e.number)) {
                if (!e.name.empty())
                    e.name[0] =
                        static_cast<char>(std::toupper(static_cast<unsigned char>(e.name[0])));
                out[e.number] = e;
            }
        } else if ((v = field(line, "Atomic weight:")) != "\x01" ||
                   (v = field(line, "Atmic weight:")) != "\x01") {
            // The entry was copied into the map at its number line, so the weight must go into
            // that copy. A weight line that comes before the number finds no entry and is ignored.
            auto it = out.find(e.number);
            if (it != out.end() && it->second.weight.empty())
                it->second.weight = v;
        }
        if (!line.empty())
            previous = line;
    }
    return out;
}

// Where an element stands in the table of 18 groups: its period and group,
// or group 0 for the lanthanides and actinides, which stand in rows of
// their own.
void Place(int z, int& period, int& group) {
    // The first atomic number of each period, then one past the last element. z must be from 1 to
    // 118. For 26 the loop stops at period 4, the offset is 26 - 19 = 7 and the group is 8.
    static const int starts[] = {1, 3, 11, 19, 37, 55, 87, 119};
    period = 1;
    while (z >= starts[period])
        ++period;
    const int offset = z - starts[period - 1];
    if (period == 1)
        group = z == 1 ? 1 : 18;
    else if (period <= 3)
        group = offset < 2 ? offset + 1 : offset + 11;
    else if (period <= 5)
        group = offset + 1;
    else
        group = offset < 2 ? offset + 1 : offset <= 16 ? 0 : offset - 13;
}

// Empty cells keep their separators, so later cells stay in their columns.
std::string Row(const std::vector<std::string>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i)
        out += (i ? " | " : "") + cells[i];
    return out + "\n";
}

// A JSON string value of a key in one object's text; empty when absent.
std::string JsonValue(const std::string& object, const std::string& key) {
    // The quotes are part of the search, so "name" does not match inside "official_name".
    const std::string quoted = "\"" + key + "\"";
    size_t at = object.find(quoted);
    if (at == std::string::npos)
        return "";
    at = object.find('"', object.find(':', at + quoted.size()) + 1);
    if (at == std::string::npos)
        return "";
    std::string out;
    for (size_t i = at + 1; i < object.size() && object[i] != '"'; ++i) {
        // Drops the backslash and takes the next character as it is, so an escaped quote does not
        // end the value.
        if (object[i] == '\\' && i + 1 < object.size())
            ++i;
        out += object[i];
    }
    return out;
}

} // namespace

// zlib hands over a file without a gzip header unchanged, so plain text can be read this way too.
std::string ReadGzipFile(const std::string& hostPath) {
    gzFile f = gzopen(hostPath.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot open " + hostPath);
    std::string out;
    char buffer[65536];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    // gzread gives 0 at the end and a negative number on an error. The result is kept so that the
    // file is closed before the throw.
    const bool failed = n < 0;
    gzclose(f);
    if (failed)
        throw std::runtime_error("cannot read " + hostPath);
    return out;
}

std::string ElementsArticleText(const std::string& dict) {
    const std::map<int, Element> elements = ReadElements(dict);
    if (elements.size() < 10)
        throw std::runtime_error("the elements database holds no elements");
    // Rows 0 to 6 are the periods, row 7 stays empty and is skipped on output, and rows 8 and 9
    // hold the lanthanides and actinides. Column 0 is the row's label, columns 1 to 18 the groups.
    std::string grid[10][19];
    for (const auto& [z, e] : elements) {
        int period, group;
        Place(z, period, group);
        // Elements without a symbol stand by their number.
        const std::string shown = e.symbol.empty() ? std::to_string(z) : e.symbol;
        if (group > 0) {
            grid[period - 1][group] = e.symbol == "Si" ? "[[100029]] Si" : shown;
        } else {
            // Both series start under group 3: 57 and 89 go to column 3, 71 and 103 to column 17.
            const int column = z - (period == 6 ? 57 : 89) + 3;
            grid[period == 6 ? 8 : 9][column] = shown;
        }
    }
    for (int p = 0; p < 7; ++p)
        grid[p][0] = std::to_string(p + 1);
    // Place puts no element in group 3 of periods 6 and 7, so the marks overwrite nothing. They
    // match the labels of rows 8 and 9 and the notes under the table.
    grid[5][3] = "*";
    grid[6][3] = "**";
    grid[8][0] = "*";
    grid[9][0] = "**";
    std::string out = "rin: " + std::to_string(kElementsArticle) +
                      "\nedition: 2001\ndate: 01-06-01\ntitle: Elements, table of the\n"
                      "section: Introduction\n"
                      "Every element has its place in the periodic table by its atomic number; "
                      "the columns are its groups. Silicon, the heart of [[100029|quartz]], "
                      "stands in group 14.\n\n"
                      "table: The periodic table\n";
    std::vector<std::string> heading{"Period"};
    for (int g = 1; g <= 18; ++g)
        heading.push_back(std::to_string(g));
    out += Row(heading);
    for (int p = 0; p < 10; ++p) {
        if (p == 7)
            continue;
        out += Row(std::vector<std::string>(std::begin(grid[p]), std::end(grid[p])));
    }
    out += "note: * The lanthanides, from lanthanum to lutetium, in the row of their own.\n"
           "note: ** The actinides, from actinium to lawrencium.\n"
           "end\n\n"
           "section: By atomic number\n"
           "The elements in the order of their atomic numbers, with their atomic weights.\n\n"
           "table: The elements by atomic number\n"
           "Number | Symbol | Element | Atomic weight\n";
    // An element without a symbol has an empty cell here, unlike in the grid, as its number
    // already stands beside it.
    for (const auto& [z, e] : elements)
        out += Row({std::to_string(z), e.symbol, e.name, e.weight});
    out += "note: A weight in brackets is that of the longest-lived isotope.\nend\n";
    return out;
}

std::string CountriesArticleText(const std::string& json) {
    std::string out = "rin: " + std::to_string(kCountriesArticle) +
                      "\nedition: 2001\ndate: 01-06-01\ntitle: Countries and their codes\n"
                      "section: Introduction\n"
                      "Every country and territory has a two-letter, a three-letter and a "
                      "numeric code, used on the [[100013|ocean]] routes and in the post "
                      "alike.\n\n"
                      "table: Countries and their codes\n"
                      "Country | Alpha-2 | Alpha-3 | Number | Official name\n";
    size_t count = 0;
    // Without a '[' or a '{' after it the loop does not run, and the count below reports the
    // failure.
    for (size_t at = json.find('{', json.find('[')); at != std::string::npos;
         at = json.find('{', at + 1)) {
        // Objects must be flat: the first '}' is taken as the end, even inside a nested object or
        // a string.
        const size_t end = json.find('}', at);
        if (end == std::string::npos)
            break;
        const std::string object = json.substr(at, end - at);
        const std::string name = JsonValue(object, "name");
        if (name.empty())
            continue;
        std::string official = JsonValue(object, "official_name");
        if (official.empty())
            official = "-";
        out += Row({name, JsonValue(object, "alpha_2"), JsonValue(object, "alpha_3"),
                    JsonValue(object, "numeric"), official});
        ++count;
        // Goes on after this object, so its own text is not searched for another '{'.
        at = end;
    }
    if (count < 10)
        throw std::runtime_error("the country list holds no countries");
    out += "note: A dash stands where a country has no official name of its own.\nend\n";
    return out;
}

} // namespace ov::authoring
