// ovonline: writes the sample online service from the corpus.
#include "authoring/common/ToolOptions.h"
#include "authoring/onlineservice/OnlineServiceWriter.h"

#include <cstdio>

namespace {

constexpr const char kUsage[] =
    "usage: ovonline --corpus DIR --out DIR [--month YYYYMM]\n"
    "Writes the sample online service below DIR/ov98-tokens: the update list\n"
    "(online.upd, and nph-identify, what the identify script answers) and every\n"
    "object it names in nph-get_object/ (article update, Month In Brief text and\n"
    "picture, Spotlight On article, online articles, flag increment files).\n"
    "Each file is written whole or not at all.\n";

} // namespace

// Checks the arguments, then builds the whole service in memory and writes it; errors are thrown
// out of the lambda to RunTool.
int main(int argc, char** argv) {
    using namespace ov::authoring;
    return RunTool("ovonline", kUsage, argc, argv, [&] {
        // Without --month the month stays January 2001, the defaults of OnlineServiceOptions.
        OnlineServiceOptions options;
        std::string out;
        ToolArguments args(argc, argv);
        while (args.Next()) {
            const std::string a = args.Current();
            if (a == "--corpus")
                options.corpus = ExistingFolder(a, args.Value());
            else if (a == "--out")
                out = ExistingFolder(a, args.Value());
            else if (a == "--month") {
                // 200107 splits into 2001 and 7. The range alone lets 200113 and 200100 through,
                // hence the month check after it.
                const long long m = WholeNumber(a, args.Value(), 180001, 209912);
                options.year = static_cast<int>(m / 100);
                options.month = static_cast<int>(m % 100);
                if (options.month < 1 || options.month > 12)
                    throw UsageError("--month takes YYYYMM with a month of 01 to 12");
            } else
                throw UsageError("unknown argument " + a);
        }
        // Checked after the loop, as the options may come in any order; one still empty was not
        // given.
        if (options.corpus.empty() || out.empty())
            throw UsageError("--corpus and --out are required");
        // MakeOnlineService returns before any file is written, so a corpus that fails leaves the
        // output folder as it was.
        WriteOnlineService(MakeOnlineService(options), out);
        std::printf("ovonline: the service is in %s/ov98-tokens\n", out.c_str());
        return 0;
    });
}
