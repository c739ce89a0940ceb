// Handing a document or an address to the desktop's own program for it.
#include "platform/screen/screen.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace pl {

namespace {

// Only what cannot be taken for an option or a command line: an absolute
// path, or an address of a kind a browser or mailer opens.
bool Openable(const std::string& s) {
    if (s.empty() || s.find('\n') != std::string::npos)
        return false;
    if (s[0] == '/')
        return true;
    for (const char* scheme : {"http://", "https://", "mailto:", "file:///"})
        if (s.rfind(scheme, 0) == 0)
            return true;
    return false;
}

} // namespace

bool Screen::OpenDocument(const std::string& pathOrUri) {
    if (!Openable(pathOrUri))
        return false;
    std::string program = "xdg-open", arg = pathOrUri;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // xdg-open hands over and ends; nobody waits for it but this.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace pl
