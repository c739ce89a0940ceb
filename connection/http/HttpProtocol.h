#pragma once
// The HTTP/1.0 side of a transfer that needs no socket: the address's parts,
// the form body of a POST, the request text, the response's status line and
// headers read as they arrive, the three date forms, and socket error numbers
// as the family's codes.
#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_string.h"
#include "platform/base/windef.h"

#include <string>
#include <vector>

class CAuthorizationInfo;

// scheme://host[:port]/object; user information is dropped.
struct CUrlParts {
    CString Scheme;
    CString Username; // never filled
    CString Password; // never filled
    CString Host;
    CString Port;
    CString Object;

    CString AbsoluteUrl() const;
    // The port as a number, 80 when none is given; 0 when it is not a port.
    int PortNumber() const;
};
CUrlParts ParseUrl(const CString& url, LPCSTR defaultScheme = "http");

// Letters, digits and @ * + - . / _ stay; every other byte becomes %XX.
CString EncodeFormText(const CString& text);
// "name=value&" for every field, in the map's order.
CString EncodePostData(const CMapStringToString& fields);

struct CHttpRequestText {
    CString text;   // what goes on the wire
    CString logged; // the same without the credentials and without the form body
};
// The request for the address, through a proxy (absolute address) or not;
// credentials only when the record names this very host.
CHttpRequestText ComposeRequest(const CUrlParts& url, bool proxy, const CString& postData,
                                const CAuthorizationInfo* auth);

// The response head read as it arrives, in pieces of any size: a line ends at
// LF, with or without CR before it, wherever the pieces split it; the first
// empty line ends the head.
class CHttpResponseHead {
public:
    static constexpr size_t kMaxHead = 64 * 1024;

    // Takes what it needs of the bytes and answers how many it took; once the
    // head is complete (or refused) it takes nothing more: the rest is body.
    size_t Feed(const char* data, size_t size);
    bool Complete() const { return m_complete; }
    // Too long, or a line that is no HTTP status line where one was expected.
    bool Refused() const { return m_refused; }
    // Bytes seen so far (so that a close before any can be told apart).
    bool Started() const { return m_started; }
    bool HasStatusLine() const { return !m_statusLine.IsEmpty(); }

    const CString& StatusLine() const { return m_statusLine; }
    // The number between the first and second blank of the status line; -1 without one.
    int StatusCode() const;
    // The text after the second blank, "NULL" when there is none.
    CString Reason() const;
    // Content-Length, -1 when absent, 0 or not a number.
    long ContentLength() const;
    // A header by its name in lower case; empty when absent.
    CString Header(LPCSTR lowerName) const;
    const std::vector<CString>& MalformedLines() const { return m_malformed; }

private:
    void TakeLine(std::string line);

    std::string m_partial;
    CString m_statusLine;
    CMapStringToString m_headers;
    std::vector<CString> m_malformed;
    size_t m_seen = 0;
    bool m_started = false;
    bool m_complete = false;
    bool m_refused = false;
};

// The three forms of an HTTP date (RFC 1123, RFC 850, asctime) as universal
// time; two-digit years mean 1970 to 2069. FALSE when the text is no such date.
BOOL ParseHttpDate(const CString& text, SYSTEMTIME* out);

// A socket error number as the family's minor code; other numbers unchanged.
long MapSocketError(long error);
