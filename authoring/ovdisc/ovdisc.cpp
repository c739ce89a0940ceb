// ovdisc: lays out a disc folder with the layout of disc 1 and, with --drive,
// points that drive of the program's drive table at it.
#include <cctype>
#include <cstdio>
#include <string>

#include "authoring/common/ToolOptions.h"
#include "authoring/ovdisc/DiscBuilder.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/path.h"

using namespace ov::authoring;

namespace {

// The length limit and the default label in this text repeat the check in Run and
// DiscOptions::label, so a change to either must be made here too.
const char kUsage[] =
    "usage: ovdisc DISC_FOLDER --libraries DIR [--texts DIR] [--label TEXT]\n"
    "              [--drive LETTER] [--drive-table FILE]\n"
    "       ovdisc --print-program-folder\n"
    "\n"
    "Lays out disc 1 in DISC_FOLDER (which must exist): INFO_DAT and its folders, the\n"
    "three screen-size libraries and the splash picture; every file lands whole.\n"
    "  --libraries DIR     where ov_res0.dll, ov_res1.dll, ov_res2.dll and splash.bmp are\n"
    "  --texts DIR         the credits, acknowledgments and README.TXT of the disc\n"
    "  --label TEXT        the disc's volume label (1 to 32 characters, no control\n"
    "                      characters; default OV01K7MS)\n"
    "  --drive LETTER      points that drive (not the program folder's) at the disc, as a\n"
    "                      CD-ROM drive with the label; only its Path, Type and Label lines\n"
    "                      of the drive table change\n"
    "  --drive-table FILE  the drive table to change (default the user's,\n"
    "                      ~/.config/ov01k7ms/drives.ini)\n"
    "  --print-program-folder  the host folder behind the program folder C:\\OV01K7MS\\\n"
    "  --help              this text\n";

// "D" or "D:" (any case).
char DriveOption(const std::string& text) {
    // The casts keep isalpha defined for bytes above 127. "D" and "D:" pass; "DE" and an empty
    // text do not.
    const bool letter = !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
                        (text.size() == 1 || (text.size() == 2 && text[1] == ':'));
    if (!letter)
        throw UsageError("--drive takes a drive letter from A to Z, not \"" + text + "\"");
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// Wrong command lines leave as UsageError and failed work as runtime_error; 0 comes back only when
// everything asked for was done.
int Run(int argc, char** argv) {
    // Taken only as the sole argument. Beside other arguments it reaches the loop below and is
    // refused as an unknown option.
    if (argc == 2 && std::string(argv[1]) == "--print-program-folder") {
        const auto host = pl::ToHostPath(pl::CurrentDrives()->programFolder);
        if (!host)
            throw std::runtime_error("the program folder has no host folder");
        std::printf("%s\n", host->c_str());
        return 0;
    }
    ovdisc::DiscOptions options;
    // Zero means that no --drive was given; DriveOption returns only letters, so the two cannot be
    // confused.
    char drive = 0;
    std::string table, folder;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        // Called only in the branches that take a value, so a plain folder argument does not use
        // up the one after it.
        auto value = [&]() { return args.Value(); };
        if (a == "--libraries")
            options.libraryFolder = ExistingFolder(a, value());
        else if (a == "--texts")
            options.textFolder = ExistingFolder(a, value());
        else if (a == "--label")
            options.label = value();
        else if (a == "--drive")
            drive = DriveOption(value());
        else if (a == "--drive-table")
            table = FileInExistingFolder(a, value());
        else if (!a.empty() && a[0] == '-')
            throw UsageError("unknown option " + a);
        else if (folder.empty())
            folder = a;
        else
            throw UsageError("one disc folder only, not also " + a);
    }
    if (folder.empty())
        throw UsageError("give the disc folder");
    options.folder = ExistingFolder("the disc folder", folder);
    if (options.libraryFolder.empty())
        throw UsageError("give --libraries DIR");
    // The size is in bytes: 32 pass, 33 do not. PointDrive refuses control characters as well, but
    // by then the disc would already be laid out.
    if (options.label.empty() || options.label.size() > 32 || HasControlCharacter(options.label))
        throw UsageError("--label takes 1 to 32 characters without control characters");
    // This has to come before the default path is filled in, because afterwards a table the user
    // named looks the same as the default one.
    if (!table.empty() && !drive)
        throw UsageError("--drive-table goes with --drive");
    if (table.empty())
        table = pl::DriveSettingsPath();
    std::string error;
    // The drive is checked before the disc is laid out, so a refusal writes nothing.
    if (drive) {
        std::string text;
        if (!ovdisc::ReadDriveTable(table, text, &error))
            throw std::runtime_error(error);
        // DriveOption has made the letter upper case, so "c" and "C:" are both compared as C.
        if (ovdisc::ProgramDrive(text) == drive)
            throw UsageError(std::string("drive ") + drive +
                             ": holds the program folder; it cannot be pointed at a disc");
    }
    // The disc comes before the drive table, so when the build fails the table still points where
    // it did.
    if (!ovdisc::BuildDisc(options, &error))
        throw std::runtime_error(error);
    if (drive) {
        // PointDrive gets the path and not the text read above, which served only for the early
        // check.
        if (!ovdisc::PointDrive(table, drive, options.folder, options.label, &error))
            throw std::runtime_error(error);
        std::printf("ovdisc: %c: is now %s, labelled %s\n", drive, options.folder.c_str(),
                    options.label.c_str());
    }
    return 0;
}

} // namespace

// Run has no branch for --help and catches nothing itself; both are left to RunTool, which gets
// the usage text for it.
int main(int argc, char** argv) {
    return RunTool("ovdisc", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
