// The dialer for the provider's own 3.0 software, driven only through the
// launcher library: it signs the software on with a stored screen name,
// waits until it is online, closes it to disconnect and opens pages in its
// browser or in a browser program.
#include "connection/dialers/common/DialerModule.h"
#include "connection/dialers/common/SettingsDialog.h"
#include "connection/manager/MessagePump.h"
#include "connection/settings/netvcmn.h"
#include "platform/aol/launch32.h"
#include "platform/kernel/clock.h"
#include "platform/profile/profile.h"
#include "platform/profile/registry.h"
#include "platform/user/combobox.h"
#include "platform/user/winuser.h"

#include <cctype>
#include <cstring>

namespace {

constexpr DWORD kOwnWinsock = 1;        // runs over the provider's sockets library
constexpr DWORD kFolderInRegistry = 16; // the software's folder is in the registry
// Handed to Module().Information as its second argument when Platform() is 0.
constexpr DWORD kNotOnPlatform0 = 256;

// The order matters: a child entry belongs to the heading before it. The last column holds the
// flags: 272 is 256 + 16, so the Windows 95 entry finds its folder in the registry and has no
// sockets library of its own, while 1 is kOwnWinsock alone.
const DIALER_TYPE_ENTRY kTypes[] = {
    {sizeof(DIALER_TYPE_ENTRY), "", "", "America Online", 0, DIALER_KIND_GROUP, 1},
    {sizeof(DIALER_TYPE_ENTRY), "NETVHTTP.DLL", "QDLAOL.DLL", "America Online 3.0", 0,
     DIALER_KIND_CHILD, 1},
    {sizeof(DIALER_TYPE_ENTRY), "NETVHTTP.DLL", "QDLAOL.DLL", "America Online 3.0 for Windows 95",
     0, DIALER_KIND_CHILD, 272},
};
// With 1500 ms a period, dlrConnect waits at least 10 periods, or 15 seconds, and at most 45, or
// 67.5 seconds.
constexpr int kPeriods = 45;
constexpr int kFirstPeriods = 10;
constexpr DWORD kPeriodMs = 1500;
constexpr const char* kNoScreenNames = "[ERROR: No Screen Names]";

// Built at the first call and shared by all exports, so the type chosen through
// dlrSetConnectionType is the one that the later calls work on. The 3 must match the number of
// rows in kTypes.
CDialerModule& Module() {
    static CDialerModule module(kTypes, 3);
    return module;
}

// An unknown system counts as platform 0, so the callers have just one special case to test for.
int Platform() {
    const int os = dlrGetOS();
    return os == NETVORA_UNKNOWN_ERROR ? 0 : os;
}

// Reads a stored value of the current connection type. The buffer starts zeroed, so a key that
// yields nothing gives an empty string.
CString Setting(LPCSTR key) {
    char text[260] = {};
    dlrGetISPStrData(Module().CurrentName(), key, text, sizeof text);
    return CString(text);
}

// The software's folder when none is stored.
CString SoftwareFolder() {
    char folder[256] = {};
    // The current type's flags pick the source, so the same call can give another folder after the
    // type has changed.
    if (Module().Current().dwFlags & kFolderInRegistry) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\America Online\\AOL\\CurrentVersion", 0,
                         KEY_READ, &key) == ERROR_SUCCESS) {
            // One byte less than the buffer, so the last zero survives even if the registry value
            // comes without a terminator.
            DWORD size = sizeof folder - 1;
            DWORD type = 0;
            RegQueryValueEx(key, "AppPath", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
            RegCloseKey(key);
        }
        // Still empty if the key could not be opened or has no such value.
        return CString(folder);
    }
    GetProfileString("WAOL", "AppPath", "", folder, sizeof folder);
    return CString(folder);
}

// A folder the user saved takes precedence; the software's own entry is only the fallback.
CString Folder() {
    const CString stored = dlrGetPath2AOL(Module().CurrentName());
    return stored.IsEmpty() ? SoftwareFolder() : stored;
}

