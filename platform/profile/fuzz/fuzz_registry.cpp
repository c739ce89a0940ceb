// registry.ini as another program (or a crash) may have left it: every key
// and value it names must open and read, or be refused, never read outside
// the file; a write over it must keep it readable.
#include "platform/fs/ini_text.h"
#include "platform/profile/registry.h"
#include "testing/fuzz_drive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Splits a section name such as "HKEY_CURRENT_USER\SOFTWARE\Fuzz" into the predefined key,
// returned, and "SOFTWARE\Fuzz", put in *rest. The root must be spelled in this exact case and
// followed by a backslash; otherwise the result is null, *rest is left alone and the caller skips
// the section.
HKEY RootOf(const std::string& section, std::string* rest) {
    static const std::pair<const char*, HKEY> roots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                                                         {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                                                         {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                                                         {"HKEY_USERS", HKEY_USERS}};
    for (const auto& [name, key] : roots) {
        const std::string prefix = std::string(name) + "\\";
        if (section.rfind(prefix, 0) == 0) {
            *rest = section.substr(prefix.size());
            return key;
        }
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzDriveC();
    PutFuzzFile("registry.ini", bytes);
    // The same bytes are parsed here only to learn which names to ask the registry for.
    const pl::IniText ini = pl::IniText::Parse(bytes);
    int sections = 0;
    for (const std::string& section : ini.SectionNames()) {
        if (++sections > 8)
            break;
        std::string path;
        const HKEY root = RootOf(section, &path);
        HKEY key = nullptr;
        if (!root || RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        int values = 0;
        for (std::string name : ini.KeyNames(section)) {
            if (++values > 8)
                break;
            // A quoted value name loses one pair of quotes before the query, so "" in quotes
            // becomes the empty name. The size test keeps a lone quote from counting as a pair.
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
            DWORD type = 0, needed = 0;
            RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &needed);
            // needed stays 0 when the size query fails without setting it. The cap bounds the
            // memory one value can take; a larger one meets a buffer that is too small.
            std::vector<BYTE> buffer(needed < 65536 ? needed : 65536);
            DWORD room = static_cast<DWORD>(buffer.size());
            RegQueryValueEx(key, name.c_str(), nullptr, &type, buffer.data(), &room);
            BYTE tiny[3];
            // room is both input and output, so it is set again before each call. Three bytes are
            // one short of a REG_DWORD.
            room = sizeof tiny;
            RegQueryValueEx(key, name.c_str(), nullptr, &type, tiny, &room);
        }
        RegCloseKey(key);
    }
    if (size % 16 == 0) { // now and then: a write replaces the file, which takes a while
        HKEY key = nullptr;
        // The key is made over whatever the input left, after the reads; a refusal just skips the
        // write.
        if (RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr) == ERROR_SUCCESS) {
            const DWORD one = 1;
            RegSetValueEx(key, "One", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
            RegCloseKey(key);
        }
    }
    return 0;
}
