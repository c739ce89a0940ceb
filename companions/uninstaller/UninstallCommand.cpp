#include "companions/uninstaller/UninstallCommand.h"

namespace ov::uninstall {

const char kNoLogText[] =
    "This application needs to receive the Uninstall\nlog information on the command line.";
const char kBadLogText[] = "The Command line contains invalid Uninstall log information.";

ExitCode ParseUninstallCommand(std::string_view line, UninstallCommand& out) {
    out = UninstallCommand();
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return kExitNoLog;
    if (line.size() > kMaxCommandLine)
        return kExitBadLog;
    line.remove_prefix(first);
    // The program ends at its closing quote, or at the first blank after its
    // first character.
    size_t blank;
    if (line.front() == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ' ')
            return kExitBadLog;
        out.program = std::string(line.substr(1, close - 1));
        blank = close + 1;
    } else {
        blank = line.find(' ', 1);
        if (blank == std::string_view::npos)
            return kExitBadLog;
        out.program = std::string(line.substr(0, blank));
    }
    if (out.program.empty() || line.size() <= blank + 3)
        return kExitBadLog;
    std::string_view log = line.substr(blank + 3);
    if (log.size() >= 2 && log.front() == '"' && log.back() == '"')
        log = log.substr(1, log.size() - 2);
    const size_t slash = log.rfind('\\');
    // "\x.log" or "C:\x.log" would leave the drive's root, or nothing.
    if (slash == std::string_view::npos || slash == 0 || log.substr(0, slash).back() == ':')
        return kExitBadLog;
    out.logPath = std::string(log);
    out.installFolder = std::string(log.substr(0, slash));
    // Each word in quotes when it has blanks, so the uninstaller gets the
    // switch and the log as one argument.
    auto word = [](std::string_view w) {
        return w.find(' ') == std::string_view::npos ? std::string(w) : '"' + std::string(w) + '"';
    };
    out.commandLine =
        word(out.program) + ' ' + word(std::string(line.substr(blank + 1, 2)) + out.logPath);
    return kExitDone;
}

} // namespace ov::uninstall