// Tries the two window classes first and the title last. The title must match exactly, including
// its two blanks. Null means platform 0 or no such window.
HWND MainWindow() {
    if (Platform() == 0)
        return nullptr;
    HWND w = FindWindow("AOL Frame25", nullptr);
    if (!w)
        w = FindWindow("AOL Frame30", nullptr);
    if (!w)
        w = FindWindow(nullptr, "America  Online");
    return w;
}

// Works on the type that is current when the dialog is constructed. InitItems fills the fields,
// CheckItems can refuse the input and SaveItems writes it back under m_strIsp.
class CAolSettingsDlg : public CBrowserSettingsDialog {
public:
    CAolSettingsDlg()
        : CBrowserSettingsDialog("AOL Settings", Module().Current(), "Use AOL's default browser",
                                 1001, 1003) {
        // Must cover the rows AddItems places: the lowest starts at 60 and is 12 high, so it ends
        // at 72.
        SetExtraHeight(76);
    }

protected:
    BOOL OwnWinsock() const { return (m_type.dwFlags & kOwnWinsock) != 0; }
    // The ids tie these items to the other methods: 1002 is the list of screen names, 1004 the
    // password, 2004 the software's folder and 1007 the sockets library with its label 2006. All
    // positions are relative to top, so the rows move together.
    void AddItems(short top) override {
        auto y = [&](int d) { return static_cast<short>(top + d); };
        Item(BS_GROUPBOX, 6, top, 248, 40, 0xFFFF, 0x0080, "User Information:");
        Item(SS_LEFT, 14, y(14), 50, 9, 0xFFFF, 0x0082, "Screen Name:");
        Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, y(12), 80, 80, 1002, 0x0085, "");
        Item(SS_LEFT, 156, y(14), 36, 9, 0xFFFF, 0x0082, "Password:");
        Item(ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 194, y(12), 54, 12, 1004,
             0x0081, "");
        Item(SS_LEFT, 6, y(46), 60, 9, 0xFFFF, 0x0082, "Path to AOL:");
        Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, y(44), 184, 12, 2004, 0x0081, "");
        Item(SS_LEFT, 6, y(62), 60, 9, 2006, 0x0082, "WinSock DLL:");
        Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, y(60), 184, 12, 1007, 0x0081, "");
    }
    CString ScreenName() const {
        HWND list = ::GetDlgItem(m_hWnd, 1002);
        const LRESULT at = ::SendMessage(list, CB_GETCURSEL, 0, 0);
        char text[256] = {};
        // With nothing selected the index is negative and the name stays empty.
        if (at >= 0)
            ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(at),
                          reinterpret_cast<LPARAM>(text));
        return CString(text);
    }
    // Passwords are stored per screen name, so this must run after each change of the selection.
    void ReadPassword() { SetText(1004, dlrGetPassword(m_strIsp, ScreenName())); }
    void InitItems() override {
        CString folder = dlrGetPath2AOL(m_strIsp);
        if (folder.IsEmpty())
            folder = SoftwareFolder();
        SetText(2004, folder);
        if (OwnWinsock())
            SetText(1007, dlrGetWinSockDLL(m_strIsp));
        Enable(1007, OwnWinsock());
        Enable(2006, OwnWinsock());
        char names[5][256] = {};
        char extra[260] = {};
        HWND list = ::GetDlgItem(m_hWnd, 1002);
        // Zero means success. There is room for five names, and slots left empty are skipped when
        // the list is filled.
        if (AOLGetScreenName(folder, names[0], names[1], names[2], names[3], names[4], extra) ==
            0) {
            for (auto& n : names)
                if (n[0])
                    ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
        } else {
            Message("An error occured while attempting to detect your AOL ScreenNames. (AOL may "
                    "not be installed or may not be configured correctly.) OR (The AOL path you "
                    "entered may be invalid. Click \"AutoConfigure\" or delete the current entry "
                    "and Save.) OR (Make sure you are using AOL 3.0 for Windows95.)");
            ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoScreenNames));
        }
        const CString stored = Setting("EntryName");
        // The start index -1 searches the whole list from its first row. If the stored name is not
        // in it, row 0 is selected, so the list always shows a choice.
        const LRESULT at = ::SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(static_cast<LPCSTR>(stored)));
        ::SendMessage(list, CB_SETCURSEL, at >= 0 ? static_cast<WPARAM>(at) : 0, 0);
        // Needed here because selecting a row by message sends no CBN_SELCHANGE, so CommandItem
        // does not run for it.
        ReadPassword();
        // The provider's browser box shows its setting, also on a first configuration.
        CheckDlgButton(1001, dlrGetUseDefaultBrowser(m_strIsp) ? BST_CHECKED : BST_UNCHECKED);
        EnableBrowserFields();
    }
    BOOL CommandItem(UINT id, UINT code) override {
        if (id == 1002 && code == CBN_SELCHANGE) {
            ReadPassword();
            return TRUE;
        }
        return FALSE;
    }
    BOOL AutoConfigure() override {
        // A path the user has typed is kept; only an empty one is filled in.
        if (Text(2004).IsEmpty())
            SetText(2004, SoftwareFolder());
        CheckDlgButton(1001, BST_CHECKED);
        EnableBrowserFields();
        if (OwnWinsock()) {
            CString name = "winsock.dll";
            // Read again after the step above, so a path just filled in is the one searched. With
            // no folder at all the search is skipped and the message appears.
            CString folder = Text(2004);
            char* found = folder.IsEmpty() ? nullptr : dlrSearchForFile(name, folder, nullptr);
            if (found) {
                SetText(1007, found);
                // The search result belongs to the caller, so it is released once the field has
                // taken its text.
                free(found);
            } else {
                Message("Autoconfigure could not find winsock.  Please manually configure your "
                        "winsock.");
            }
        }
        return TRUE;
    }
    BOOL CheckItems() override {
        // The library is needed only by a type with kOwnWinsock and only when another browser is
        // used. The Windows 95 entry, with flags 272, passes even with an empty field.
        if (OwnWinsock() && !UsesDefaultBrowser() && !dlrFileExist(Text(1007))) {
            Message("The Windows Socket library (WinSock) you selected is invalid. Please click "
                    "the \"...\" button to locate your WinSock.");
            return FALSE;
        }
        return TRUE;
    }
    void SaveItems() override {
        // Read once, so that the stored name and the key of the password agree; ReadPassword and
        // dlrConnect look the password up by that same name.
        const CString screen = ScreenName();
        if (OwnWinsock())
            dlrSetWinSockDLL(m_strIsp, Text(1007));
        dlrSaveISPStrData(m_strIsp, "EntryName", screen);
        dlrSetPassword(m_strIsp, Text(1004), screen);
        dlrSetPath2AOL(m_strIsp, Text(2004));
    }
};

} // namespace

