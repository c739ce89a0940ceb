/*
 * Turns addresses, form fields and raw response bytes into the pieces a transfer works with. On
 * the way out, ParseUrl splits the address, EncodePostData builds the body, and ComposeRequest
 * joins both into the wire text and a copy for the log. On the way back, Feed cuts the incoming
 * bytes into lines and hands them to TakeLine, which fills the status line and the header map that
 * the getters read. Only CHttpResponseHead keeps state between calls; the rest are plain functions
 * of their arguments.
 */
#include "connection/http/HttpProtocol.h"

#include "connection/manager/AuthorizationInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kAccept[] = "text/html, text/plain, application/x-orvalen-binary, */*";

// Compares exactly, case included, so callers must pass text already in the table's lower case.
int FindIndex(const char* const* names, int count, const char* text) {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], text) == 0)
            return i;
    return -1;
}

} // namespace

CString CUrlParts::AbsoluteUrl() const {
    CString s = Scheme + "://" + Host;
    if (!Port.IsEmpty())
        s += ":" + Port;
    return s + "/" + Object;
}

int CUrlParts::PortNumber() const {
    if (Port.IsEmpty())
        return 80;
    char* end = nullptr;
    const long v = std::strtol(Port, &end, 10);
    // The whole text must be a number in range: "8080" gives 8080, while "80x" stops at the x and
    // "70000" is too large, so both give 0.
    return (end && *end == 0 && v > 0 && v < 65536) ? static_cast<int>(v) : 0;
}

CUrlParts ParseUrl(const CString& url, LPCSTR defaultScheme) {
    CUrlParts p;
    CString rest = url;
    const int sep = url.Find("://");
    if (sep >= 0) {
        p.Scheme = url.Left(sep);
        // Skips only the colon, so rest still begins with the two slashes and the next step finds
        // them at position 0.
        rest = url.Mid(sep + 1);
    } else {
        p.Scheme = defaultScheme ? defaultScheme : "http";
    }
    if (const int slashes = rest.Find("//"); slashes >= 0)
        rest = rest.Mid(slashes + 2);
    CString hostPart = rest;
    if (const int slash = rest.Find('/'); slash >= 0) {
        hostPart = rest.Left(slash);
        p.Object = rest.Mid(slash + 1);
    }
    // Must come before the search for the port: in "u:p@h:81" the first colon belongs to the user
    // information, and only after the cut does "h:81" split into host and port.
    if (const int at = hostPart.Find('@'); at >= 0)
        hostPart = hostPart.Mid(at + 1);
    if (const int colon = hostPart.Find(':'); colon >= 0) {
        p.Host = hostPart.Left(colon);
        p.Port = hostPart.Mid(colon + 1);
    } else {
        p.Host = hostPart;
    }
    return p;
}

