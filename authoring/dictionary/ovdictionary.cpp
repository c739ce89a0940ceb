// ovdictionary: writes the dictionary files of a disc from a dictd database.
#include <cstdio>
#include <string>

#include "authoring/common/ToolOptions.h"
#include "authoring/dictionary/DictdConversion.h"
#include "authoring/dictionary/DictionaryWriter.h"

using namespace ov::authoring;

namespace {

// The default database named here is the starting value of base in main; the two have to change
// together.
const char kUsage[] =
    "usage: ovdictionary (--disc DISC | --out DIR) [--dictd BASE]\n"
    "\n"
    "Converts a dictd database (BASE.index with BASE.dict.dz or BASE.dict) into the\n"
    "dictionary files DICTDEFS.ROM, dicmain.ndx and dicmstr.ndx, each written whole\n"
    "or not at all.\n"
    "  --disc DISC   the files go into the disc folder's INFO_DAT\n"
    "  --out DIR     the files go into DIR, which must exist\n"
    "  --dictd BASE  the database (default /usr/share/dictd/gcide, the collaborative\n"
    "                dictionary of English as dict-gcide installs it)\n"
    "  --help        this text\n";

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovdictionary", kUsage, argc, argv, [&] {
        // Empty stands for no folder given. Both options set this one variable, so the last on the
        // command line wins.
        std::string out;
        std::string base = "/usr/share/dictd/gcide";
        ToolArguments args(argc, argv);
        while (args.Next()) {
            const std::string& a = args.Current();
            if (a == "--disc")
                out = ExistingFolder(a, args.Value()) + "/INFO_DAT";
            else if (a == "--out")
                out = ExistingFolder(a, args.Value());
            else if (a == "--dictd")
                base = args.Value();
            else
                throw UsageError("unknown argument \"" + a + "\"");
        }
        if (out.empty())
            throw UsageError("--disc or --out is needed");
        // For --disc only the disc folder itself has been checked so far; this checks the INFO_DAT
        // added to it, before the database is loaded.
        out = ExistingFolder("--disc", out);
        // The conversion and the three files are finished in memory before the first write, so a
        // database that fails to load leaves the folder as it was.
        const ConvertedDictionary converted = ConvertDictd(LoadDictdDatabase(base));
        const DictionaryFiles files = BuildDictionaryFiles(converted.entries, converted.keys);
        WriteDictionaryFiles(out, files);
        // The main index consists of whole 512-byte blocks, so the division is exact: 1024 bytes
        // are 2 blocks.
        std::printf("ovdictionary: %zu entries, %zu keys, %zu index blocks\n",
                    converted.entries.size(), converted.keys.size(), files.mainIndex.size() / 512);
        return 0;
    });
}