DIALER_ORDINAL_TABLE;

DIALER_EXPORT int dlrInformation(CObArray* list) {
    return Module().Information(list, Platform() == 0 ? kNotOnPlatform0 : 0);
}

DIALER_EXPORT int dlrSetConnectionType(CString& name) {
    return Module().SetConnectionType(name);
}

// The launcher library answers 0 for yes, so every test of AOLIsOnline and AOLIsRunning here
// compares with 0.
DIALER_EXPORT int dlrIsConnected() {
    return AOLIsOnline() == 0 ? NETVORA_CONNECTED : NETVORA_NOT_CONNECTED;
}

DIALER_EXPORT int dlrConnect() {
    // Already online: nothing is launched and the window is left as it is.
    if (AOLIsOnline() == 0)
        return NETVORA_SUCCESS;
    const CString screen = Setting("EntryName");
    const CString password = dlrGetPassword(Module().CurrentName(), screen);
    const int launched = AOLLaunch(Folder(), 1, screen, password, nullptr, nullptr);
    if (launched != 0) {
        logNetvora("dlrConnect(AOL) -- AOL returned %d", launched);
        return NETVORA_UNKNOWN_ERROR;
    }
    int period = 0;
    for (; period < kPeriods; ++period) {
        // During the first 10 periods the state is not looked at. After that the wait goes on only
        // while the software is running but not yet online, so it ends early both on success and
        // when the software has quit.
        if (period >= kFirstPeriods && !(AOLIsRunning() == 0 && AOLIsOnline() != 0))
            break;
        // Timed by the clock: a period ends whether or not a message came.
        PumpMessagesFor(kPeriodMs);
    }
    // The loop ends for several reasons, running out of time among them, so the outcome is decided
    // by asking again.
    if (AOLIsRunning() != 0 || AOLIsOnline() != 0)
        return NETVORA_UNKNOWN_ERROR;
    if (Platform() == 0)
        return NETVORA_SUCCESS;
    HWND main = MainWindow();
    // Reports failure even though the software is online, because the window to minimize was not
    // found.
    if (!main)
        return NETVORA_UNKNOWN_ERROR;
    ShowWindow(main, SW_MINIMIZE);
    return NETVORA_SUCCESS;
}

