// The dial-up networking dialer: the phone book's entries are its connection
// types; it dials the chosen entry with the stored or typed credentials,
// watches the line, hangs up the line it made and starts the browser.
#include "connection/dialers/common/ConnectEntry.h"
#include "connection/dialers/common/DialerModule.h"
#include "connection/dialers/common/RasSession.h"
#include "connection/dialers/common/SettingsDialog.h"
#include "connection/settings/netvcmn.h"

#include <vector>

namespace {

#define DUN_NAME "Dial-Up Networking"

const DIALER_TYPE_ENTRY kTypes[] = {
    {sizeof(DIALER_TYPE_ENTRY), "NETVHTTP.DLL", "QDLW95.DLL", DUN_NAME, 0, DIALER_KIND_HEADING, 0},
};

CDialerModule& Module() {
    static CDialerModule module(kTypes, 1);
    return module;
}
// One session object serves the whole plug-in, built on first use. The line that dlrConnect makes
// is therefore the same one that dlrIsConnected watches and dlrDisconnect hangs up.
CRasSession& Line() {
    static CRasSession line;
    return line;
}
// Holds the name last given to dlrSetConnectionType and is empty before that call. It is separate
// from EntryName(), which reads the saved setting.
CString& CurrentName() {
    static CString name;
    return name;
}

// The entry to dial, kept under the fixed name.
CString EntryName() {
    // One more than the longest entry name, for the terminator. The zero fill leaves an empty
    // string if nothing is written.
    char text[RAS_MaxEntryName + 1] = {};
    dlrGetISPStrData(DUN_NAME, "EntryName", text, sizeof text);
    return CString(text);
}

class CDialupSettingsDlg : public CBrowserSettingsDialog {
public:
    CDialupSettingsDlg()
        : CBrowserSettingsDialog("Dial-Up Networking Settings", Module().Current(),
                                 "Use default browser", 1011, 1004) {
        // The module's current type is the fixed heading, so the browser settings would otherwise
        // be kept once for all entries instead of under the chosen entry's name.
        SetSettingsName(CurrentName());
        // The group box below is 56 units high, which leaves 6 units under it.
        SetExtraHeight(62);
    }

protected:
    // The three rows sit 14 units apart, at top + 12, + 26 and + 40, so the last ends at + 52,
    // inside the 56 unit box. The session name is a static text and cannot be edited. Fields 1002
    // and 1003 are read back by SaveItems.
    void AddItems(short top) override {
        Item(BS_GROUPBOX, 6, top, 248, 56, 0xFFFF, 0x0080, "Session Information:");
        Item(SS_LEFT, 14, static_cast<short>(top + 14), 60, 9, 0xFFFF, 0x0082, "Session Name:");
        Item(SS_LEFT | WS_BORDER, 80, static_cast<short>(top + 12), 166, 12, 1001, 0x0082, "");
        Item(SS_LEFT, 14, static_cast<short>(top + 28), 60, 9, 0xFFFF, 0x0082, "User Name:");
        Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 80, static_cast<short>(top + 26), 166, 12,
             1002, 0x0081, "");
        Item(SS_LEFT, 14, static_cast<short>(top + 42), 60, 9, 0xFFFF, 0x0082, "Password:");
        Item(ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 80,
             static_cast<short>(top + 40), 166, 12, 1003, 0x0081, "");
    }
    void InitItems() override {
        std::vector<CString> entries;
        CRasSession::ListEntries(&entries);
        const CString name = CurrentName();
        if (entries.empty())
            Enable(IDOK, FALSE);
        // The name is shown only if the phone book still holds that entry. Otherwise the field
        // stays blank.
        for (const CString& e : entries)
            if (e == name)
                SetText(1001, e);
        CString user, password;
        CRasSession::ShownCredentials(name, name, &user, &password);
        SetText(1002, user);
        SetText(1003, password);
    }
    void SaveItems() override {
        const CString name = CurrentName();
        // Stored under the fixed heading name, because EntryName() looks there without knowing
        // which entry was chosen. The credentials below are keyed by the entry itself.
        dlrSaveISPStrData(DUN_NAME, "EntryName", name);
        dlrSetPassword(name, Text(1003), name);
        dlrSetUsername(name, Text(1002), name);
    }
};

} // namespace

DIALER_ORDINAL_TABLE;

// The caller sizes the list, and it is never grown: with two slots and the entries Office and
// Home, it gets the heading and Office. The objects are left in the list for the caller to delete.
DIALER_EXPORT int dlrInformation(CObArray* list) {
    if (!list)
        return NETVORA_SUCCESS;
    if (list->GetSize() < 1)
        return NETVORA_SUCCESS;
    // Set before the phone book is read, so slot 0 holds the heading even when the listing fails.
    auto* first = new CDialerInfo(kTypes[0]);
    list->SetAt(0, first);
    std::vector<CString> entries;
    BOOL outOfMemory = FALSE;
    if (!CRasSession::ListEntries(&entries, &outOfMemory))
        return outOfMemory ? NETVORA_MEMORY_ERROR : NETVORA_UNKNOWN_ERROR;
    INT_PTR slot = 1;
    for (const CString& e : entries) {
        if (slot >= list->GetSize())
            break;
        auto* info = new CDialerInfo;
        info->m_strSupportDll = "NETVHTTP.DLL";
        info->m_strDialerDll = "QDLW95.DLL";
        info->m_strName = e;
        info->m_nKind = DIALER_KIND_CHILD;
        list->SetAt(slot++, info);
    }
    // With entries the name is a heading over them; without, shown but not chosen.
    if (!entries.empty())
        first->m_nKind = DIALER_KIND_GROUP;
    return NETVORA_SUCCESS;
}

DIALER_EXPORT int dlrSetConnectionType(CString& name) {
    // The type table has only the heading, so the module is given that name and the entry's name
    // is kept beside it. The name is not checked against the phone book.
    Module().SetConnectionType(DUN_NAME);
    CurrentName() = name;
    return NETVORA_SUCCESS;
}

DIALER_EXPORT int dlrIsConnected() {
    return Line().State();
}

DIALER_EXPORT int dlrConnect() {
    // The saved entry is dialled, not the current name. Choosing another type changes nothing here
    // until its name is saved as EntryName.
    const CString entry = EntryName();
    return ConnectEntry(Line(), entry, entry, FALSE);
}

DIALER_EXPORT int dlrDisconnect() {
    // Having no line counts as success. In any other state, including a line made elsewhere, the
    // session decides and its answer is passed on.
    if (dlrIsConnected() == NETVORA_NOT_CONNECTED)
        return NETVORA_SUCCESS;
    return Line().HangUp();
}

DIALER_EXPORT int dlrSetupWinsock() {
    return _dlrSetupWinsock(EntryName(), 0, 0);
}

DIALER_EXPORT int dlrLaunchBrowser(CString& url) {
    return Module().LaunchBrowser(url, EntryName(), CurrentName());
}

DIALER_EXPORT int dlrConfigure() {
    CDialupSettingsDlg dialog;
    // An entry with no dialer library stored under its name counts as not configured yet.
    dialog.SetFirstConfiguration(dlrGetDialerDll(CurrentName()).IsEmpty());
    return dialog.DoModal() == IDOK ? NETVORA_CONFIG_CHANGED : NETVORA_CONFIG_UNCHANGED;
}
