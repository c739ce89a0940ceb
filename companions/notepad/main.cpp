// notepad: the plain text editor the encyclopedia's Tools menu starts.
//   notepad [FILE]            opens FILE (a Windows path), or a new document
//   OV_SCREENSHOTS=prefix     saves prefix-notepad.png once it is first idle
#include "companions/notepad/PadApp.h"
#include "platform/kernel/environment.h"
#include "platform/screen/png.h"
#include "platform/screen/screen.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class CNotepadProgram : public CPadApp {
public:
    BOOL InitInstance() override {
        const DWORD need = GetEnvironmentVariable("OV_SCREENSHOTS", nullptr, 0);
        if (need > 1) {
            std::string prefix(need, '\0');
            prefix.resize(GetEnvironmentVariable("OV_SCREENSHOTS", prefix.data(), need));
            m_shot = prefix + "-notepad.png";
        }
        return CPadApp::InitInstance();
    }
    BOOL OnIdle(LONG lCount) override {
        const BOOL more = CPadApp::OnIdle(lCount);
        if (!more && !m_shot.empty()) {
            GdiFlush();
            pl::Surface& desktop = pl::GetScreen().Desktop();
            if (!pl::SavePng(desktop, desktop.Bounds(), m_shot))
                std::fprintf(stderr, "notepad: could not save %s\n", m_shot.c_str());
            m_shot.clear();
        }
        return more;
    }

private:
    std::string m_shot;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: notepad [FILE]\nEdits one text file; without FILE a new document.\n");
        return 0;
    }
    static CNotepadProgram theApp;
    // A file name with blanks is one word.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        line +=
            (i > 1 ? " " : "") + (word.find(' ') != std::string::npos ? '"' + word + '"' : word);
    }
    return AfxWinMain(nullptr, nullptr, line.data(), SW_SHOWNORMAL);
}
