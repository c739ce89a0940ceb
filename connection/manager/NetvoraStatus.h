/*
 * Defines the numbers that the manager, dialers and transfer library answer with, and the record
 * that carries them along with a transfer. A CStatus moves through the transfer states by its
 * small setters, or into a failure by the Set...Error methods, and each of these replaces the
 * codes and texts of the previous state. Readers take the major code first, as it decides what the
 * minor one means.
 */
#pragma once
// The one status code space of the connection family, and the status record
// a URL transfer keeps its progress and its failure in. The accessors are
// inline: every library of the family compiles the same ones.
#include "platform/afx/afx_string.h"

#include <cstring>

typedef long NetvoraStatusCode;

// The values pass between separately built libraries and are the keys of the text table, so an
// existing number must not change. A new code needs a row in that table to have a text.
enum : long {
    NETVORA_NOT_CONFIGURED = 16385,
    NETVORA_NOT_INITIALIZED = 16386,
    NETVORA_FILE_ERROR = 16387,
    NETVORA_REMOTE_ERROR = 16388,
    NETVORA_MEMORY_ERROR = 16389,
    NETVORA_SERVER_ERROR = 16390,
    NETVORA_UNKNOWN_ERROR = 16391,
    NETVORA_SUCCESS = 16401,
    NETVORA_CONFIG_CHANGED = 16402,
    NETVORA_CONFIG_UNCHANGED = 16403,
    NETVORA_DLL_NOT_DEFINED = 16404,
    NETVORA_DLL_NOT_LOADED = 16405,
    NETVORA_NO_REQUESTURL = 16406,
    NETVORA_NO_DLRCONNECT = 16407,
    NETVORA_NO_DLRDISCONNECT = 16408,
    NETVORA_NO_DLRISCONNECTED = 16409,
    NETVORA_NO_ISPINITIALIZE = 16410,
    NETVORA_SUPPORT_INIT_FAILED = 16411,
    NETVORA_NO_DLRLAUNCHBROWSER = 16412,
    NETVORA_NO_DLRSETUPWINSOCK = 16413,
    NETVORA_NO_ISPISHOSTAVAILABLE = 16414,
    NETVORA_NO_ISPCANCEL = 16415,
    NETVORA_NO_DLRSETCONNECTIONTYPE = 16416,
    // The dialer leaves connecting to the user. CNetvora::IsConnected then tests a host and
    // answers one of the two codes that follow.
    NETVORA_MANUAL_CONNECTION = 16421,
    NETVORA_ISP_CONNECTED = 16422,
    NETVORA_ISP_NOT_CONNECTED = 16423,
    NETVORA_CONNECTED = 16424,
    NETVORA_NOT_CONNECTED = 16425,
    NETVORA_ALWAYS_CONNECTED = 16426,
    NETVORA_NOT_SUPPORTED = 16427,
    NETVORA_DESTINATION_ERROR = 16428,
    // From here to NETVORA_XFER_CANCEL the codes are states of a transfer, kept as the major code
    // of its status.
    NETVORA_XFER_PENDING = 16464,
    NETVORA_XFER_REQUEST_ATTACH = 16465,
    NETVORA_XFER_ATTACH_RECEIVED = 16466,
    NETVORA_XFER_BEGIN = 16467,
    NETVORA_XFER_PROGRESS = 16468,
    NETVORA_XFER_END = 16469,
    NETVORA_XFER_CANCEL = 16470,
    NETVORA_WINSOCK_FAILED = 16485,
    NETVORA_TIMEOUT = 16488,
    NETVORA_REMOTE_LOST = 16490,
    NETVORA_REMOTE_NO_HEADER = 16491,
    NETVORA_REMOTE_IN_PROGRESS = 16492,
    NETVORA_REMOTE_GENERAL = 16493,
    NETVORA_REMOTE_NO_ROUTE = 16494,
    NETVORA_REMOTE_RESET = 16495,
    NETVORA_REMOTE_ABORTED = 16496,
    NETVORA_REMOTE_NO_RESOURCES = 16497,
    NETVORA_REMOTE_CLOSED = 16498,
    NETVORA_REMOTE_NO_ACCESS = 16499,
    NETVORA_REMOTE_HOST_NOT_FOUND = 16500,
    NETVORA_HOSTNAME_REQUIRED = 16501,
};

// The text of a code of the range, empty for a number of the range without
// one; "Unknown error %ld occurred." for a number outside it.
CString GetErrorDescrip(int code);

// Holds only numbers and fixed character arrays, so its state owns no memory that one library
// would have to free for another. Libraries that share a record must agree on the order and sizes
// of its fields.
class CStatus {
public:
    CStatus() = default;

    long GetMajorCode() const { return m_majorCode; }
    long GetMinorCode() const { return m_minorCode; }
    long GetRawStatusCode() const { return m_rawStatusCode; }
    CString GetMajorDesc() const { return CString(m_majorDesc); }
    CString GetMinorDesc() const { return CString(m_minorDesc); }
    // Changes the one code and leaves the other code and both texts as they were, unlike the state
    // setters below.
    void SetMajorCode(long code) { m_majorCode = code; }
    void SetMinorCode(long code) { m_minorCode = code; }
    // Kept apart from the other two codes: no state or failure setter changes it.
    void SetRawStatusCode(long code) { m_rawStatusCode = code; }

    void SetPending() { SetState(NETVORA_XFER_PENDING, 0); }
    void SetRequestAttach() { SetState(NETVORA_XFER_REQUEST_ATTACH, 0); }
    void SetAttachReceived() { SetState(NETVORA_XFER_ATTACH_RECEIVED, 0); }
    // The minor code carries the HTTP status here, for instance 200, and not a code of the enum.
    void SetXferBegin(long httpStatus) { SetState(NETVORA_XFER_BEGIN, httpStatus); }
    // The minor code is a byte count in this state, and each call replaces the previous count.
    void SetXferProgress(long bytes) { SetState(NETVORA_XFER_PROGRESS, bytes); }
    void SetXferEnd() { SetState(NETVORA_XFER_END, 0); }
    void SetXferCancel() { SetState(NETVORA_XFER_CANCEL, 0); }

    void SetFileError(LPCSTR file, long error);
    void SetRemoteError(long code, LPCSTR detail, LPCSTR object);
    void SetServerError(long code, LPCSTR detail, LPCSTR object);
    void SetUnknownError(long code, LPCSTR detail, LPCSTR object);
    CString GetErrorDescription() const;

private:
    // Both texts are emptied so that the words of an earlier failure do not show beside a later
    // state.
    void SetState(long major, long minor) {
        m_majorCode = major;
        m_minorCode = minor;
        m_majorDesc[0] = 0;
        m_minorDesc[0] = 0;
    }
    // Longer texts are cut to the field.
    static void Put(char (&field)[256], LPCSTR text) {
        // A null text counts as empty.
        const size_t n = text ? std::strlen(text) : 0;
        // One byte is reserved for the end: of a text of 300 characters 255 are kept, and the zero
        // goes to index 255.
        const size_t kept = n < sizeof field - 1 ? n : sizeof field - 1;
        // The copy is skipped for length 0, so a null text is never handed to memcpy.
        if (kept)
            std::memcpy(field, text, kept);
        field[kept] = 0;
    }

    // Stays 0 until a state or failure is set; CNetvora::RequestUrl relies on this to see whether
    // the library has reported anything.
    long m_majorCode = 0;
    char m_majorDesc[256] = {};
    long m_minorCode = 0;
    char m_minorDesc[256] = {};
    long m_rawStatusCode = 0;
};
