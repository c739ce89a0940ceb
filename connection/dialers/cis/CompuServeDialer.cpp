// The provider dialer over dial-up networking: it dials the phone-book
// entry the provider's software installed and can start the provider's own
// browser launcher.
#include "connection/dialers/common/ConnectEntry.h"
#include "connection/dialers/common/DialerModule.h"
#include "connection/dialers/common/RasSession.h"
#include "connection/dialers/common/SettingsDialog.h"
#include "connection/settings/netvcmn.h"
#include "platform/kernel/environment.h"
#include "platform/user/combobox.h"

#include <strings.h>
#include <vector>

namespace {

// Row order matters: CDialerModule starts on row 0 and goes back to it when a name is not found,
// so the group row is current until dlrSetConnectionType picks another.
const DIALER_TYPE_ENTRY kTypes[] = {
    {sizeof(DIALER_TYPE_ENTRY), "", "", "CompuServe", 0, DIALER_KIND_GROUP, 0},
    {sizeof(DIALER_TYPE_ENTRY), "NETVHTTP.DLL", "QDLCIS.DLL", "CompuServe 3.0.1", 0,
     DIALER_KIND_CHILD, 0},
};
constexpr const char* kLauncher = "gocserve.exe";
constexpr const char* kPreferredEntry = "CS3 Connection";

// Built on the first call and then shared, so the type chosen by dlrSetConnectionType holds for
// later calls. The 2 must match the rows of kTypes, because the module keeps just the pointer and
// this count.
CDialerModule& Module() {
    static CDialerModule module(kTypes, 2);
    return module;
}
// One line object serves the whole plug-in: the handle that dlrConnect stores has to be found
// again by dlrIsConnected and dlrDisconnect.
CRasSession& Line() {
    static CRasSession line;
    return line;
}

// Reads back what SaveItems stored under the current type's name. The buffer starts zeroed, so the
// result is empty if nothing is written into it.
CString EntryName() {
    char text[RAS_MaxEntryName + 1] = {};
    dlrGetISPStrData(Module().CurrentName(), "EntryName", text, sizeof text);
    return CString(text);
}

// The launcher's path: the Windows folder and its name.
CString LauncherPath() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectory(folder, sizeof folder);
    CString path = folder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path + kLauncher;
}

class CCompuServeSettingsDlg : public CBrowserSettingsDialog {
public:
    CCompuServeSettingsDlg()
        : CBrowserSettingsDialog("CompuServe Settings", Module().Current(),
                                 "Use CompuServe's default browser", 1001, 1003) {
        // The group box is 56 units high and 6 more separate it from the buttons. The base class
        // starts the extra items at 98, so the buttons land at 98 + 62 = 160.
        SetExtraHeight(62);
    }

protected:
    void AddItems(short top) override {
        Item(BS_GROUPBOX, 6, top, 248, 56, 0xFFFF, 0x0080, "Session Information:");
        Item(SS_LEFT, 14, static_cast<short>(top + 14), 60, 9, 0xFFFF, 0x0082, "Session Name:");
        Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 80, static_cast<short>(top + 12), 166, 80,
             1002, 0x0085, "");
        Item(SS_LEFT, 14, static_cast<short>(top + 28), 60, 9, 0xFFFF, 0x0082, "User Name:");
        Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 80, static_cast<short>(top + 26), 166, 12,
             1004, 0x0081, "");
        Item(SS_LEFT, 14, static_cast<short>(top + 42), 60, 9, 0xFFFF, 0x0082, "Password:");
        Item(ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 80,
             static_cast<short>(top + 40), 166, 12, 1005, 0x0081, "");
    }
    CString Session() const {
        HWND list = ::GetDlgItem(m_hWnd, 1002);
        const LRESULT at = ::SendMessage(list, CB_GETCURSEL, 0, 0);
        // With nothing selected the list answers CB_ERR, which is -1, and the session name is then
        // empty.
        if (at < 0)
            return CString();
        char text[RAS_MaxEntryName + 1] = {};
        ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
        return CString(text);
    }
    // Overwrites both fields, so text typed for one session is lost when another is chosen.
    void ReadCredentials() {
        CString user, password;
        CRasSession::ShownCredentials(Module().CurrentName(), Session(), &user, &password);
        SetText(1004, user);
        SetText(1005, password);
    }
    // Looks for the whole name from the top of the list; when it is absent the selection stays as
    // it was.
    BOOL SelectSession(LPCSTR name) {
        HWND list = ::GetDlgItem(m_hWnd, 1002);
        const LRESULT at = ::SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(name));
        if (at < 0)
            return FALSE;
        ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        return TRUE;
    }
    void InitItems() override {
        std::vector<CString> entries;
        // The answer is not needed: a phone book that cannot be read leaves the vector empty,
        // which is handled like one without entries.
        CRasSession::ListEntries(&entries);
        HWND list = ::GetDlgItem(m_hWnd, 1002);
        for (const CString& e : entries)
            ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(e)));
        // Without an entry there is no session to save, so saving is blocked. Otherwise the stored
        // session is shown, or the first in the list if that one is gone.
        if (entries.empty())
            Enable(IDOK, FALSE);
        else if (!SelectSession(EntryName()))
            ::SendMessage(list, CB_SETCURSEL, 0, 0);
        // Selecting by message sends no CBN_SELCHANGE, so the credentials must be read here
        // explicitly; AutoConfigure does the same.
        ReadCredentials();
    }
    BOOL CommandItem(UINT id, UINT code) override {
        if (id == 1002 && code == CBN_SELCHANGE) {
            ReadCredentials();
            return TRUE;
        }
        return FALSE;
    }
    // Makes OnOK ask for an existing browser program even while the default box is ticked.
    BOOL ProgramAlwaysNeeded() const override { return TRUE; }
    BOOL AutoConfigure() override {
        CheckDlgButton(1001, BST_CHECKED);
        EnableBrowserFields();
        if (SelectSession(kPreferredEntry))
            ReadCredentials();
        const CString browser = dlrFindDefaultBrowser();
        // The box and the session chosen above stay changed in the dialog even when no browser is
        // found. Nothing is stored until the reader saves.
        if (browser.IsEmpty()) {
            Message("Autoconfigure could not find any browsers.  Please manually configure "
                    "your browser.");
            return FALSE;
        }
        SetText(IDC_DLR_PROGRAM, browser);
        SetText(1003, "");
        return TRUE;
    }
    // Runs from OnOK after the shared settings are written. The user name and password are filed
    // under provider and session together, so each session keeps its own pair, and ConnectEntry
    // reads them by the same two keys.
    void SaveItems() override {
        const CString isp = Module().CurrentName();
        const CString session = Session();
        dlrSaveISPStrData(isp, "EntryName", session);
        dlrSetPassword(isp, Text(1005), session);
        dlrSetUsername(isp, Text(1004), session);
    }
};

} // namespace

