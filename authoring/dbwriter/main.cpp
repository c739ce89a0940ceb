// ovdbwriter: writes the main database from a corpus folder of .tsv files.
#include "authoring/common/ToolOptions.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace ov::authoring;

namespace {

const char kUsage[] =
    "usage: ovdbwriter OUTPUT.mdb CORPUS_FOLDER\n"
    "       ovdbwriter OUTPUT.mdb --generate N [--seed S]\n"
    "\n"
    "Writes the main database (ov01k7.mdb) with its ten tables, whole or not at all:\n"
    "a run that is stopped leaves the old file.\n"
    "  CORPUS_FOLDER  the rows, from CORPUS_FOLDER/<table>.tsv: a header line of column\n"
    "                 names, then one row a line, tab-separated (\\t, \\n and \\\\ inside\n"
    "                 values); every value of a number column must be a number\n"
    "  --generate N   N generated flag-file rows (0 to 200000) and the rows that go with them\n"
    "  --seed S       the generator's seed (0 to 4294967295; default 1)\n"
    "  --help         this text\n"
    "The folder of OUTPUT.mdb must exist.\n";

// Splits the command line into option values and plain arguments, and builds the corpus only after
// the argument count, option pairing and output path have passed their checks. WriteMainDatabase
// comes last, so a mistake found earlier leaves the output file untouched.
int Run(int argc, char** argv) {
    std::vector<std::string> plain;
    std::string generate, seed;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--generate")
            generate = args.Value();
        else if (a == "--seed")
            seed = args.Value();
        else if (!a.empty() && a[0] == '-')
            throw UsageError("unknown option " + a);
        else
            plain.push_back(a);
    }
    // With --generate the output file is the one plain argument; without it the corpus folder must
    // follow, which makes two.
    const bool generated = !generate.empty();
    if (plain.size() != (generated ? 1u : 2u))
        throw UsageError(generated ? "give the output file and --generate N"
                                   : "give the output file and the corpus folder");
    if (!seed.empty() && !generated)
        throw UsageError("--seed goes with --generate");
    const std::string output = FileInExistingFolder("the output file", plain[0]);
    DbCorpus corpus;
    if (generated) {
        // The upper bound of 200000 fits an int, so the cast loses nothing.
        const int rows =
            static_cast<int>(WholeNumber("--generate", generate, 0, kMaxGeneratedRows));
        // 4294967295 is the largest 32-bit unsigned value, so each accepted seed survives the
        // cast. The fallback of 1 repeats the default of GenerateCorpus.
        const unsigned s =
            seed.empty() ? 1u : static_cast<unsigned>(WholeNumber("--seed", seed, 0, 4294967295LL));
        corpus = GenerateCorpus(rows, s);
    } else {
        corpus = ReadCorpusFolder(ExistingFolder("the corpus folder", plain[1]));
    }
    WriteMainDatabase(output, corpus);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Exceptions from Run pass through to RunTool; the tool's tests expect status 2 for a wrong
    // option and 1 for a corpus with a bad value.
    return RunTool("ovdbwriter", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
