// Addresses, form bodies, request texts, dates and socket error codes.
#include "connection/http/HttpProtocol.h"
#include "connection/manager/AuthorizationInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpUrlTest, PartsOfAnAddress) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        const char* port;
        const char* object;
        const char* absolute;
        int portNumber;
    };
    // A missing port counts as 80, for ftp as well, while one that is not a number gives 0.
    // Without a scheme http is assumed, and AbsoluteUrl adds the slash that an address without a
    // path lacks.
    for (const Case& c : {
             Case{"http://host/dir/file.upd", "http", "host", "", "dir/file.upd",
                  "http://host/dir/file.upd", 80},
             Case{"host:8080/x", "http", "host", "8080", "x", "http://host:8080/x", 8080},
             Case{"http://joe:pw@host:81", "http", "host", "81", "", "http://host:81/", 81},
             Case{"ftp://files.example/a/b", "ftp", "files.example", "", "a/b",
                  "ftp://files.example/a/b", 80},
             Case{"http://host:port/x", "http", "host", "port", "x", "http://host:port/x", 0},
             Case{"", "http", "", "", "", "http:///", 80},
         }) {
        SCOPED_TRACE(c.url);
        const CUrlParts p = ParseUrl(c.url);
        EXPECT_EQ(p.Scheme, c.scheme);
        EXPECT_EQ(p.Host, c.host);
        EXPECT_EQ(p.Port, c.port);
        EXPECT_EQ(p.Object, c.object);
        EXPECT_EQ(p.AbsoluteUrl(), c.absolute);
        EXPECT_EQ(p.PortNumber(), c.portNumber);
        // Credentials in an address are dropped: joe:pw shows up neither here nor in Host or
        // AbsoluteUrl.
        EXPECT_EQ(p.Username, "");
    }
}

TEST(HttpRequestTest, FormBodiesAreEncodedPairsEachEndingInAnAmpersand) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The byte \xe9 lies above 127 and is negative where char is signed; it must still become %E9
    // and not a sign-extended number.
    for (const Case& c : {Case{"x y", "x%20y"}, Case{"a@b.c/d_e-f+g*", "a@b.c/d_e-f+g*"},
                          Case{"&=%?\xe9", "%26%3D%25%3F%E9"}, Case{"", ""}})
        EXPECT_EQ(EncodeFormText(c.in), c.out) << c.in;
    CMapStringToString fields;
    fields.SetAt("A", "1");
    fields.SetAt("B", "x y");
    // The map promises no order, so both are accepted. The length is the same either way, 4 bytes
    // for A=1& and 8 for B=x%20y&, which makes the Content-length of 12 below.
    const CString body = EncodePostData(fields);
    EXPECT_TRUE(body == "A=1&B=x%20y&" || body == "B=x%20y&A=1&") << body.str();

    // A body that is not empty turns the request into a POST; the tests that pass an empty one get
    // a GET.
    const CHttpRequestText r =
        ComposeRequest(ParseUrl("http://host/cgi/post"), false, body, nullptr);
    EXPECT_EQ(r.text, CString("POST /cgi/post HTTP/1.0\r\nHost: host\r\nContent-length: 12\r\n"
                              "Accept: text/html, text/plain, application/x-orvalen-binary, */*\r\n"
                              "\r\n") +
                          body);
    // The log never sees the form's fields.
    EXPECT_EQ(r.logged.Find("x%20y"), -1);
    EXPECT_NE(r.logged.Find("12 bytes"), -1);
}

// The route shows in the request line: a direct request names only the path, while a proxy needs
// the absolute address to know where to connect.
TEST(HttpRequestTest, RequestLinesDirectAndThroughAProxy) {
    const CUrlParts url = ParseUrl("http://host:8080/dir/file.upd");
    const CHttpRequestText direct = ComposeRequest(url, false, "", nullptr);
    EXPECT_EQ(direct.text.Left(direct.text.Find("\r\n")), "GET /dir/file.upd HTTP/1.0");
    // A port stated in the address is part of the Host line; the form test above, without one,
    // expects the bare name.
    EXPECT_NE(direct.text.Find("\r\nHost: host:8080\r\n"), -1);
    EXPECT_EQ(direct.text.Right(4), "\r\n\r\n");
    const CHttpRequestText proxied = ComposeRequest(url, true, "", nullptr);
    EXPECT_EQ(proxied.text.Left(proxied.text.Find("\r\n")),
              "GET http://host:8080/dir/file.upd HTTP/1.0");
}

