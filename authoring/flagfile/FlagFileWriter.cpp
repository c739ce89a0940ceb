/*
 * Turns a list of flag changes into the text of an increment file and writes it to disk.
 * FlagFileLine holds the rules for one record; FlagFileText joins the records under a comment line
 * and has WithChecksum close the text, and WriteFlagFile builds all of it before it touches the
 * output. The changes come from ReadFlagChanges, which parses a table and runs FlagFileLine on
 * each row just for its checks, or from GenerateFlagChanges. A bad value raises
 * std::invalid_argument, which the reader and the writer turn into std::runtime_error.
 */
#include "authoring/flagfile/FlagFileWriter.h"

#include "authoring/common/WholeFile.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>

namespace ov::authoring {
namespace {

// Three letters and the closing zero fill each entry; the count of 8 must match the random() % 8
// that picks one.
constexpr char kCategories[8][4] = {"GEO", "HIS", "HUM", "IND", "LIF", "PHY", "REC", "SOC"};

void Check(bool ok, const std::string& what) {
    if (!ok)
        throw std::invalid_argument(what);
}

// A value of a line: no separator, no line end; an empty optional value is a
// blank, since the reader takes a run of separators as one.
std::string Field(const std::string& value, const char* name, bool required, size_t limit = 0) {
    Check(value.find_first_of("|\r\n") == std::string::npos,
          std::string("the ") + name + " holds a separator or a line end");
    Check(!required || !value.empty(), std::string("the ") + name + " is missing");
    // A limit of 0 means no limit. The size is counted in bytes, so a character of several bytes
    // uses up more than one.
    Check(limit == 0 || value.size() <= limit,
          std::string("the ") + name + " is longer than " + std::to_string(limit) + " characters");
    return value.empty() ? " " : value;
}

} // namespace

// Example: "ABCDE" gives FFFFFFFF ^ 41424344 = BEBDBCBB, then ^ 45000000 = FBBDBCBB.
uint32_t FlagFileChecksum(std::string_view bytes) {
    uint32_t acc = 0xFFFFFFFFu;
    size_t i = 0;
    // The uint8_t casts keep a byte of 0x80 or more from being sign-extended over the higher bytes
    // of the word.
    for (; i + 4 <= bytes.size(); i += 4)
        acc ^= uint32_t(uint8_t(bytes[i])) << 24 | uint32_t(uint8_t(bytes[i + 1])) << 16 |
               uint32_t(uint8_t(bytes[i + 2])) << 8 | uint32_t(uint8_t(bytes[i + 3]));
    uint32_t last = 0;
    // One to three bytes left over go in from the top: shifts of 24, 16 and 8. With none left,
    // last stays 0 and the exclusive or changes nothing.
    for (size_t k = 0; i + k < bytes.size(); ++k)
        last |= uint32_t(uint8_t(bytes[i + k])) << (24 - 8 * k);
    return acc ^ last;
}

std::string WithChecksum(std::string body) {
    char line[32];
    // The sum covers the body with its line ends but not this line, so nothing may be added to the
    // body afterwards.
    std::snprintf(line, sizeof line, "CHECKSUM:%08X\r\n", FlagFileChecksum(body));
    return body + line;
}

std::string FlagFileLine(const FlagChange& c) {
    std::string line;
    // A delete carries the RIT alone; its other members are neither checked nor written.
    if (c.op == '-') {
        line = "-|" + Field(c.rit, "RIT", true);
    } else {
        Check(c.op == '+', std::string("the change is neither + nor -: ") + c.op);
        Check(c.type == "ET" || c.type == "OL" || c.type == "WS",
              "the type is not ET, OL or WS: " + c.type);
        // The length limits below hold for web sites; for the other two types each limit becomes
        // 0, which Field takes as none.
        const bool site = c.type == "WS";
        Check(site || c.keywords.empty(), "keywords belong to web sites only");
        // The order here is the order in the file, with the type sixth. The type needs no Field
        // call, since it was compared with the three allowed values above.
        const std::vector<std::string> fields = {
            "+",
            Field(c.rit, "RIT", true, site ? 14 : 0),
            Field(c.title, "title", true, site ? 100 : 0),
            Field(c.yearOrUrl, site ? "URL" : "year", site, site ? 150 : 0),
            Field(c.timeStamp, "time stamp", false, site ? 14 : 0),
            c.type,
            Field(c.category, "category", false, site ? 3 : 0),
            Field(c.description, "description", false, site ? 255 : 0),
            Field(c.keywords, "keywords", false),
            Field(c.mtl, "list numbers", false)};
        for (size_t i = 0; i < fields.size(); ++i)
            line += (i ? "|" : "") + fields[i];
    }
    // Only a delete can be this short, as an add has nine separators and more. "-|12345" has 7
    // characters and is refused, "-|123456" has 8 and passes.
    Check(line.size() > 7, "the line \"" + line + "\" is short enough to read as the end");
    return line;
}

std::string FlagFileText(const std::vector<FlagChange>& changes) {
    std::string body = "; flag increment\r\n";
    for (const FlagChange& c : changes)
        body += FlagFileLine(c) + "\r\n";
    return WithChecksum(std::move(body));
}

void WriteFlagFile(const std::string& hostPath, const std::vector<FlagChange>& changes) {
    std::string text;
    try {
        // The text is complete before the file is written, so a refused change leaves the old
        // output as it was.
        text = FlagFileText(changes);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
    WriteWholeFile(hostPath, text);
}

std::vector<FlagChange> ReadFlagChanges(const std::string& tsvText) {
    const DbRows rows = ParseTsv(tsvText);
    static const char* const kColumns[] = {"op",          "type",      "rit",      "title",
                                           "year_or_url", "timestamp", "category", "description",
                                           "keywords",    "mtl"};
    // Maps each column name to its place in a row, which lets the header list the columns in any
    // order.
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < rows.columns.size(); ++i) {
        const std::string& name = rows.columns[i];
        if (std::find(std::begin(kColumns), std::end(kColumns), name) == std::end(kColumns))
            throw std::runtime_error("line 1: no column is named \"" + name + "\"");
        at[name] = i;
    }
    if (!at.count("op") || !at.count("rit"))
        throw std::runtime_error("line 1: the columns op and rit are needed");
    std::vector<FlagChange> changes;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        const std::vector<std::string>& row = rows.rows[r];
        const std::string where = "line " + std::to_string(rows.lines[r]) + ": ";
        // Rows must match the header in length, because the lookup below indexes the row without a
        // check of its own.
        if (row.size() != rows.columns.size())
            throw std::runtime_error(where + "it has " + std::to_string(row.size()) +
                                     " values for " + std::to_string(rows.columns.size()) +
                                     " columns");
        // A column that is not in the header reads as empty; whether that is allowed is left to
        // FlagFileLine.
        auto value = [&](const char* name) {
            const auto it = at.find(name);
            return it == at.end() ? std::string() : row[it->second];
        };
        FlagChange c;
        const std::string op = value("op");
        // The whole value is compared, so an empty op never reaches op[0] and "+x" is not taken
        // for "+".
        if (op != "+" && op != "-")
            throw std::runtime_error(where + "op is \"" + op + "\", not + or -");
        c.op = op[0];
        c.type = value("type");
        c.rit = value("rit");
        c.title = value("title");
        c.yearOrUrl = value("year_or_url");
        c.timeStamp = value("timestamp");
        c.category = value("category");
        c.description = value("description");
        c.keywords = value("keywords");
        c.mtl = value("mtl");
        try {
            // The line is thrown away: the call is made for its checks, while the row's line
            // number is still known for the message.
            FlagFileLine(c);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(where + e.what());
        }
        changes.push_back(std::move(c));
    }
    return changes;
}

