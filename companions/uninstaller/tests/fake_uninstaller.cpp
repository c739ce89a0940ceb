// Stands in for the installer's uninstaller. Its switch says what it does:
// "-a" asks "Confirm File Deletion" and waits for the answer, anything else
// ends at once. It appends its arguments and the answer it got, one line
// each, to the file OV_FAKE_UNINSTALL_REPORT names.
#include "platform/screen/headless_screen.h"
#include "platform/user/winuser.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void Report(const std::string& line) {
    const char* path = std::getenv("OV_FAKE_UNINSTALL_REPORT");
    if (FILE* f = path ? std::fopen(path, "a") : nullptr) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}
} // namespace

int main(int argc, char** argv) {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
    for (int i = 1; i < argc; ++i)
        Report(std::string("arg ") + argv[i]);
    const std::string first = argc > 1 ? argv[1] : "";
    if (first.rfind("-a", 0) != 0)
        return 0;
    const int answer =
        MessageBox(nullptr, "Delete the shared file?", "Confirm File Deletion", MB_YESNO);
    Report("answer " + std::to_string(answer));
    return 0;
}
