// ovlistdata: writes a list data file and its .ndx index from tab-separated
// records, or the index of an existing data file.
#include "authoring/listdata/ListDataWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: ovlistdata --layout places|distances|browse IN.tsv OUT.dat\n"
                 "       ovlistdata --index DATA.dat [OUT.ndx]\n"
                 "\n"
                 "The first form sorts the records of IN.tsv by title and writes OUT.dat with\n"
                 "its index OUT.ndx beside it. IN.tsv has one record a line, fields separated\n"
                 "by tabs: places: code, value, code2, number1, number2, number3, title;\n"
                 "distances: the same six, text1, text2, title; browse: code, value, code2,\n"
                 "title. The second form writes the index of an existing data file (default:\n"
                 "beside it). Files are written whole or not at all.\n");
}

// Empty fields are kept: "a\t\tb" gives "a", "" and "b", and an empty line gives one empty field.
// N tabs make N + 1 fields, which main compares with the layout's count.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            return out;
        at = tab + 1;
    }
}

// strtol stops at the first character it cannot use, so "30x" leaves end on "x" and is refused.
// Empty text needs its own test, because end would then already stand on the closing NUL.
long Number(const std::string& s, int lineNo) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end)
        throw std::invalid_argument("line " + std::to_string(lineNo) + ": \"" + s +
                                    "\" is not a number");
    return v;
}

} // namespace

// Returns 0 when done or when help was asked for, 2 for a wrong command line or layout name, and 1
// when reading, checking or writing fails.
int main(int argc, char** argv) {
    using namespace ov::authoring;
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        Usage(stdout);
        return 0;
    }
    try {
        // A lone --index without a data file does not match here and falls through to the usage
        // text.
        if (argc >= 3 && argc <= 4 && !std::strcmp(argv[1], "--index")) {
            WriteListIndex(argv[2], argc == 4 ? argv[3] : ListIndexPathFor(argv[2]));
            return 0;
        }
        if (argc != 5 || std::strcmp(argv[1], "--layout") != 0) {
            Usage(stderr);
            return 2;
        }
        const std::string kind = argv[2];
        ListLayout layout;
        size_t fields;
        if (kind == "places") {
            layout = ListLayout::Places;
            fields = 7;
        } else if (kind == "distances") {
            layout = ListLayout::Distances;
            fields = 9;
        } else if (kind == "browse") {
            layout = ListLayout::Browse;
            fields = 4;
        } else {
            std::fprintf(stderr, "ovlistdata: unknown layout \"%s\"\n", argv[2]);
            return 2;
        }
        std::ifstream in(argv[3]);
        if (!in) {
            std::fprintf(stderr, "ovlistdata: cannot read %s\n", argv[3]);
            return 1;
        }
        std::vector<ListRecord> records;
        std::string line;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            // A CR left over from a CR LF line would become part of the title, and CheckField
            // would refuse it as a control character.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Blank lines are skipped but still counted, so the line numbers in messages match the
            // input file.
            if (line.empty())
                continue;
            const auto f = SplitTabs(line);
            // The exact count keeps the fixed indexes below in range: f[5] needs at least the
            // seven fields of places, f[7] the nine of distances.
            if (f.size() != fields)
                throw std::invalid_argument("line " + std::to_string(lineNo) + " has " +
                                            std::to_string(f.size()) + " fields, not " +
                                            std::to_string(fields));
            ListRecord r;
            r.code = f[0];
            r.value = Number(f[1], lineNo);
            r.code2 = f[2];
            if (layout != ListLayout::Browse) {
                r.number1 = Number(f[3], lineNo);
                r.number2 = Number(f[4], lineNo);
                r.number3 = Number(f[5], lineNo);
            }
            if (layout == ListLayout::Distances) {
                r.text1 = f[6];
                r.text2 = f[7];
            }
            // The title is last in all three layouts: index 6 for places, 8 for distances, 3 for
            // browse.
            r.title = f.back();
            records.push_back(std::move(r));
        }
        // Output starts after the whole input has been parsed, so a bad line anywhere leaves an
        // existing list as it was. Text and length checks follow inside this call, also ahead of
        // the first write.
        WriteListData(argv[4], layout, records);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovlistdata: %s\n", e.what());
        return 1;
    }
}
