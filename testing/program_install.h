#pragma once
// The program as a reader installs it, in a folder of its own: drive C: with
// the program folder (the three screen-size libraries, a main database and
// the title table) and disc 1 on D: (with its splash picture and the search
// files), and the drive table that a
// program started with XDG_CONFIG_HOME = ConfigHome() reads.
#include "testing/temp_dir.h"

#include <string>

namespace ov::testing {

class ProgramInstallation {
public:
    explicit ProgramInstallation(int nFlagRows = 20);
    const TempDir& dir() const { return m_dir; }
    std::string ConfigHome() const { return m_dir / "config"; }
    std::string DataHome() const { return m_dir / "data"; }
    // The host path of the program's profile, ov01k7ms.ini.
    std::string ProfilePath() const { return m_dir / "c/OV01K7MS/ov01k7ms.ini"; }
    // A value of the profile; empty when it is not there.
    std::string ProfileValue(const std::string& section, const std::string& key) const;

private:
    TempDir m_dir;
};

} // namespace ov::testing