// Each draw from the generator moves all later ones, so adding or reordering draws changes the
// output for a given seed.
std::vector<FlagChange> GenerateFlagChanges(int n, unsigned seed, int firstItem) {
    // Must come before the reserve below, where a negative n would turn into a huge size.
    if (n < 0)
        throw std::invalid_argument("a negative number of changes");
    std::mt19937 random(seed);
    std::vector<FlagChange> changes;
    std::vector<std::string> added;
    changes.reserve(static_cast<size_t>(n));
    char rit[16];
    for (int i = 0; i < n; ++i) {
        // One change in twenty takes out an item added before.
        if (i % 20 == 19 && !added.empty()) {
            FlagChange del;
            // First reached at i = 19. The chosen item stays in the list, so a later delete may
            // name it again, and the number firstItem + 19 is used by no add.
            del.op = '-';
            del.rit = added[random() % added.size()];
            changes.push_back(del);
            continue;
        }
        FlagChange c;
        const int kind = static_cast<int>(random() % 3);
        const int item = firstItem + i;
        c.type = kind == 0 ? "ET" : kind == 1 ? "OL" : "WS";
        // The remainder keeps the number to six digits: item 1000000 becomes "sy000000", though
        // its title still says 1000000.
        std::snprintf(rit, sizeof rit, "%s%06d",
                      kind == 0   ? "sy"
                      : kind == 1 ? "kx"
                                  : "ws",
                      item % 1000000);
        c.rit = rit;
        c.title = (kind == 0 ? "Topic " : kind == 1 ? "Report " : "Site ") + std::to_string(item);
        c.yearOrUrl = kind == 2 ? "http://example.org/site/" + std::to_string(item)
                                : std::to_string(1900 + static_cast<int>(random() % 100));
        c.timeStamp = "20000101120000";
        c.category = kCategories[random() % 8];
        c.description = "Generated item " + std::to_string(item) + ".";
        // Keywords go to web sites alone, since FlagFileLine refuses them on the other types.
        if (kind == 2)
            c.keywords =
                "word" + std::to_string(random() % 50) + ";word" + std::to_string(random() % 50);
        c.mtl = "MTL" + std::to_string(random() % 12);
        added.push_back(c.rit);
        changes.push_back(std::move(c));
    }
    return changes;
}

} // namespace ov::authoring