CString EncodeFormText(const CString& text) {
    static const char hex[] = "0123456789ABCDEF";
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Unsigned, because a negative char shifted right would index outside hex.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || std::strchr("@*+-./_", c);
        // strchr also matches the terminating zero of its list, so a zero byte counts as plain
        // above and is sent to the %00 branch here.
        if (plain && c != 0) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: a blank, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Names and values are encoded separately, so an "=" or "&" inside them cannot be taken for a
// separator. The last field keeps its "&", and an empty map gives an empty body, which
// ComposeRequest treats as a GET.
CString EncodePostData(const CMapStringToString& fields) {
    CString body;
    POSITION pos = fields.GetStartPosition();
    while (pos) {
        CString name, value;
        fields.GetNextAssoc(pos, name, value);
        body += EncodeFormText(name) + "=" + EncodeFormText(value) + "&";
    }
    return body;
}

CHttpRequestText ComposeRequest(const CUrlParts& url, bool proxy, const CString& postData,
                                const CAuthorizationInfo* auth) {
    const bool post = !postData.IsEmpty();
    const CString target = proxy ? url.AbsoluteUrl() : "/" + url.Object;
    CString head;
    head.Format("%s %s %s%s", post ? "POST" : "GET", static_cast<LPCSTR>(target), "HTTP/1.0",
                kCrLf);
    // Name-based servers and most proxies need it; HTTP/1.0 servers ignore it.
    CString host = url.Host;
    if (!url.Port.IsEmpty())
        host += ":" + url.Port;
    head += "Host: " + host + kCrLf;
    if (post) {
        CString length;
        // Counts the encoded body exactly as it is appended below, closing "&" included: "a=1&"
        // gives 4.
        length.Format("Content-length: %d%s", postData.GetLength(), kCrLf);
        head += length;
    }
    head += CString("Accept: ") + kAccept + kCrLf;
    // Kept apart from head so that the logged text can be built from head alone.
    CString credentials;
    // Only for the host the record names, compared exactly.
    if (auth && !auth->GetUserIdPasswordBase64().IsEmpty() &&
        ParseUrl(auth->GetHost()).Host == url.Host && !url.Host.IsEmpty())
        credentials = "Authorization: Basic " + auth->GetUserIdPasswordBase64() + kCrLf;

    CHttpRequestText r;
    // The credentials line ends with its own line break, so the extra one here forms the empty
    // line that ends the head.
    r.text = head + credentials + kCrLf + postData;
    r.logged = head + kCrLf;
    if (post) {
        CString note;
        note.Format("(form body of %d bytes)", postData.GetLength());
        r.logged += note;
    }
    return r;
}

// An unfinished line waits in m_partial until a later call brings its LF. Fed "HTTP/1.0 200 OK",
// CR LF, CR LF and "abc", it takes 17 and then 2 bytes and returns 19, leaving "abc" to the caller
// as body.
size_t CHttpResponseHead::Feed(const char* data, size_t size) {
    size_t used = 0;
    while (used < size && !m_complete && !m_refused) {
        m_started = true;
        const char* lf = static_cast<const char*>(std::memchr(data + used, '\n', size - used));
        const size_t take = lf ? static_cast<size_t>(lf - (data + used)) + 1 : size - used;
        // Checked before anything is stored, over all lines together, so a head without any LF
        // cannot grow past kMaxHead either. The piece that goes over is not counted as taken.
        if (m_seen + take > kMaxHead) {
            m_refused = true;
            break;
        }
        m_partial.append(data + used, take);
        m_seen += take;
        used += take;
        if (!lf)
            break;
        std::string line = std::move(m_partial);
        // A moved-from string has no guaranteed content, so it is cleared before the next line is
        // collected.
        m_partial.clear();
        line.pop_back(); // the LF
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // May set m_complete or m_refused, which ends the loop before the next byte is touched.
        TakeLine(std::move(line));
    }
    return used;
}

void CHttpResponseHead::TakeLine(std::string line) {
    CString text(line);
    text.TrimLeft();
    text.TrimRight();
    if (m_statusLine.IsEmpty()) {
        if (line.empty())
            return; // blank lines before the status line are skipped
        if (text.Left(5).CompareNoCase("HTTP/") != 0) {
            m_refused = true;
            return;
        }
        m_statusLine = text;
        return;
    }
    // Tests the untrimmed line: one holding only blanks does not end the head but lands among the
    // malformed lines for want of a colon.
    if (line.empty()) {
        m_complete = true;
        return;
    }
    // The first colon splits, so a value may hold more of them, as a time of day does.
    const int colon = text.Find(':');
    if (colon < 0) {
        m_malformed.push_back(text);
        return;
    }
    CString name = text.Left(colon);
    name.TrimRight();
    name.TrimLeft();
    name.MakeLower();
    CString value = text.Mid(colon + 1);
    value.TrimLeft();
    // A repeated header replaces the earlier one, so the last value counts.
    m_headers.SetAt(name, value);
}

int CHttpResponseHead::StatusCode() const {
    const int first = m_statusLine.Find(' ');
    if (first < 0)
        return -1;
    // atoi stops at the first character that is no digit: from "HTTP/1.0 404 Not Found" it reads
    // "404 Not Found" and gives 404. Without digits there it gives 0.
    return std::atoi(m_statusLine.Mid(first + 1));
}

CString CHttpResponseHead::Reason() const {
    const int first = m_statusLine.Find(' ');
    const int second = first < 0 ? -1 : m_statusLine.Find(' ', first + 1);
    return second < 0 ? CString("NULL") : m_statusLine.Mid(second + 1);
}

long CHttpResponseHead::ContentLength() const {
    const CString v = Header("content-length");
    if (v.IsEmpty())
        return -1;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // The whole value must be one positive number; "12, 12" stops at the comma and counts as
    // unknown.
    return (n > 0 && end && *end == 0) ? n : -1;
}

CString CHttpResponseHead::Header(LPCSTR lowerName) const {
    CString v;
    m_headers.Lookup(lowerName, v);
    return v;
}

// Writes to out only after the last test that can return FALSE, so a refused text leaves the
// caller's value as it was.
BOOL ParseHttpDate(const CString& text, SYSTEMTIME* out) {
    if (!out || text.GetLength() > 200)
        return FALSE;
    CString lower = text;
    // The scan sets below accept only a to z, and the name tables are in lower case.
    lower.MakeLower();
    // Each field one wider than it may be, so a longer one shows.
    char weekday[11] = {}, day[4] = {}, month[5] = {}, year[6] = {}, time[10] = {};
    const char* s = lower;
    // A form counts only when all five fields are read, so whatever a failed attempt left in the
    // buffers is overwritten by the one that matches. Text after the fields, such as a zone name,
    // is ignored.
    bool matched = std::sscanf(s, "%10[a-z], %3[0-9] %4[a-z] %5[0-9] %9[0-9:]", weekday, day, month,
                               year, time) == 5 ||
                   std::sscanf(s, "%10[a-z], %3[0-9]-%4[a-z]-%5[0-9] %9[0-9:]", weekday, day, month,
                               year, time) == 5 ||
                   std::sscanf(s, "%10[a-z] %4[a-z] %3[0-9] %9[0-9:] %5[0-9]", weekday, month, day,
                               time, year) == 5;
    // Catches fields that filled their extra place: a year of "20251" is read as five characters
    // and refused here.
    if (!matched || std::strlen(weekday) > 9 || std::strlen(day) > 2 || std::strlen(month) > 3 ||
        std::strlen(year) > 4 || std::strlen(time) > 8)
        return FALSE;
    int hour = 0, minute = 0, second = 0;
    if (std::sscanf(time, "%d:%d:%d", &hour, &minute, &second) != 3)
        return FALSE;
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    // Sunday comes first because SYSTEMTIME counts the days of the week from Sunday as 0.
    static const char* const kDays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                        "thursday", "friday", "saturday"};
    static const char* const kShortDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    int y = std::atoi(year);
    // Decided by the number of digits, not the value: "69" gives 2069, "70" gives 1970 and "1994"
    // stays as it is.
    if (std::strlen(year) <= 2)
        y += y < 70 ? 2000 : 1900;
    int dow = FindIndex(kDays, 7, weekday);
    if (dow < 0)
        dow = FindIndex(kShortDays, 7, weekday);
    *out = SYSTEMTIME{};
    out->wYear = static_cast<WORD>(y);
    // The table counts from 0 and SYSTEMTIME from 1, so "mar" at index 2 becomes 3.
    out->wMonth = static_cast<WORD>(FindIndex(kMonths, 12, month) + 1);
    out->wDayOfWeek = static_cast<WORD>(dow);
    out->wDay = static_cast<WORD>(std::atoi(day));
    out->wHour = static_cast<WORD>(hour);
    out->wMinute = static_cast<WORD>(minute);
    out->wSecond = static_cast<WORD>(second);
    return TRUE;
}

