#pragma once
// The connection family's library files as the manager and the configuration
// sheet know them: a fixed list of our own components with their version
// table. A library is loaded only by a name of the list, never by whatever
// file of a matching name lies about.
#include "platform/afx/afx_string.h"
#include "platform/base/windef.h"

#include <ctime>
#include <vector>

struct CConnectionComponent {
    CString m_strFileName;       // as the settings name it ("QDLGENRC.DLL")
    CString m_strHostPath;       // where the file is; empty for one built into the program
    CString m_strCompatibility;  // platforms a dialer may be offered on; empty for others
    CString m_strFileVersion;    // "2.12"
    CString m_strProductVersion; // "3.01"
    long m_lSize = 0;            // bytes
    long long m_tLastWrite = 0;  // seconds since 1970
};

class IConnectionComponents {
public:
    virtual ~IConnectionComponents() = default;
    // The installed components whose file name matches pattern ("QDL*.DLL";
    // case does not matter), in the list's order.
    virtual std::vector<CConnectionComponent> Find(LPCSTR pattern) const = 0;
    // Loads a listed library by its file name; null (last error set) for a name
    // that is not listed or a file that does not load.
    virtual HMODULE Load(LPCSTR fileName) = 0;
};

// The components installed beside the program: the five dialers, the
// transfer library, and the manager and settings library built into it.
class CInstalledComponents : public IConnectionComponents {
public:
    std::vector<CConnectionComponent> Find(LPCSTR pattern) const override;
    HMODULE Load(LPCSTR fileName) override;

    static IConnectionComponents& Get();
};

// Matches a file name against a pattern of '*' and '?' without regard to case.
BOOL ComponentNameMatches(LPCSTR pattern, LPCSTR name);
// The leading decimal number of a version text ("3.0.1" gives 3.0); 0 for none.
double LeadingVersionNumber(LPCSTR version);
