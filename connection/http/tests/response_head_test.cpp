// The response head read in pieces of every size, with CR LF or LF line ends.
#include "connection/http/HttpProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Reading {
    bool complete = false;
    bool refused = false;
    size_t bodyAt = 0; // where the body starts in the response
};

// Feeds the response in pieces of `piece` bytes, as receives would bring it.
Reading Read(CHttpResponseHead& head, const std::string& response, size_t piece) {
    Reading r;
    size_t at = 0;
    while (at < response.size()) {
        const size_t n = std::min(piece, response.size() - at);
        const size_t used = head.Feed(response.data() + at, n);
        at += used;
        // A short count means the head ended or was refused inside this piece, so `at` stays on
        // the first byte not taken. When the blank line falls exactly at a piece's end, `used`
        // equals `n` and the loop goes on; the next call must then take 0 bytes, or `bodyAt` would
        // run into the body.
        if (used < n)
            break;
    }
    r.complete = head.Complete();
    r.refused = head.Refused();
    r.bodyAt = at;
    return r;
}

TEST(HttpResponseHeadTest, LineEndsOfEitherKindSplitAnywhere) {
    struct Case {
        const char* name;
        std::string response;
        int status;
        const char* reason;
        long length;
        const char* body;
    };
    // A length of -1 stands for no usable Content-Length: absent, not a number such as 12ab, or 0.
    // In the "lf only" case the head is 16 + 18 + 1 = 35 bytes, so `bodyAt` is 35 and the CR LF
    // inside the body is left alone. Blank lines before the status line are skipped instead of
    // ending the head.
    const Case cases[] = {
        {"crlf", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nServer: x\r\n\r\nhello", 200, "OK", 5,
         "hello"},
        {"lf only", "HTTP/1.0 200 OK\nContent-Length: 5\n\nhe\r\nl", 200, "OK", 5, "he\r\nl"},
        {"body starts with lf", "HTTP/1.0 206 Partial Content\r\n\r\n\nx", 206, "Partial Content",
         -1, "\nx"},
        {"no length", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", 200, "OK", -1, ""},
        {"bad length", "HTTP/1.0 200 OK\r\nContent-Length: 12ab\r\n\r\n", 200, "OK", -1, ""},
        {"informational", "HTTP/1.0 100 Continue\r\n\r\n", 100, "Continue", -1, ""},
        {"redirect", "HTTP/1.0 302 Found\r\nLocation: http://x/\r\n\r\n<a>", 302, "Found", -1,
         "<a>"},
        {"not found", "HTTP/1.0 404 Not Found\r\n\r\n", 404, "Not Found", -1, ""},
        {"no reason", "HTTP/1.0 200\r\n\r\n", 200, "NULL", -1, ""},
        {"blank lines first", "\r\n\r\nHTTP/1.0 200 OK\r\n\r\nb", 200, "OK", -1, "b"},
    };
    for (const Case& c : cases) {
        // Running from 1 byte up to the whole response puts a cut between every pair of
        // neighbouring bytes, inside each CR LF too. The head keeps state between calls, so each
        // size needs a new one.
        for (size_t piece = 1; piece <= c.response.size(); ++piece) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            CHttpResponseHead head;
            const Reading r = Read(head, c.response, piece);
            ASSERT_TRUE(r.complete);
            EXPECT_EQ(head.StatusCode(), c.status);
            EXPECT_EQ(head.Reason(), c.reason);
            EXPECT_EQ(head.ContentLength(), c.length);
            EXPECT_EQ(c.response.substr(r.bodyAt), c.body);
        }
    }
}

TEST(HttpResponseHeadTest, HeaderNamesAreLowerCaseAndALaterLineWins) {
    CHttpResponseHead head;
    // Pieces of 7 bytes cut through names and values, so trimming and lower-casing must work on
    // the joined line. Spaces go from both ends of a value and from before the colon, which makes
    // "x-a " the same name as "X-A".
    Read(head,
         "HTTP/1.0 200 OK\r\nLast-Modified:  Sun, 06 Nov 1994 08:49:37 GMT \r\nX-A: 1\r\n"
         "x-a : 2\r\nno colon here\r\n\r\n",
         7);
    ASSERT_TRUE(head.Complete());
    EXPECT_EQ(head.Header("last-modified"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(head.Header("x-a"), "2");
    EXPECT_EQ(head.Header("missing"), "");
    // A line without a colon is set aside and does not refuse the head.
    ASSERT_EQ(head.MalformedLines().size(), 1u);
    EXPECT_EQ(head.MalformedLines()[0], "no colon here");
}

TEST(HttpResponseHeadTest, WhatIsNotYetOrNeverAHead) {
    {
        // The status line alone, or a head without its blank line: not complete.
        CHttpResponseHead head;
        EXPECT_FALSE(head.Started());
        Read(head, "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n", 4);
        EXPECT_TRUE(head.Started());
        EXPECT_TRUE(head.HasStatusLine());
        EXPECT_FALSE(head.Complete());
        EXPECT_FALSE(head.Refused());
        // A CR at the end of a piece waits for what follows.
        EXPECT_EQ(head.Feed("\r", 1), 1u);
        EXPECT_FALSE(head.Complete());
        // Of the 5 bytes only the LF belongs to the head; "body" is left to the caller.
        EXPECT_EQ(head.Feed("\nbody", 5), 1u);
        EXPECT_TRUE(head.Complete());
    }
    {
        CHttpResponseHead head;
        Read(head, "<html>not a response</html>\r\n\r\n", 64);
        EXPECT_TRUE(head.Refused());
        EXPECT_FALSE(head.Complete());
    }
    {
        // A head that never ends is refused at its limit, not held without end.
        CHttpResponseHead head;
        std::string endless = "HTTP/1.0 200 OK\r\n";
        // The text ends up longer than the limit and has no blank line, so only the limit can stop
        // the reading.
        while (endless.size() <= CHttpResponseHead::kMaxHead)
            endless += "X-Filler: 0123456789012345678901234567890123456789\r\n";
        const Reading r = Read(head, endless, 4096);
        EXPECT_TRUE(r.refused);
        EXPECT_LE(r.bodyAt, CHttpResponseHead::kMaxHead);
        // Once refused, the head takes nothing more, not even the blank line that would have ended
        // it.
        EXPECT_EQ(head.Feed("\r\n", 2), 0u);
    }
    {
        CHttpResponseHead head;
        // A status line without a code still completes the head, with -1 as its code; it is not
        // refused as the HTML above is.
        Read(head, "HTTP/1.0\r\n\r\n", 3);
        EXPECT_TRUE(head.Complete());
        EXPECT_EQ(head.StatusCode(), -1);
    }
}

} // namespace
