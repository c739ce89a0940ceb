// The Remote Access calls over the current back end.
#include "platform/ras/ras.h"

#include "platform/base/errors.h"

#include <algorithm>
#include <cstring>

namespace pl::ras {

namespace {
// A static inside a function is built on first use, so the slot is ready even for a call made
// while other statics are being set up.
std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

// The handle is the number itself, not a pointer to anything. Id 0 becomes the null handle.
HRASCONN ToHandle(unsigned id) {
    return reinterpret_cast<HRASCONN>(static_cast<uintptr_t>(id));
}
unsigned ToId(HRASCONN h) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(h));
}

// Cuts off what does not fit and adds the null: a domain of 20 characters keeps its first 15 in
// the 16 bytes of szDomain. N comes from the array type, so a plain pointer does not compile here.
template <size_t N> void Copy(char (&to)[N], const std::string& from) {
    const size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}
} // namespace

// The caller owns the earlier back end, and dropping the result destroys it, along with whatever
// CurrentBackend references still point to.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend) {
    std::unique_ptr<Backend> old = std::move(Slot());
    Slot() = std::move(backend);
    return old;
}

Backend& CurrentBackend() {
    // The system's back end is made only when first needed, so a test that sets its own beforehand
    // does not touch the bus.
    if (!Slot())
        Slot() = SystemBackend();
    return *Slot();
}

unsigned ScriptedBackend::AddForeignConnection(const std::string& entry) {
    m_connections.push_back({m_next, entry, RASCS_Connected});
    return m_next++;
}

// The record stays, marked as disconnected, until HangUp erases it. UpCount and RasEnumConnections
// no longer count it, while RasGetConnectStatus still finds it and gives that state.
void ScriptedBackend::Drop(unsigned id) {
    for (Connection& c : m_connections)
        if (c.id == id)
            c.state = RASCS_Disconnected;
}

size_t ScriptedBackend::UpCount() const {
    return static_cast<size_t>(
        std::count_if(m_connections.begin(), m_connections.end(),
                      [](const Connection& c) { return c.state == RASCS_Connected; }));
}

DWORD ScriptedBackend::Dial(const RASDIALPARAMS& params, unsigned* id) {
    // Recorded before the answer is known, so failed dials are in the lists too.
    dialled.push_back(params.szEntryName);
    dialParams.push_back(params);
    DWORD answer = 0;
    // With answers {676, 0} the first dial is busy and the second connects; from the third on, the
    // list is empty and the answer is 0.
    if (!dialAnswers.empty()) {
        answer = dialAnswers.front();
        dialAnswers.erase(dialAnswers.begin());
    }
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const Entry& e) { return e.name == params.szEntryName; });
    // A scripted error wins over an unknown name; only a dial that would have succeeded is turned
    // into 623.
    if (!known && answer == 0)
        answer = ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    // Otherwise a failed dial goes on to leave a record in RASCS_OpenPort, which is not counted as
    // up but stays until it is hung up.
    if (answer != 0 && !partialOnFailure) {
        *id = 0;
        return answer;
    }
    m_connections.push_back(
        {m_next, params.szEntryName, answer == 0 ? RASCS_Connected : RASCS_OpenPort});
    *id = m_next++;
    return answer;
}

DWORD ScriptedBackend::HangUp(unsigned id) {
    hungUp.push_back(id);
    // The attempt is recorded, but the connection stays as it was, so a caller can be tested on a
    // line that will not go down.
    if (hangUpAnswer != 0)
        return hangUpAnswer;
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
                           [&](const Connection& c) { return c.id == id; });
    if (it == m_connections.end())
        return ERROR_INVALID_HANDLE;
    m_connections.erase(it);
    return 0;
}

std::vector<Connection> ScriptedBackend::Connections() {
    return m_connections;
}

} // namespace pl::ras

using namespace pl::ras;

