#pragma once
// The launcher library's calls, through which the provider's own software
// is started, signed on, asked for its screen names and driven to a page.
// Behind them sits a launcher: by default the software is not installed on
// this system (it is not running, not online, and cannot be started), or
// one a test supplies.
#include "platform/base/windef.h"

#include <memory>
#include <string>
#include <vector>

// 0 while the software is signed on, non-zero otherwise.
int AOLIsOnline();
// 0 while the software runs, non-zero otherwise.
int AOLIsRunning();
// Mode 1 signs on (both addresses null); mode 0 opens one of the two
// addresses in the software's browser. 0 on success, else an error number.
int AOLLaunch(LPCSTR folder, int mode, LPCSTR screenName, LPCSTR password, LPCSTR firstUrl,
              LPCSTR secondUrl);
// Up to five screen names into 256-byte buffers; 0 on success.
int AOLGetScreenName(LPCSTR folder, LPSTR name1, LPSTR name2, LPSTR name3, LPSTR name4, LPSTR name5,
                     LPSTR extra);

namespace pl::aol {

// The error number of a launch when the software is not there.
constexpr int kNotInstalled = 2;

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool Online() = 0;
    virtual bool Running() = 0;
    virtual int Launch(const std::string& folder, int mode, const std::string& screenName,
                       const std::string& password, const std::string& firstUrl,
                       const std::string& secondUrl) = 0;
    virtual int ScreenNames(const std::string& folder, std::vector<std::string>* names) = 0;
};

// The software is not installed here.
std::unique_ptr<Launcher> NoSoftware();
// Replaces the launcher (null: none installed); the earlier one is returned.
std::unique_ptr<Launcher> SetLauncher(std::unique_ptr<Launcher> launcher);

} // namespace pl::aol
