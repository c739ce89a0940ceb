/*
 * Wraps the system's dial-up calls around one held connection handle and a flag telling whether
 * this object dialled it. Dial sets both, State checks them or adopts a line found among the
 * active connections, and HangUp ends only a line marked as ours. The static functions hold no
 * state and read entry names and credentials for the dialogs and dialers. Dial forgets the old
 * handle without hanging up, so State should be asked first, as ConnectEntry does.
 */
#include "connection/dialers/common/RasSession.h"

#include "connection/manager/NetvoraStatus.h"
#include "connection/settings/netvcmn.h"
#include "platform/kernel/clock.h"

#include <cstring>
#include <new>

BOOL CRasSession::ListEntries(std::vector<CString>* names, BOOL* outOfMemory) {
    names->clear();
    if (outOfMemory)
        *outOfMemory = FALSE;
    // Room for one first; then as much as the system asks for.
    std::vector<RASENTRYNAME> buffer(1);
    // The system reads the structure size from the first element, so it must be set before the
    // call and again after the buffer is replaced.
    buffer[0].dwSize = sizeof(RASENTRYNAME);
    DWORD bytes = sizeof(RASENTRYNAME);
    DWORD count = 0;
    DWORD answer = RasEnumEntries(nullptr, nullptr, buffer.data(), &bytes, &count);
    if (answer == ERROR_BUFFER_TOO_SMALL) {
        try {
            // One slot more than asked for: a request for the bytes of three entries gives 3 + 1 =
            // 4, which leaves room for an entry added in between.
            buffer.assign(bytes / sizeof(RASENTRYNAME) + 1, RASENTRYNAME{});
        } catch (const std::bad_alloc&) {
            // Reported apart from the plain FALSE, so a caller can tell lack of memory from a
            // phone book that cannot be read.
            if (outOfMemory)
                *outOfMemory = TRUE;
            return FALSE;
        }
        buffer[0].dwSize = sizeof(RASENTRYNAME);
        bytes = static_cast<DWORD>(buffer.size() * sizeof(RASENTRYNAME));
        answer = RasEnumEntries(nullptr, nullptr, buffer.data(), &bytes, &count);
    }
    if (answer != 0)
        return FALSE;
    for (DWORD i = 0; i < count && i < buffer.size(); ++i)
        names->push_back(buffer[i].szEntryName);
    return TRUE;
}

void CRasSession::SavedCredentials(LPCSTR entry, CString* user, CString* password) {
    RASDIALPARAMS params{};
    params.dwSize = sizeof params;
    // The structure is zeroed and at most RAS_MaxEntryName characters are copied, so the name
    // stays terminated even when it is cut.
    std::strncpy(params.szEntryName, entry ? entry : "", RAS_MaxEntryName);
    BOOL hasPassword = FALSE;
    // On failure both outputs are emptied, so no earlier content passes for saved credentials.
    if (RasGetEntryDialParams(nullptr, &params, &hasPassword) != 0) {
        user->Empty();
        password->Empty();
        return;
    }
    *user = params.szUserName;
    *password = hasPassword ? CString(params.szPassword) : CString();
    // The secret leaves the stack once copied.
    std::memset(params.szPassword, 0, sizeof params.szPassword);
}

void CRasSession::ShownCredentials(LPCSTR isp, LPCSTR entry, CString* user, CString* password) {
    *user = dlrGetUsername(isp, entry);
    *password = dlrGetPassword(isp, entry);
    if (!user->IsEmpty() && !password->IsEmpty())
        return;
    CString savedUser, savedPassword;
    SavedCredentials(entry, &savedUser, &savedPassword);
    // The two are filled separately: a user name from the settings stays even when the password
    // has to come from the phone book.
    if (user->IsEmpty())
        *user = savedUser;
    if (password->IsEmpty())
        *password = savedPassword;
}

