#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Every test program gets a home of its own, so nothing a test does (a drive
// table made on first use, a profile written) reaches the user's real files,
// and a session folder of its own, so it meets no other program's windows.
class PrivateHome {
public:
    PrivateHome() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ov-test-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            m_root = made;
            for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
                std::filesystem::path p = m_root / var;
                std::filesystem::create_directories(p);
                setenv(var, p.c_str(), 1);
            }
            // The session folder's parent, as private as the user's own.
            std::filesystem::path run = m_root / "XDG_RUNTIME_DIR";
            std::filesystem::create_directories(run);
            std::filesystem::permissions(run, std::filesystem::perms::owner_all);
            setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        }
    }
    ~PrivateHome() {
        std::error_code ec;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ec);
    }

private:
    std::filesystem::path m_root;
};

// Made before every other static object of the program: some register window
// messages while they are made, and the session folder they reach is fixed
// then; made in main, the home would come too late and the tests would meet
// every other test program's windows.
__attribute__((init_priority(101))) PrivateHome g_home;

} // namespace

int main(int argc, char** argv) {
    // Tests must not depend on the user's locale.
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
