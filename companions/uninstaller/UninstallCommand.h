#pragma once
// What the uninstall entry hands the front end: the uninstaller's program, a
// switch of two characters and the uninstall log's path directly behind it,
// for example  C:\WINDOWS\unins.exe -fC:\OV01K7MS\uninst.log. A program path
// with blanks comes in quotes.
#include <string>
#include <string_view>

namespace ov::uninstall {

// The front end's exit codes.
enum ExitCode : int {
    kExitDone = 0,       // finished, or the user said No
    kExitNoLog = 1,      // nothing on the command line
    kExitBadLog = 6,     // the log information cannot be used
    kExitNotStarted = 2, // the uninstaller would not start
};

constexpr size_t kMaxCommandLine = 255;

extern const char kNoLogText[];
extern const char kBadLogText[];

struct UninstallCommand {
    std::string program;       // the uninstaller, without quotes
    std::string commandLine;   // the line it is started with: program, then switch and log
    std::string logPath;       // behind the switch
    std::string installFolder; // the log's folder, without the last backslash
};

// kExitDone with out filled, or kExitNoLog / kExitBadLog. A line longer than
// kMaxCommandLine, one without a switch and log, and a log path without a
// folder (which would point the clean-up at a drive's root) are refused.
ExitCode ParseUninstallCommand(std::string_view line, UninstallCommand& out);

} // namespace ov::uninstall