long MapSocketError(long e) {
    struct Range {
        long first, last, code;
    };
    // Both ends of a range are included and no two ranges overlap, so their order does not matter:
    // 10061 falls in 10060 to 10061 and gives 16499.
    static const Range kMap[] = {
        {10004, 10004, 16499}, {10009, 10009, 16499}, {10013, 10013, 16499}, {10050, 10050, 16499},
        {10060, 10061, 16499}, {10064, 10064, 16499}, {10091, 10091, 16499}, {10014, 10014, 16493},
        {10022, 10022, 16493}, {10038, 10049, 16493}, {10056, 10057, 16493}, {10066, 10066, 16493},
        {10070, 10070, 16493}, {10092, 10093, 16493}, {10101, 10101, 16493}, {11002, 11004, 16493},
        {10024, 10024, 16497}, {10055, 10055, 16497}, {10059, 10059, 16497}, {10062, 10063, 16497},
        {10067, 10069, 16497}, {10071, 10071, 16497}, {10035, 10037, 16492}, {10051, 10051, 16494},
        {10065, 10065, 16494}, {10052, 10052, 16495}, {10054, 10054, 16495}, {10053, 10053, 16496},
        {10058, 10058, 16498}, {11001, 11001, 16500},
    };
    for (const Range& r : kMap)
        if (e >= r.first && e <= r.last)
            return r.code;
    // The result codes lie in no range, so a number that has already been mapped passes through
    // unchanged.
    return e;
}