// Meant to be called twice: first to learn the size, then with a buffer. Three entries of 264
// bytes need 792; with less, the count and size are set and nothing is copied. A null buffer gets
// ERROR_BUFFER_TOO_SMALL even when there are no entries.
DWORD RasEnumEntries(LPCSTR, LPCSTR, LPRASENTRYNAME out, LPDWORD lpcb, LPDWORD lpcEntries) {
    // Only the first element's dwSize is checked, so the caller must set it before passing a
    // buffer.
    if (!lpcb || !lpcEntries || (out && out->dwSize != sizeof(RASENTRYNAME)))
        return ERROR_INVALID_PARAMETER;
    const std::vector<Entry> entries = CurrentBackend().Entries();
    const DWORD need = static_cast<DWORD>(entries.size() * sizeof(RASENTRYNAME));
    *lpcEntries = static_cast<DWORD>(entries.size());
    if (!out || *lpcb < need) {
        *lpcb = need;
        return ERROR_BUFFER_TOO_SMALL;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        out[i].dwSize = sizeof(RASENTRYNAME);
        Copy(out[i].szEntryName, entries[i].name);
    }
    *lpcb = need;
    return 0;
}

// The entry name passed in is the key and must match exactly, including case. If nothing matches,
// the parameters and the flag are left untouched.
DWORD RasGetEntryDialParams(LPCSTR, LPRASDIALPARAMS params, LPBOOL lpfPassword) {
    if (!params)
        return ERROR_INVALID_PARAMETER;
    for (const Entry& e : CurrentBackend().Entries())
        if (e.name == params->szEntryName) {
            Copy(params->szUserName, e.userName);
            Copy(params->szPassword, e.password);
            Copy(params->szDomain, e.domain);
            // An Entry holds no numbers, so both are cleared rather than left with what the caller
            // had there.
            params->szPhoneNumber[0] = 0;
            params->szCallbackNumber[0] = 0;
            if (lpfPassword)
                *lpfPassword = e.password.empty() ? FALSE : TRUE;
            return 0;
        }
    return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

DWORD RasDial(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMS params, DWORD, LPVOID notifier,
              HRASCONN* lphRasConn) {
    if (!params || !lphRasConn)
        return ERROR_INVALID_PARAMETER;
    // Only the synchronous form: the caller waits for the answer.
    if (notifier)
        return ERROR_INVALID_PARAMETER;
    // Starts at 0 so that the caller gets a null handle if the back end names no connection. The
    // handle is stored on failure too, since a partial connection must still be hung up.
    unsigned id = 0;
    const DWORD answer = CurrentBackend().Dial(*params, &id);
    *lphRasConn = ToHandle(id);
    return answer;
}

DWORD RasHangUp(HRASCONN h) {
    if (!h)
        return ERROR_INVALID_HANDLE;
    return CurrentBackend().HangUp(ToId(h));
}

// Lists only lines that are fully up, so a partial connection left by a failed RasDial is known
// only by the handle that call returned.
DWORD RasEnumConnections(LPRASCONN out, LPDWORD lpcb, LPDWORD lpcConnections) {
    if (!lpcb || !lpcConnections || (out && out->dwSize != sizeof(RASCONN)))
        return ERROR_INVALID_PARAMETER;
    std::vector<Connection> up;
    for (const Connection& c : CurrentBackend().Connections())
        if (c.state == RASCS_Connected)
            up.push_back(c);
    const DWORD need = static_cast<DWORD>(up.size() * sizeof(RASCONN));
    *lpcConnections = static_cast<DWORD>(up.size());
    if (!out || *lpcb < need) {
        *lpcb = need;
        // With nothing up, asking for the size succeeds at once, unlike in RasEnumEntries.
        return up.empty() ? 0 : ERROR_BUFFER_TOO_SMALL;
    }
    for (size_t i = 0; i < up.size(); ++i) {
        out[i].dwSize = sizeof(RASCONN);
        // The same number gives the same handle as RasDial did, so a listed connection can be
        // passed to RasHangUp.
        out[i].hrasconn = ToHandle(up[i].id);
        Copy(out[i].szEntryName, up[i].entry);
        Copy(out[i].szDeviceType, "modem");
        Copy(out[i].szDeviceName, up[i].entry);
    }
    *lpcb = need;
    return 0;
}

DWORD RasGetConnectStatus(HRASCONN h, LPRASCONNSTATUS status) {
    if (!status || status->dwSize != sizeof(RASCONNSTATUS))
        return ERROR_INVALID_PARAMETER;
    for (const Connection& c : CurrentBackend().Connections())
        if (ToHandle(c.id) == h) {
            status->rasconnstate = c.state;
            // A Connection carries no error code, so a failed line shows only in its state.
            status->dwError = 0;
            Copy(status->szDeviceType, "modem");
            Copy(status->szDeviceName, c.entry);
            return 0;
        }
    return ERROR_INVALID_HANDLE;
}
