// A program that writes a profile file over and over, for the test that kills
// it part way: profile_writer HOST_FOLDER COUNT writes Count=1 ... Count=COUNT
// (each with a long value, so that a write takes a while) into
// C:\writer.ini, where C: is HOST_FOLDER.
#include "platform/fs/drive_table.h"
#include "platform/profile/profile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: profile_writer HOST_FOLDER COUNT\n");
        return 2;
    }
    pl::DriveTable table;
    table.drives.clear();
    table.Set({'C', argv[1], pl::DriveKind::Fixed, "", ""});
    table.programFolder = "C:\\";
    table.tempFolder = "C:\\";
    pl::SetDrives(table);
    const long count = std::strtol(argv[2], nullptr, 10);
    for (long i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        if (!WritePrivateProfileString("Writer", "Count", n.c_str(), "C:\\writer.ini") ||
            !WritePrivateProfileString("Writer", "Text", std::string(4000, 'a' + i % 26).c_str(),
                                       "C:\\writer.ini"))
            return 1;
    }
    return 0;
}
