#pragma once
// Drive C: of a fuzz run or a seed writer: a temporary folder (under TMPDIR)
// that is also the program and temporary folder, removed when the process
// ends (each job of a forking run makes one of its own).
#include "platform/fs/drive_table.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

inline const std::string& FuzzDriveC() {
    static const std::string root = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ov-fuzz-drive-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        // Kept where the end of the process can still read it.
        static char made[4096];
        std::snprintf(made, sizeof made, "%s", pattern.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        pl::DriveTable table;
        table.drives.clear();
        table.Set({'C', pattern, pl::DriveKind::Fixed, "", ""});
        table.programFolder = "C:\\";
        table.tempFolder = "C:\\";
        pl::SetDrives(table);
        return pattern;
    }();
    return root;
}

// Puts the bytes in a file of drive C: as an outside program would.
inline void PutFuzzFile(const std::string& name, std::string_view bytes) {
    const std::string path = FuzzDriveC() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
