// ovflagfile: writes a flag increment file from a corpus of changes.
#include "authoring/common/ToolOptions.h"
#include "authoring/flagfile/FlagFileWriter.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace ov::authoring;

namespace {

// The ranges and defaults given here are repeated as numbers in Run and in GenerateFlagChanges;
// change them together.
const char kUsage[] =
    "usage: ovflagfile OUTPUT.inc CHANGES.tsv\n"
    "       ovflagfile OUTPUT.inc --generate N [--seed S] [--first K]\n"
    "\n"
    "Writes a flag increment file (flg00001.inc and so on) with its checksum line,\n"
    "whole or not at all: a run that is stopped or refused leaves the old file.\n"
    "  CHANGES.tsv    the changes: a header line naming the columns op, type, rit,\n"
    "                 title, year_or_url, timestamp, category, description, keywords\n"
    "                 and mtl (those not given are empty), then one change a line,\n"
    "                 tab-separated; op + adds an item (type ET, OL or WS), - takes out\n"
    "                 every row of the rit\n"
    "  --generate N   N generated changes (0 to 1000000), one in twenty a delete\n"
    "  --seed S       the generator's seed (0 to 4294967295; default 1)\n"
    "  --first K      the number of the first generated item (0 to 999999; default 900000)\n"
    "  --help         this text\n"
    "The folder of OUTPUT.inc must exist.\n";

// Binary mode hands the bytes on unchanged, line ends included, so the parser sees what is in the
// file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks the arguments first, then gathers the changes, and writes last, so a failure in the
// earlier steps leaves the output alone. Failures are thrown, not returned: the tests expect exit
// code 2 for wrong usage and 1 for changes that cannot be read.
int Run(int argc, char** argv) {
    std::vector<std::string> plain;
    // Kept as text until the loop is done; an empty string stands for an option that was not
    // given, so the options may come in any order.
    std::string generate, seed, first;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--generate")
            generate = args.Value();
        else if (a == "--seed")
            seed = args.Value();
        else if (a == "--first")
            first = args.Value();
        else if (!a.empty() && a[0] == '-')
            throw UsageError("unknown option " + a);
        else
            plain.push_back(a);
    }
    const bool generated = !generate.empty();
    // With --generate the output file is the one plain argument; without it the changes file must
    // follow.
    if (plain.size() != (generated ? 1u : 2u))
        throw UsageError(generated ? "give the output file and --generate N"
                                   : "give the output file and the changes file");
    // Refused rather than ignored, so a forgotten --generate does not go unnoticed.
    if ((!seed.empty() || !first.empty()) && !generated)
        throw UsageError("--seed and --first go with --generate");
    const std::string output = FileInExistingFolder("the output file", plain[0]);
    std::vector<FlagChange> changes;
    if (generated) {
        // The bounds make the casts fit: n and k stay far inside an int, even added together (at
        // most 1999999), and the seed's upper bound is the largest 32-bit unsigned value.
        const int n = static_cast<int>(WholeNumber("--generate", generate, 0, 1000000));
        const unsigned s =
            seed.empty() ? 1u : static_cast<unsigned>(WholeNumber("--seed", seed, 0, 4294967295LL));
        const int k =
            first.empty() ? 900000 : static_cast<int>(WholeNumber("--first", first, 0, 999999));
        changes = GenerateFlagChanges(n, s, k);
    } else {
        try {
            changes = ReadFlagChanges(ReadFile(plain[1]));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(plain[1] + ": " + e.what());
        }
    }
    WriteFlagFile(output, changes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovflagfile", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