BOOL CRasSession::Dial(LPCSTR entry, LPCSTR user, LPCSTR password) {
    RASDIALPARAMS params{};
    params.dwSize = sizeof params;
    std::strncpy(params.szEntryName, entry ? entry : "", RAS_MaxEntryName);
    BOOL hasPassword = FALSE;
    // Loads the entry's saved values for the fields not set here. The user name and password are
    // overwritten below, so hasPassword is not looked at.
    RasGetEntryDialParams(nullptr, &params, &hasPassword);
    // The phone book's own number is dialled.
    params.szPhoneNumber[0] = 0;
    std::strncpy(params.szUserName, user ? user : "", UNLEN);
    std::strncpy(params.szPassword, password ? password : "", PWLEN);
    m_hConn = nullptr;
    m_bOurs = FALSE;
    HRASCONN conn = nullptr;
    // Without a notification callback RasDial returns only when the attempt has succeeded or
    // failed.
    const DWORD answer = RasDial(nullptr, nullptr, &params, 0, nullptr, &conn);
    std::memset(params.szPassword, 0, sizeof params.szPassword);
    if (answer != 0) {
        logNetvora("dlrConnect -- dialling failed (%u)\n", static_cast<unsigned>(answer));
        // A failed dial can still leave a connection handle, and the port stays in use until it is
        // hung up.
        if (conn && RasHangUp(conn) != 0)
            logNetvora("dlrConnect -- the partial line did not hang up\n");
        return FALSE;
    }
    m_hConn = conn;
    m_bOurs = TRUE;
    return TRUE;
}

int CRasSession::State() {
    // A held line that has dropped is reported as not connected at once. Other connections are
    // looked at only on the next call, when no handle is held.
    if (m_hConn) {
        RASCONNSTATUS status{};
        status.dwSize = sizeof status;
        if (RasGetConnectStatus(m_hConn, &status) == 0 && status.rasconnstate == RASCS_Connected)
            return m_bOurs ? NETVORA_CONNECTED : NETVORA_ISP_CONNECTED;
        // Gone or down: nothing is held any more.
        m_hConn = nullptr;
        m_bOurs = FALSE;
        return NETVORA_NOT_CONNECTED;
    }
    std::vector<RASCONN> buffer(1);
    buffer[0].dwSize = sizeof(RASCONN);
    DWORD bytes = sizeof(RASCONN);
    DWORD count = 0;
    DWORD answer = RasEnumConnections(buffer.data(), &bytes, &count);
    if (answer == ERROR_BUFFER_TOO_SMALL) {
        buffer.assign(bytes / sizeof(RASCONN) + 1, RASCONN{});
        buffer[0].dwSize = sizeof(RASCONN);
        bytes = static_cast<DWORD>(buffer.size() * sizeof(RASCONN));
        answer = RasEnumConnections(buffer.data(), &bytes, &count);
    }
    if (answer != 0)
        return NETVORA_NOT_CONNECTED;
    // The first connected line wins; entries still dialling or with an unreadable status are
    // passed over.
    for (DWORD i = 0; i < count && i < buffer.size(); ++i) {
        RASCONNSTATUS status{};
        status.dwSize = sizeof status;
        if (RasGetConnectStatus(buffer[i].hrasconn, &status) == 0 &&
            status.rasconnstate == RASCS_Connected) {
            // Watched from now on, but not ours to end.
            m_hConn = buffer[i].hrasconn;
            m_bOurs = FALSE;
            return NETVORA_ISP_CONNECTED;
        }
    }
    return NETVORA_NOT_CONNECTED;
}

int CRasSession::HangUp(BOOL waitUntilGone) {
    if (!m_hConn)
        return NETVORA_SUCCESS;
    if (!m_bOurs) {
        logNetvora("dlrDisconnect -- the line was made by another program; it stays up\n");
        return NETVORA_NOT_SUPPORTED;
    }
    const DWORD answer = RasHangUp(m_hConn);
    // The handle and flag are kept on failure, so the caller can try again.
    if (answer != 0) {
        logNetvora("dlrDisconnect -- hanging up failed (%u)\n", static_cast<unsigned>(answer));
        return NETVORA_UNKNOWN_ERROR;
    }
    if (waitUntilGone) {
        // Until the system has let the port go, for at most a few seconds.
        const DWORD start = GetTickCount();
        RASCONNSTATUS status{};
        status.dwSize = sizeof status;
        // RasHangUp returns before the line is fully down, so the handle is polled until it is
        // invalid. The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to
        // 0x10 is 32 ms. Running out of time still counts as success.
        while (RasGetConnectStatus(m_hConn, &status) != ERROR_INVALID_HANDLE &&
               GetTickCount() - start < 5000)
            Sleep(10);
    }
    m_hConn = nullptr;
    m_bOurs = FALSE;
    return NETVORA_SUCCESS;
}
