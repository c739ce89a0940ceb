/*
 * Turns status codes into the texts shown to the user and fills the failure side of a CStatus.
 * Each failure setter puts the kind of failure in the major code, the exact cause in the minor
 * code, and the object concerned and the detail in the two text fields. GetErrorDescription later
 * chooses which of the two codes to explain and looks its text up through GetErrorDescrip. The raw
 * status code is left alone by all of these.
 */
#include "connection/manager/NetvoraStatus.h"

#include <cstdio>

namespace {

// One row of the text table. The table is searched by code from the top, so gaps between the
// numbers do no harm.
struct CodeText {
    long code;
    const char* text;
};

// The texts of the library's string table, as the program has always shown them.
constexpr CodeText kTexts[] = {
    {16385, "Netvora has not been configured."},
    {16386, "Netvora has not been initialized."},
    {16387, "A file error has occurred."},
    {16388, "A remote error has occurred."},
    {16389, "A memory error has occurred."},
    {16390, "A server error has occurred."},
    {16391, "An unknown error has occurred."},
    {16401, "The operation was completed successfully."},
    {16402, "The configuration has been changed."},
    {16403, "The configuration was unchanged."},
    {16404, "A DLL was not defined."},
    {16405, "A DLL could not be loaded."},
    {16406, "Could not load  RequestUrl's entry point from a DLL."},
    {16407, "Could not load dlrConnect()'s entry point from a DLL."},
    {16408, "Could not load dlrDisconnect()'s entry point from a DLL."},
    {16409, "Could not load dlrIsConnected()'s entry point from a DLL."},
    {16410, "Could not load ispInitialize()'s entry point from a DLL."},
    {16411, "The support DLL could not intialize."},
    {16412, "Could not load dlrLaunchBrowser()'s entry point from a DLL."},
    {16413, "Could not load dlrSetupWinsock()'s entry point from a DLL."},
    {16414, "Could not load ispIsHostAvailable()'s entry point from a DLL."},
    {16415, "Could not load ispCancel()'s entry point from a DLL."},
    {16416, "Could not load dlrSetConnectionTypel() entry point from a DLL."},
    {16421, "A manual connection from the user is required."},
    {16422, "The user's ISP is connected."},
    {16423, "The user's ISP is not connected."},
    {16424, "The connection is established."},
    {16425, "The connection is not established."},
    {16426, "The connection is always established."},
    {16427, "The operation is not supported."},
    {16428, "A destination file error has occurred."},
    {16429, "The specified file was not found."},
    {16430, "The specified path was not found."},
    {16431, "The specified executable was invalid."},
    {16454, "An internet URL parse error has occurred."},
    {16455, "An internet unsupported service has occurred."},
    {16456, "An internet unknown service has occurred."},
    {16464, "The URL transfer is pending."},
    {16465, "The URL transfer is requesting attachment."},
    {16466, "The URL transfer attachment has been received."},
    {16467, "The URL transfer has begun."},
    {16468, "The URL transfer is in process."},
    {16469, "The URL transfer has ended."},
    {16470, "The URL transfer has been cancelled."},
    {16483, "An unknown error has occurred."},
    {16484, "The request was completed successfully."},
    {16485, "Winsock has failed to load."},
    {16487, "The specified file was not found."},
    {16488, "A timeout has occurred on this connection."},
    {16490, "The connection to host has been lost."},
    {16491, "The host has broken connection without a valid HTTP response header."},
    {16492, "The remote operation was successful."},
    {16493, "General failure occurred with remote connection."},
    {16494, "No route to host."},
    {16495, "Remote connection was reset."},
    {16496, "Transfer aborted by local system."},
    {16497, "Not enough resources for remote connection."},
    {16498, "Remote connection was closed."},
    {16499, "Remote connection has no access."},
    {16500, "Remote connection to host was not found."},
    {16501, "Hostname is required"},
};

// The bounds tell a code of the family from a foreign number, such as a system error. A code added
// beyond the last one needs kLastCode raised too, or its text is never looked up.
constexpr long kFirstCode = 16384;
constexpr long kLastCode = 16501;

// The number is kept in the text so that a foreign code can still be identified.
CString Unknown(long code) {
    CString s;
    s.Format("Unknown error %ld occurred.", code);
    return s;
}

} // namespace

// 16405 gives "A DLL could not be loaded.", 16417 lies in the range but has no row and gives an
// empty text, and 5 gives "Unknown error 5 occurred."
CString GetErrorDescrip(int code) {
    if (code < kFirstCode || code > kLastCode)
        return Unknown(code);
    for (const CodeText& t : kTexts)
        if (t.code == code)
            return CString(t.text);
    return CString();
}

// The file's name goes in the major text. The minor text is emptied so that the detail of an
// earlier failure does not remain beside the new code.
void CStatus::SetFileError(LPCSTR file, long error) {
    m_majorCode = NETVORA_FILE_ERROR;
    Put(m_majorDesc, file);
    m_minorCode = error;
    m_minorDesc[0] = 0;
}

// The minor text always ends up filled: a lost connection has a fixed wording that overrides
// detail, and a null or empty detail gets a general one.
void CStatus::SetRemoteError(long code, LPCSTR detail, LPCSTR object) {
    m_majorCode = NETVORA_REMOTE_ERROR;
    Put(m_majorDesc, object);
    m_minorCode = code;
    if (code == NETVORA_REMOTE_LOST)
        Put(m_minorDesc, "Lost connection with remote server");
    else if (!detail || !*detail)
        Put(m_minorDesc, "Unknown error with remote server");
    else
        Put(m_minorDesc, detail);
}

// Here the minor text matters, since GetErrorDescription shows it together with the code. A null
// detail is stored as an empty text.
void CStatus::SetServerError(long code, LPCSTR detail, LPCSTR object) {
    m_majorCode = NETVORA_SERVER_ERROR;
    Put(m_majorDesc, object);
    m_minorCode = code;
    Put(m_minorDesc, detail);
}

// Stores detail as it comes, without the substitute wording that SetRemoteError uses.
void CStatus::SetUnknownError(long code, LPCSTR detail, LPCSTR object) {
    m_majorCode = NETVORA_UNKNOWN_ERROR;
    Put(m_majorDesc, object);
    m_minorCode = code;
    Put(m_minorDesc, detail);
}

// A server error shows its own number and text: code 404 with "Not Found" gives "Server Error:
// (404) Not Found" and a line end. The other four failure kinds are explained by their minor code,
// and anything else, such as a transfer state, by its major code.
CString CStatus::GetErrorDescription() const {
    switch (m_majorCode) {
    case NETVORA_SERVER_ERROR: {
        CString s;
        s.Format("Server Error: (%d) %s\n", static_cast<int>(m_minorCode), m_minorDesc);
        return s;
    }
    case NETVORA_FILE_ERROR:
    case NETVORA_REMOTE_ERROR:
    case NETVORA_MEMORY_ERROR:
    case NETVORA_UNKNOWN_ERROR:
        // The stored detail is not used here. A remote error with 16490 gives that code's table
        // text, while a file error with 2 gives "Unknown error 2 occurred."
        return m_minorCode >= kFirstCode && m_minorCode <= kLastCode
                   ? GetErrorDescrip(static_cast<int>(m_minorCode))
                   : Unknown(m_minorCode);
    default:
        // A fresh record, whose major code is 0, therefore reads "Unknown error 0 occurred."
        return m_majorCode >= kFirstCode && m_majorCode <= kLastCode
                   ? GetErrorDescrip(static_cast<int>(m_majorCode))
                   : Unknown(m_majorCode);
    }
}