DIALER_ORDINAL_TABLE;

DIALER_EXPORT int dlrInformation(CObArray* list) {
    return Module().Information(list);
}

DIALER_EXPORT int dlrSetConnectionType(CString& name) {
    return Module().SetConnectionType(name);
}

DIALER_EXPORT int dlrIsConnected() {
    return Line().State();
}

DIALER_EXPORT int dlrConnect() {
    return ConnectEntry(Line(), Module().CurrentName(), EntryName(), TRUE);
}

DIALER_EXPORT int dlrDisconnect() {
    // Asking for the state first drops a handle whose line has gone and may adopt a line made
    // elsewhere. In that second case HangUp refuses and its NETVORA_NOT_SUPPORTED is returned.
    if (dlrIsConnected() == NETVORA_NOT_CONNECTED)
        return NETVORA_SUCCESS;
    return Line().HangUp(TRUE);
}

DIALER_EXPORT int dlrSetupWinsock() {
    return _dlrSetupWinsock(Module().CurrentName(), 0, 0);
}

DIALER_EXPORT int dlrLaunchBrowser(CString& url) {
    const CString isp = Module().CurrentName();
    // With the flag set the provider's launcher is started instead of the stored program. A bare
    // host name then gets a scheme put in front; for the reader's own browser it is passed on as
    // it is, and StartBrowserProgram refuses it.
    const BOOL launcher = dlrGetUseDefaultBrowser(isp);
    const CString program = launcher ? LauncherPath() : dlrGetBrowser(isp);
    if (program.IsEmpty())
        return NETVORA_NOT_CONFIGURED;
    CString address = url;
    address.TrimLeft();
    address.TrimRight();
    // The launcher is given whole addresses.
    if (launcher && !address.IsEmpty() && ::strncasecmp(address, "http://", 7) != 0 &&
        ::strncasecmp(address, "https://", 8) != 0)
        address = "http://" + address;
    // Only a browser of the reader's own is kept to one window.
    return Module().StartBrowserProgram(program, address, dlrGetBrowserParams(isp),
                                        launcher ? "" : static_cast<LPCSTR>(isp));
}

DIALER_EXPORT int dlrConfigure() {
    CCompuServeSettingsDlg dialog;
    dialog.SetFirstConfiguration(FALSE);
    // Cancelling leaves the stored settings untouched, because they are written in OnOK alone.
    return dialog.DoModal() == IDOK ? NETVORA_CONFIG_CHANGED : NETVORA_CONFIG_UNCHANGED;
}
