/*
 * Tells which of a fixed table of component files are installed, and loads one on request. Find
 * filters the table by a wildcard pattern, looks for the files beside the program and reads their
 * size and time, while versions and compatibility come from the table, not from the files. Load
 * goes through Find, so it opens only files the table names.
 */
#include "connection/manager/ConnectionComponents.h"

#include "platform/dll/dll.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/path.h"
#include "platform/kernel/process.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

struct Known {
    const char* file;
    const char* compatibility;
    const char* fileVersion;
    bool builtIn; // part of the program itself
};

// The family's files and the versions they carry; every one is product 3.01.
const Known kComponents[] = {
    {"QDLW95.DLL", "32", "2.12", false},   {"QDLGENRC.DLL", "16", "2.12", false},
    {"QDLCIS.DLL", "3295", "2.12", false}, {"QDLAOL40.DLL", "16", "2.12", false},
    {"QDLAOL.DLL", "1695", "2.12", false}, {"NETVHTTP.DLL", "", "2.15", false},
    {"NETVORA.DLL", "", "2.12", true},     {"NETVCMN.DLL", "", "2.12", true},
};
constexpr const char* kProductVersion = "3.01";

} // namespace

// Ignores case; * stands for any run of characters, also an empty one, and ? for exactly one. At a
// * each remaining tail of the name is tried: for "QDL*.DLL" and "QDLW95.DLL", the tails from W, 9
// and 5 fail and ".DLL" matches. Null on either side gives FALSE.
BOOL ComponentNameMatches(LPCSTR pattern, LPCSTR name) {
    if (!pattern || !name)
        return FALSE;
    if (!*pattern)
        return !*name;
    if (*pattern == '*') {
        for (const char* n = name;; ++n) {
            if (ComponentNameMatches(pattern + 1, n))
                return TRUE;
            if (!*n)
                return FALSE;
        }
    }
    if (!*name)
        return FALSE;
    if (*pattern != '?' && std::toupper(static_cast<unsigned char>(*pattern)) !=
                               std::toupper(static_cast<unsigned char>(*name)))
        return FALSE;
    return ComponentNameMatches(pattern + 1, name + 1);
}

// Reads "2.12b" as 2.12 and "3.0.1" as 3.0, and gives 0 for null or a text that does not start
// with a digit. At most 31 characters are taken, which leaves the closing zero.
double LeadingVersionNumber(LPCSTR version) {
    if (!version || !std::isdigit(static_cast<unsigned char>(*version)))
        return 0;
    // Digits, then at most one point and its digits.
    char text[32] = {};
    size_t n = 0;
    bool point = false;
    for (const char* p = version; *p && n + 1 < sizeof text; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p)))
            text[n++] = *p;
        else if (*p == '.' && !point) {
            point = true;
            text[n++] = '.';
        } else
            break;
    }
    return std::strtod(text, nullptr);
}

std::vector<CConnectionComponent> CInstalledComponents::Find(LPCSTR pattern) const {
    std::vector<CConnectionComponent> found;
    for (const Known& k : kComponents) {
        if (!ComponentNameMatches(pattern, k.file))
            continue;
        CConnectionComponent c;
        c.m_strFileName = k.file;
        if (!k.builtIn) {
            // The program's own files are installed beside it, named in lower case.
            CString lower = k.file;
            lower.MakeLower();
            // Lower case is tried first, then the table's spelling; a file found under neither is
            // left out.
            auto host = pl::FindBesideProgram(static_cast<LPCSTR>(lower));
            if (!host)
                host = pl::FindBesideProgram(k.file);
            if (!host)
                continue;
            c.m_strHostPath = host->c_str();
        } else {
            // Built into the program: its own file stands for it.
            char self[MAX_PATH] = {};
            GetModuleFileName(nullptr, self, sizeof self);
            // The empty path keeps Load from opening a built-in component.
            c.m_strHostPath = "";
            if (auto exe = pl::ToHostPath(self))
                if (auto info = pl::InstalledFileInfo(*exe)) {
                    c.m_lSize = static_cast<long>(info->size);
                    c.m_tLastWrite = info->lastWrite;
                }
        }
        if (!c.m_strHostPath.IsEmpty())
            if (auto info = pl::InstalledFileInfo(static_cast<LPCSTR>(c.m_strHostPath))) {
                c.m_lSize = static_cast<long>(info->size);
                c.m_tLastWrite = info->lastWrite;
            }
        c.m_strCompatibility = k.compatibility;
        c.m_strFileVersion = k.fileVersion;
        c.m_strProductVersion = kProductVersion;
        found.push_back(c);
    }
    return found;
}

HMODULE CInstalledComponents::Load(LPCSTR fileName) {
    // The table's names hold no wildcards, so this match is a comparison that ignores case. A null
    // name matches nothing and ends in the error below.
    for (const CConnectionComponent& c : Find("*"))
        if (ComponentNameMatches(c.m_strFileName, fileName) && !c.m_strHostPath.IsEmpty())
            return pl::dll::LoadLibraryFromHostPath(static_cast<LPCSTR>(c.m_strHostPath));
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

IConnectionComponents& CInstalledComponents::Get() {
    // Built on the first call and shared by all callers.
    static CInstalledComponents installed;
    return installed;
}