TEST(HttpRequestTest, CredentialsGoOnlyToTheHostTheRecordNames) {
    const CAuthorizationInfo auth("joe", "pw", "realm", "service.example");
    struct Case {
        const char* url;
        bool sent;
    };
    // The port plays no part, but the name must match exactly, upper and lower case included. The
    // last case begins with the recorded host, so comparing only that prefix would send the
    // credentials to another host.
    for (const Case& c :
         {Case{"http://service.example/x", true}, Case{"http://service.example:8080/x", true},
          Case{"http://SERVICE.example/x", false}, Case{"http://other.example/x", false},
          Case{"http://service.example.evil/x", false}}) {
        SCOPED_TRACE(c.url);
        const CHttpRequestText r = ComposeRequest(ParseUrl(c.url), false, "", &auth);
        EXPECT_EQ(r.text.Find("Authorization: Basic am9lOnB3\r\n") >= 0, c.sent);
        EXPECT_EQ(r.logged.Find("Authorization"), -1);
    }
    // A record whose host holds a scheme and port still names its host.
    const CAuthorizationInfo withScheme("joe", "pw", "realm", "http://service.example:80");
    EXPECT_NE(ComposeRequest(ParseUrl("http://service.example/x"), true, "", &withScheme)
                  .text.Find("Authorization"),
              -1);
    // A default record yields no header, even for an address that names no host.
    const CAuthorizationInfo empty;
    EXPECT_EQ(ComposeRequest(ParseUrl("http:///x"), false, "", &empty).text.Find("Authorization"),
              -1);
}

TEST(HttpDateTest, TheThreeFormsAndWhatIsNoDate) {
    struct Case {
        const char* text;
        bool parses;
        int year, month, dayOfWeek, day, hour, minute, second;
    };
    // Two-digit years are completed: 94 becomes 1994 and 05 becomes 2005. The weekday is taken
    // from its name, not worked out from the date; an unknown name gives 0xFFFF and an unknown
    // month 0, and the text still parses. Overlong fields and a time without seconds are refused,
    // but GMT may be missing.
    for (const Case& c : {
             Case{"Sun, 06 Nov 1994 08:49:37 GMT", true, 1994, 11, 0, 6, 8, 49, 37},
             Case{"Sunday, 06-Nov-94 08:49:37 GMT", true, 1994, 11, 0, 6, 8, 49, 37},
             Case{"Sun Nov  6 08:49:37 1994", true, 1994, 11, 0, 6, 8, 49, 37},
             Case{"Thursday, 01-Jan-05 00:00:01 GMT", true, 2005, 1, 4, 1, 0, 0, 1},
             Case{"Fri, 31 Dec 1999 23:59:59", true, 1999, 12, 5, 31, 23, 59, 59},
             Case{"Xyz, 06 Foo 1994 08:49:37 GMT", true, 1994, 0, 0xFFFF, 6, 8, 49, 37},
             Case{"Sun, 06 November 1994 08:49:37 GMT", false, 0, 0, 0, 0, 0, 0, 0},
             Case{"Sun, 006 Nov 1994 08:49:37 GMT", false, 0, 0, 0, 0, 0, 0, 0},
             Case{"Sun, 06 Nov 19945 08:49:37 GMT", false, 0, 0, 0, 0, 0, 0, 0},
             Case{"Wednesdays, 06 Nov 1994 08:49:37 GMT", false, 0, 0, 0, 0, 0, 0, 0},
             Case{"Sun, 06 Nov 1994 08:49", false, 0, 0, 0, 0, 0, 0, 0},
             Case{"", false, 0, 0, 0, 0, 0, 0, 0},
             Case{"yesterday", false, 0, 0, 0, 0, 0, 0, 0},
         }) {
        SCOPED_TRACE(c.text);
        SYSTEMTIME t{};
        ASSERT_EQ(ParseHttpDate(c.text, &t), c.parses ? TRUE : FALSE);
        // What a refused text leaves in t is not laid down here, so callers must look at the
        // result first.
        if (!c.parses)
            continue;
        EXPECT_EQ(t.wYear, c.year);
        EXPECT_EQ(t.wMonth, c.month);
        EXPECT_EQ(t.wDayOfWeek, c.dayOfWeek);
        EXPECT_EQ(t.wDay, c.day);
        EXPECT_EQ(t.wHour, c.hour);
        EXPECT_EQ(t.wMinute, c.minute);
        EXPECT_EQ(t.wSecond, c.second);
        EXPECT_EQ(t.wMilliseconds, 0);
    }
}

TEST(SocketErrorTest, NumbersBecomeTheFamilysMinorCodes) {
    struct Case {
        long error;
        long code;
    };
    // Several socket errors share one code: 10035 and 10037, the ends of the range CTcpIp treats
    // as still in progress, both give 16492. Numbers without a mapping pass unchanged, such as
    // 404, or 10034 just below that range.
    for (const Case& c :
         {Case{10004, 16499}, Case{10061, 16499}, Case{10091, 16499}, Case{10014, 16493},
          Case{10038, 16493}, Case{10049, 16493}, Case{11003, 16493}, Case{10024, 16497},
          Case{10068, 16497}, Case{10035, 16492}, Case{10037, 16492}, Case{10051, 16494},
          Case{10065, 16494}, Case{10054, 16495}, Case{10053, 16496}, Case{10058, 16498},
          Case{11001, 16500}, Case{404, 404},     Case{5, 5},         Case{16491, 16491},
          Case{10034, 10034}})
        EXPECT_EQ(MapSocketError(c.error), c.code) << c.error;
}

} // namespace
