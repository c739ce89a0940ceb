// OVuninst: the uninstall entry's front end. Its command line is the
// uninstaller's own, e.g.  OVuninst C:\WINDOWS\unins.exe -fC:\OV01K7MS\uninst.log
#include "companions/uninstaller/UninstallFrontEnd.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: OVuninst UNINSTALLER -fLOGPATH\n"
                    "Asks, removes the downloaded files, then runs UNINSTALLER with the switch\n"
                    "and log path and answers its \"Confirm File Deletion\" with Yes.\n"
                    "Exit codes: 0 done or declined, 1 no command line, 6 invalid log\n"
                    "information, 2 the uninstaller could not be started.\n");
        return 0;
    }
    // The host split the line into words: a program path with blanks came in
    // quotes, and the log path runs to the end of the line.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (i > 1)
            line += ' ';
        line += i == 1 && word.find(' ') != std::string::npos ? '"' + word + '"' : word;
    }
    ov::uninstall::CUninstallFrontEnd frontEnd;
    const int code = frontEnd.Run(line.c_str());
    if (code != ov::uninstall::kExitDone)
        std::fprintf(stderr, "OVuninst: ended with exit code %d\n", code);
    return code;
}
