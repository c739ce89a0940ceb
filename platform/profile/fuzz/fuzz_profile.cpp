// An INI file as another program may have left it: the profile text and the
// profile calls over it must answer or refuse, never read outside it, and a
// parsed text written out must read back the same.
#include "platform/fs/ini_text.h"
#include "platform/profile/profile.h"
#include "testing/fuzz_drive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Names out of a double-NUL list.
std::vector<std::string> Names(const char* list, DWORD n) {
    std::vector<std::string> out;
    for (DWORD at = 0; at < n && list[at] && out.size() < 8;) {
        out.emplace_back(list + at);
        at += static_cast<DWORD>(out.back().size()) + 1;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const pl::IniText ini = pl::IniText::Parse(bytes);
    const pl::IniText again = pl::IniText::Parse(ini.Serialize());
    for (const std::string& section : ini.SectionNames()) {
        ini.SectionLines(section);
        for (const std::string& key : ini.KeyNames(section))
            if (ini.Get(section, key) != again.Get(section, key))
                std::abort(); // written out, the text answers otherwise
    }

    PutFuzzFile("FUZZ.INI", bytes);
    const char* file = "C:\\FUZZ.INI";
    char list[4096], small[5];
    const DWORD n = GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, file);
    GetPrivateProfileString(nullptr, nullptr, "", small, sizeof small, file);
    for (const std::string& section : Names(list, n)) {
        char keys[4096], value[256];
        const DWORD k =
            GetPrivateProfileString(section.c_str(), nullptr, "", keys, sizeof keys, file);
        for (const std::string& key : Names(keys, k)) {
            GetPrivateProfileString(section.c_str(), key.c_str(), "d", value, sizeof value, file);
            GetPrivateProfileString(section.c_str(), key.c_str(), "d", small, sizeof small, file);
            GetPrivateProfileInt(section.c_str(), key.c_str(), -1, file);
        }
    }
    if (size % 16 == 0) { // now and then: a write replaces the file, which takes a while
        WritePrivateProfileString("Fuzz", "Key", "value", file);
        WritePrivateProfileString(Names(list, n).empty() ? "Fuzz" : Names(list, n)[0].c_str(),
                                  nullptr, nullptr, file);
    }
    return 0;
}