DIALER_EXPORT int dlrDisconnect() {
    if (Platform() == 0)
        return NETVORA_NOT_SUPPORTED;
    HWND main = MainWindow();
    if (!main)
        return NETVORA_UNKNOWN_ERROR;
    // Closing its window is how the software itself ends the connection.
    ShowWindow(main, SW_MINIMIZE);
    // Returns once the window has handled the message. Success means that the close was delivered;
    // the online state is not asked again.
    SendMessage(main, WM_CLOSE, 0, 0);
    return NETVORA_SUCCESS;
}

DIALER_EXPORT int dlrSetupWinsock() {
    return _dlrSetupWinsock(Module().CurrentName(),
                            (Module().Current().dwFlags & kOwnWinsock) ? 1 : 0, 0);
}

DIALER_EXPORT int dlrLaunchBrowser(CString& url) {
    const CString isp = Module().CurrentName();
    // With a browser program chosen, the module takes over with the address as given; the steps
    // below apply to the provider's own browser only.
    if (!dlrGetUseDefaultBrowser(isp))
        return Module().LaunchBrowser(url, isp, isp);
    CString address = url;
    address.TrimLeft();
    address.TrimRight();
    if (address.Find("//") < 0)
        address = "http://" + address;
    if (!CDialerModule::IsBrowsableUrl(address))
        return NETVORA_UNKNOWN_ERROR;
    // Connects first if need be, which can hold the caller for over a minute. The address is
    // checked before this, so a bad one never starts a connection.
    if (AOLIsOnline() != 0 && dlrConnect() != NETVORA_SUCCESS)
        return NETVORA_UNKNOWN_ERROR;
    const CString screen = Setting("EntryName");
    const CString password = dlrGetPassword(isp, screen);
    const int at = address.Find("//") + 2;
    const char host = at < address.GetLength()
                          ? static_cast<char>(std::toupper(static_cast<unsigned char>(address[at])))
                          : 0;
    const bool first = host == 'N' || host == 'P' || host == 'S' || host == 'U';
    // Exactly one of the last two arguments carries the address and the other is null; the letter
    // found above decides which.
    const int answer =
        AOLLaunch(Folder(), 0, screen, password, first ? static_cast<LPCSTR>(address) : nullptr,
                  first ? nullptr : static_cast<LPCSTR>(address));
    return answer == 0 ? NETVORA_SUCCESS : NETVORA_UNKNOWN_ERROR;
}

DIALER_EXPORT int dlrConfigure() {
    CAolSettingsDlg dialog;
    // Only OK counts as a change; closing the dialog in another way reports the configuration as
    // unchanged.
    return dialog.DoModal() == IDOK ? NETVORA_CONFIG_CHANGED : NETVORA_CONFIG_UNCHANGED;
}
