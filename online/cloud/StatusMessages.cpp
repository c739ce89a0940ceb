/*
 * Turns a numeric status code into a fixed sentence, in two layers. GetOnlineErrorText gives a few
 * codes a wording meant for the reader and hands the others to GetStatusCodeText. That function
 * searches a constant table by code and falls back to one general sentence, so both functions
 * return a text for any number.
 */
#include "online/cloud/StatusMessages.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table. The text points at a string literal, so it stays valid for the whole run
// and is not freed.
struct CodeText {
    int code;
    const char* text;
};

// Sorted by code.
constexpr CodeText kTexts[] = {
    {16385, "Netvora is not configured."},
    {16386, "Netvora is not initialized"},
    {16387, "A file error occurred."},
    {16388, "A remote error has occurred."},
    {16389, "A memory error has occurred."},
    {16390, "A server error has occurred."},
    {16391, "An unknown error has occurred."},
    {16401, "The operation was completed successfully."},
    {16402, "The configuration has been changed."},
    {16403, "The configuration has not been changed"},
    {16404, "A required DLL is not defined."},
    {16405, "A required DLL could not be loaded."},
    {16406, "Could not load RequestUrl()'s entry point from a DLL."},
    {16407, "Could not load dlrConnect()'s entry point from a DLL."},
    {16408, "Could not load dlrDisconnect()'s entry point from a DLL."},
    {16409, "Could not load dlrIsConnected()'s entry point from a DLL."},
    {16410, "Could not load ispInitialize()'s entry point from a DLL."},
    {16411, "The support DLL did not initialize."},
    {16412, "Could not load dlrLaunchBrowser()'s entry point from a DLL."},
    {16413, "Could not load dlrSetupWinsock()'s entry point from a DLL."},
    {16414, "Could not load ispIsHostAvailable()'s entry point from a DLL."},
    {16415, "Could not load ispCancel()'s entry point from a DLL."},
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
    {16454, "An Internet URL parse error has occurred."},
    {16455, "A URL requested an unsupported service"},
    {16456, "A URL requested an unknown service"},
    {16464, "The URL transfer is pending."},
    {16465, "The URL transfer is requesting attachment."},
    {16466, "The URL transfer attachment has been received."},
    {16467, "The URL transfer has begun."},
    {16468, "The URL transfer is in process."},
    {16469, "The URL transfer has ended."},
    {16470, "The URL transfer has been cancelled."},
    {16483, "An unknown error has occurred."},
    {16485, "Winsock has failed to load."},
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
    {16501, "A Hostname is required"},
};

// Also covers the gaps inside the table, such as 16392 to 16400.
constexpr const char kUnknown[] = "An unknown or undocumented error has occurred.";
// Shared by the four codes that GetOnlineErrorText groups together.
constexpr const char kProgramFiles[] =
    "An error occurred attempting to load the Orvalen Online program files. Files may have been "
    "corrupted. Please re-configure and try again. If the problem persists, you may need to "
    "re-install Orvalen.";

} // namespace

// Binary search, so the rows must stay in ascending order of code: a row added out of place could
// be missed, or hide others, and its code would then get the unknown text.
CString GetStatusCodeText(int nCode) {
    const auto* end = std::end(kTexts);
    // Finds the first row whose code is not below nCode. For 16417 that is the row of 16422; for
    // 16502 it is the end of the table.
    const auto* it = std::lower_bound(std::begin(kTexts), end, nCode,
                                      [](const CodeText& t, int code) { return t.code < code; });
    // The end test comes first because the end must not be dereferenced. The equality test rejects
    // near hits: 16417 stops at 16422 and so gets kUnknown.
    return CString(it != end && it->code == nCode ? it->text : kUnknown);
}

CString GetOnlineErrorText(int nCode) {
    switch (nCode) {
    // Lies below the table's first code, so without this case it would get the unknown text.
    case 1:
        return "An error occurred requesting information from the Orvalen Online site. Please try "
               "again. If the problem persists, you may need to re-install Orvalen.";
    case 16385:
        return "You have not configured Orvalen online connection by selecting an Internet Service "
               "Provider.";
    case 16404:
        return "An error occurred attempting to load the Orvalen Online configuration files. "
               "Please re-configure and try again.";
    // Only these four share the text. Their neighbours 16407 to 16409 take the default branch and
    // keep their table wording.
    case 16405:
    case 16406:
    case 16410:
    case 16411:
        return kProgramFiles;
    default:
        return GetStatusCodeText(nCode);
    }
}
