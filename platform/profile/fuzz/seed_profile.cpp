// Writes seeds for fuzz_profile and fuzz_registry with the profile and
// registry writers themselves, on a drive C: of its own.
//   seed_profile OUT profile | registry
#include "platform/profile/profile.h"
#include "platform/profile/registry.h"
#include "testing/fuzz_drive.h"
#include "testing/fuzz_seeds.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// n is the full byte count, for text with its NUL. A refused value ends the program, so no seed
// lacking it is written.
void Set(HKEY key, const char* name, DWORD type, const void* data, DWORD n) {
    if (RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), n) != ERROR_SUCCESS) {
        std::fprintf(stderr, "seed_profile: cannot set %s\n", name);
        std::exit(1);
    }
}

// The caller closes the key returned; a failure ends the program, so the result needs no check.
HKEY Create(const char* path) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "seed_profile: cannot create %s\n", path);
        std::exit(1);
    }
    return key;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: seed_profile OUT profile|registry\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string out = argv[1], mode = argv[2];
    // The host folder behind C:, needed to read back what the writers made and to remove it at the
    // end.
    const std::string drive = FuzzDriveC();
    if (mode == "profile") {
        const char* file = "C:\\OV01K7MS.INI";
        WritePrivateProfileString("CLEAN UP", "NormalExit", "Y", file);
        WritePrivateProfileString("Options", "Scope", "2", file);
        WritePrivateProfileString("Options", "Last Search", "cat and (dog or bird)", file);
        WritePrivateProfileString("Paths", "Disc", "D:\\", file);
        WritePrivateProfileString("Paths", "Downloads", "C:\\OV01K7MS\\DOWNLOAD\\", file);
        WritePrivateProfileString("Window", "Left", "-12", file);
        // The seed is the finished file as read from the host, so it has the exact form the
        // profile writer gives it.
        ov::testing::WriteSeed(out, "written.ini",
                               ov::testing::ReadSeedInput(drive + "/OV01K7MS.INI"));
    } else if (mode == "registry") {
        HKEY key = Create("SOFTWARE\\Tarvik\\Orvalen 2001\\Settings");
        // 15 characters and the NUL make 16. The inner quotes and the final backslash test how
        // text is written between quotes.
        Set(key, "Title", REG_SZ, "Orvalen \"2001\"\\", 16);
        Set(key, "Empty", REG_SZ, "", 1);
        const DWORD d = 0xA5;
        Set(key, "Count", REG_DWORD, &d, 4);
        // Holds a NUL, a bracket and a line end, bytes that would upset the lines of an INI file
        // if they were written raw.
        const BYTE binary[] = {0, 1, 2, 0xFE, 0xFF, ']', '\n'};
        Set(key, "Blob", REG_BINARY, binary, sizeof binary);
        // Two strings of 4 bytes with their NULs, and the literal's own NUL as the list's end: 9.
        Set(key, "List", REG_MULTI_SZ, "one\0two\0", 9);
        Set(key, "Path", REG_EXPAND_SZ, "%TEMP%\\x", 9);
        RegCloseKey(key);
        // The space at the end belongs to the key name, a case for section names where trimming
        // would matter.
        key = Create("SOFTWARE\\Tarvik\\Orvalen 2001\\Recent ");
        // An empty value name, with 7 characters and the NUL as its data.
        Set(key, "", REG_SZ, "default", 8);
        RegCloseKey(key);
        ov::testing::WriteSeed(out, "written-registry.ini",
                               ov::testing::ReadSeedInput(drive + "/registry.ini"));
    } else {
        std::fprintf(stderr, "seed_profile: unknown mode %s\n", mode.c_str());
        return 2;
    }
    // Only after the seed has been read from this folder.
    std::filesystem::remove_all(drive);
    return 0;
}
