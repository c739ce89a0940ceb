// ovdisc DISC_FOLDER --libraries DIR [--texts DIR] [--label TEXT]
//        [--drive LETTER] [--drive-table FILE]
// ovdisc --print-program-folder    the host folder behind the program folder
// Makes a disc folder with the layout of disc 1 and, with --drive, points that
// drive of the program's drive table at it (the user's table unless
// --drive-table names another file).
#include <cstdio>
#include <cstring>
#include <string>

#include "authoring/ovdisc/DiscBuilder.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/path.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--print-program-folder") == 0) {
        const auto host = pl::ToHostPath(pl::CurrentDrives()->programFolder);
        if (!host)
            return 1;
        std::printf("%s\n", host->c_str());
        return 0;
    }
    ovdisc::DiscOptions options;
    char drive = 0;
    std::string table = pl::DriveSettingsPath();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ovdisc: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--libraries")
            options.libraryFolder = value();
        else if (a == "--texts")
            options.textFolder = value();
        else if (a == "--label")
            options.label = value();
        else if (a == "--drive")
            drive = value()[0];
        else if (a == "--drive-table")
            table = value();
        else if (options.folder.empty() && a[0] != '-')
            options.folder = a;
        else {
            std::fprintf(stderr, "ovdisc: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (options.folder.empty() || options.libraryFolder.empty() ||
        (drive && !std::isalpha(static_cast<unsigned char>(drive)))) {
        std::fprintf(stderr,
                     "usage: ovdisc DISC_FOLDER --libraries DIR [--texts DIR] [--label TEXT] "
                     "[--drive LETTER] [--drive-table FILE]\n");
        return 2;
    }
    std::string error;
    if (!ovdisc::BuildDisc(options, &error) ||
        (drive && !ovdisc::PointDrive(table, drive, options.folder, options.label, &error))) {
        std::fprintf(stderr, "ovdisc: %s\n", error.c_str());
        return 1;
    }
    if (drive)
        std::printf("ovdisc: %c: is now %s, labelled %s\n",
                    std::toupper(static_cast<unsigned char>(drive)), options.folder.c_str(),
                    options.label.c_str());
    return 0;
}
