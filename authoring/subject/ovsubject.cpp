// ovsubject: writes the subject index (MASTER.NDX and SSUBJECT.NDX) of a
// disc or of a folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/common/ToolOptions.h"
#include "authoring/keyword/IndexSetFiles.h"
#include "authoring/keyword/KeywordIndexSet.h"
#include "authoring/subject/SubjectCorpus.h"
#include "authoring/subject/SubjectIndexWriter.h"
#include "authoring/title/TitledCorpus.h"
#include "platform/fs/drive_table.h"

using namespace ov::authoring;

namespace {

// The ranges given here are those passed to WholeNumber in Run, so change them together.
const char kUsage[] =
    "usage: ovsubject --disc DISC [--headings FILE]\n"
    "       ovsubject --out DIR (--headings FILE | --generate N [--seed S] [--vocabulary V])\n"
    "\n"
    "Writes the subject index, MASTER.NDX and SSUBJECT.NDX, as one pair: a run that\n"
    "is stopped leaves the old pair.\n"
    "  --disc DISC        into DISC/INFO_DAT, from the headings FILE (default the\n"
    "                     repository's own, authoring/corpus/subjects/headings.txt)\n"
    "  --out DIR          into DIR, which must exist\n"
    "  --headings FILE    the headings: \"heading:\", \"key:\", \"flags:\", \"entry: RIN\n"
    "                     title\", \"subheading:\", \"see:\", \"see also:\", \"xref:\" lines\n"
    "  --generate N       headings of the N generated documents that ovkeyword\n"
    "                     --generate indexes with the same seed and vocabulary (1 to 65535)\n"
    "  --seed S           the generator's seed (0 to 4294967295; default 1)\n"
    "  --vocabulary V     the generator's number of distinct words (1 to 1000000;\n"
    "                     default 4000)\n"
    "  --help             this text\n";

// Works in order: read the options, refuse bad combinations, gather the headings, build the whole
// index in memory, and only then touch the target folder. A mistake in the headings therefore
// leaves the existing files alone.
int Run(int argc, char** argv) {
    std::string disc, out, headingsFile;
    CorpusShape shape;
    // Both remember that an option was given, whatever its value, so that the checks below can
    // refuse a seed or vocabulary that would have no effect.
    bool generate = false, tuned = false;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--disc") {
            disc = ExistingFolder(a, args.Value());
        } else if (a == "--out") {
            out = ExistingFolder(a, args.Value());
        } else if (a == "--headings") {
            headingsFile = args.Value();
        } else if (a == "--generate") {
            generate = true;
            shape.documents = static_cast<int>(WholeNumber(a, args.Value(), 1, 65535));
        } else if (a == "--seed") {
            tuned = true;
            // The range is exactly that of uint32_t, so the cast loses nothing.
            shape.seed = static_cast<uint32_t>(WholeNumber(a, args.Value(), 0, 4294967295LL));
        } else if (a == "--vocabulary") {
            tuned = true;
            shape.vocabulary = static_cast<int>(WholeNumber(a, args.Value(), 1, 1000000));
        } else {
            throw UsageError("unknown argument " + a);
        }
    }
    // Equal when both are given or neither is; from here on exactly one is set.
    if (disc.empty() == out.empty())
        throw UsageError("give either --disc DISC or --out DIR");
    if (generate && !headingsFile.empty())
        throw UsageError("give either --headings FILE or --generate N");
    if (!disc.empty() && generate)
        throw UsageError("--generate goes with --out");
    // Only --disc may go without a source of headings, as it has a default file.
    if (!out.empty() && !generate && headingsFile.empty())
        throw UsageError("with --out give either --headings FILE or --generate N");
    if (tuned && !generate)
        throw UsageError("--seed and --vocabulary go with --generate");

    std::vector<SubjectHeadingSource> headings;
    if (generate) {
        std::vector<TitledArticle> titles;
        for (const TitledDocument& d : GenerateTitledCorpus(shape))
            titles.push_back({d.rin, d.title});
        // The same seed makes the documents and then the headings, so one number repeats the whole
        // index.
        headings = GenerateSubjectHeadings(titles, shape.seed);
    } else {
        // The default path is reached only with --disc, since --out without a file was refused
        // above.
        headings = ReadSubjectHeadings(headingsFile.empty() ? std::string(OV_SUBJECT_HEADINGS)
                                                            : headingsFile);
    }
    SubjectIndexBytes bytes;
    std::string error;
    // On false, error holds the reason, which names the heading. headings is moved from and must
    // not be used after this.
    if (!BuildSubjectIndex(std::move(headings), bytes, &error))
        throw std::runtime_error(error);

    std::string target = out;
    if (!disc.empty()) {
        target = disc + "/INFO_DAT";
        // Makes this one level only, and accepts a folder that is already there.
        std::filesystem::create_directory(target); // part of the disc's layout
    }
    // Written through the program's own file calls, on a drive of its view.
    pl::DriveTable table;
    // The letter must match the "O:\\" given to InstallIndexSet below; it stands for the target
    // folder. The table has to be set before that call.
    table.Set({'O', target, pl::DriveKind::Fixed, "", ""});
    pl::SetDrives(table);
    IndexSetFiles runtime;
    // Both files go in one call because they depend on each other: the master holds one key for
    // each block of the records, so a new master beside old records would lead lookups to wrong
    // blocks.
    if (!InstallIndexSet("O:\\", {{"SSUBJECT.NDX", bytes.records}, {"MASTER.NDX", bytes.master}},
                         runtime, &error))
        throw std::runtime_error("cannot write the subject index into " + target + ": " + error);
    std::printf("ovsubject: %zu headings in %zu blocks in %s\n", bytes.headings, bytes.blocks,
                target.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovsubject", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
