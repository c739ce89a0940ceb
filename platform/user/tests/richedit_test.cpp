// The rich edit control: the rich text it takes (and what it drops from
// hostile documents), lines that keep their CR LF, find and scroll, and
// the colours and layout it draws.
#include "platform/gdi/wingdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/richedit.h"
#include "platform/user/src/rtf_reader.h"
#include "platform/user/tests/msg_log.h"

#include <string>

using namespace usertest;
using pl::user::rtf::CharFormat;
using pl::user::rtf::RichText;

namespace {

RichText Read(const std::string& src) {
    return pl::user::rtf::Read(src, CharFormat{});
}

// The document stores one index per character in `format`, pointing into the shared table
// `formats`. The first occurrence of c decides, so callers give each run its own letter. A missing
// letter is reported and falls back to index 0. The result refers into doc, which must outlive it.
const CharFormat& FormatOf(const RichText& doc, char c) {
    const size_t at = doc.text.find(c);
    EXPECT_NE(at, std::string::npos) << c;
    return doc.formats[doc.format[at == std::string::npos ? 0 : at]];
}

TEST(RtfReader, ShowsTheTextOfEveryAllowedWordAndNothingElse) {
    struct Case {
        const char* source;
        const char* text;
    };
    const Case cases[] = {
        {R"({\rtf1 a\par b})", "a\r\nb"},
        {R"({\rtf1\ansi a\b b\b0\i c\i0\ul d\ulnone e})", "abcde"},
        {R"({\rtf1 \{\}\\ x\tab y\~z})", "{}\\ x\ty\xA0z"},
        {R"({\rtf1 caf\'e9})", "caf\xE9"},
        {R"({\rtf1 \u8364? euro})", "\x80 euro"},
        {R"({\rtf1\uc2 \u233 XYz})", "\xE9z"},
        // Pictures, objects, fields' instructions and unknown destinations go.
        {R"({\rtf1 a{\pict\wmetafile8 0102ff}b})", "ab"},
        {R"({\rtf1 a{\object\objemb{\*\objclass Package}{\*\objdata 0105}{\result c}}d})", "ad"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "file:///etc/passwd"}{\fldrslt go}}})", "go"},
        {R"({\rtf1 a{\*\generator x}{\*\whatever secret}b})", "ab"},
        {R"({\rtf1 {\stylesheet{\s1 Heading;}}{\info{\title T}}body})", "body"},
        // Binary data is stepped over unread, braces and all.
        {R"({\rtf1 a\bin4 {}\}b})", "ab"},
        // Nothing after the document's group; lone text without a header is plain.
        {R"({\rtf1 in} out)", "in"},
        {"plain\nlines\r\nhere", "plain\r\nlines\r\nhere"},
    };
    for (const Case& c : cases) {
        const RichText doc = Read(c.source);
        EXPECT_EQ(doc.text, c.text) << c.source;
        // Each byte of text has a format index, including both bytes of the CR LF that \par
        // produces.
        EXPECT_EQ(doc.format.size(), doc.text.size()) << c.source;
    }
}

TEST(RtfReader, FormatsComeFromTheFontAndColourTables) {
    // The colour table opens with an empty entry, which is number 0, so \cf1 is the red one. The d
    // comes before any \f and takes the font that \deff0 names. \plain appears before r to clear
    // the bold and the size.
    const RichText doc =
        Read(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss MS Sans Serif;}{\f3\fswiss\fprq2 Arial;}})"
             R"({\colortbl;\red255\green0\blue0;}d\f3\fs20 a\b B\plain\f3\cf1 r\cf9 x\fs99999 h})");
    EXPECT_EQ(doc.text, "daBrxh");
    EXPECT_EQ(FormatOf(doc, 'd').face, "MS Sans Serif");
    const CharFormat& a = FormatOf(doc, 'a');
    EXPECT_EQ(a.face, "Arial");
    // \fs counts half points, so 20 is ten point.
    EXPECT_EQ(a.halfPoints, 20);
    EXPECT_FALSE(a.bold);
    EXPECT_TRUE(FormatOf(doc, 'B').bold);
    const CharFormat& r = FormatOf(doc, 'r');
    EXPECT_FALSE(r.bold) << "\\plain resets";
    // The \fs20 set earlier is gone too: \plain goes back to 24 half points, which is twelve
    // point.
    EXPECT_EQ(r.halfPoints, 24);
    EXPECT_FALSE(r.autoColor);
    EXPECT_EQ(r.color, RGB(255, 0, 0));
    EXPECT_TRUE(FormatOf(doc, 'x').autoColor) << "a colour past the table is the auto colour";
    EXPECT_EQ(FormatOf(doc, 'h').halfPoints, pl::user::rtf::kMaxHalfPoints);
}

TEST(RtfReader, HostileNestingAndTruncationEndQuietly) {
    std::string deep = "{\\rtf1 a";
    for (int i = 0; i < 5000; ++i)
        deep += "{\\b ";
    deep += "lost";
    for (int i = 0; i < 5000; ++i)
        deep += "}";
    deep += "b}";
    EXPECT_EQ(Read(deep).text.substr(0, 1), "a");
    // The b stands after all 5000 inner groups are closed. To show it, the reader must still match
    // every closing brace, since text after the document's own group is dropped.
    EXPECT_EQ(Read(deep).text.back(), 'b');
    for (const char* cut : {"{\\rtf1 x\\", "{\\rtf1 x\\'4", "{\\rtf1 {\\fonttbl{\\f0 Ari",
                            "{\\rtf1 \\bin999999 ab", "{\\rtf1 \\u"})
        EXPECT_NO_THROW(Read(cut)) << cut;
    EXPECT_EQ(Read("{\\rtf1 x\\'4").text, "x");
    // Many distinct formats share a capped table.
    std::string many = "{\\rtf1 ";
    // Each group adds exactly one y, because the blank before it only ends the control word, so
    // the text length must be 3000. The sizes run from 4 to 143 and then start again.
    for (int i = 0; i < 3000; ++i)
        many += "{\\fs" + std::to_string(4 + i % 140) + "\\cf" + std::to_string(i) + " y}";
    many += "}";
    const RichText doc = Read(many);
    EXPECT_EQ(doc.text.size(), 3000u);
    EXPECT_LE(doc.formats.size(), 1024u);
}

class RichEdit : public DesktopTest {
protected:
    void SetUp() override {
        // The base has to run first: it resets the desktop and registers the class that Make uses
        // for the parent.
        DesktopTest::SetUp();
        parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400);
    }
    // A style passed in replaces ES_READONLY rather than adding to it. The child, visible, scroll
    // bar and multiline styles are always set.
    HWND MakeEdit(DWORD style = ES_READONLY, int width = 300, int height = 120) {
        return CreateWindowEx(0, RICHEDIT_CLASS, "",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | style, 0, 0,
                              width, height, parent, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    }
    // Streams in through a callback that hands out `chunk` bytes at a time.
    static LRESULT Stream(HWND e, const std::string& src, WPARAM format = SF_RTF, LONG chunk = 7) {
        // Lives on this stack frame, which is enough because SendMessage returns only when the
        // control has finished reading.
        struct Source {
            const std::string* s;
            size_t at;
            LONG chunk;
        } source{&src, 0, chunk};
        EDITSTREAM es{};
        es.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
        es.pfnCallback = [](DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) -> DWORD {
            auto* src = reinterpret_cast<Source*>(cookie);
            // The smallest of the control's buffer, the chunk and what is left. At the end this is
            // 0, which tells the control that the stream is over. Chunks of 7 split control words:
            // "{\rtf1\ansi" arrives as "{\rtf1\" and then "ansi", so the reader must carry its
            // state across calls.
            const size_t n = std::min({static_cast<size_t>(cb), static_cast<size_t>(src->chunk),
                                       src->s->size() - src->at});
            std::copy_n(src->s->data() + src->at, n, buf);
            src->at += n;
            *pcb = static_cast<LONG>(n);
            return 0;
        };
        return SendMessage(e, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
    }
    static std::string LineText(HWND e, int line) {
        // EM_GETLINE takes the buffer size from the first WORD of the buffer itself and adds no
        // terminating zero, so the returned length decides where the string ends.
        char buf[64] = {};
        *reinterpret_cast<WORD*>(buf) = 32;
        const LRESULT n =
            SendMessage(e, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buf));
        return std::string(buf, static_cast<size_t>(n));
    }
    static int CountColour(HWND w, COLORREF colour) {
        RECT r;
        GetClientRect(w, &r);
        HDC dc = GetDC(w);
        int n = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                n += GetPixel(dc, x, y) == colour;
        ReleaseDC(w, dc);
        return n;
    }
    HWND parent{};
};

TEST_F(RichEdit, StreamedLinesKeepTheirCrLfAndFindAndScrollByThem) {
    HWND e = MakeEdit();
    std::string src = R"({\rtf1\ansi{\fonttbl{\f3\fswiss Arial;}})";
    for (int d = 1; d <= 20; ++d)
        src += "\\pard\\plain\\f3\\fs20\\b MARCH " + std::to_string(d) +
               "\\plain\\f3\\fs20 \\par event " + std::to_string(d) + "\\par \\par ";
    src += "}";
    const LRESULT streamed = Stream(e, src);
    // Both counts take CR LF as two characters.
    EXPECT_EQ(streamed, GetWindowTextLength(e));
    EXPECT_EQ(LineText(e, 0), "MARCH 1\r\n");
    EXPECT_EQ(LineText(e, 1), "event 1\r\n");

    FINDTEXTEX ft{};
    // A maximum of -1 searches to the end of the text.
    ft.chrg = {0, -1};
    ft.lpstrText = "march 12";
    const LRESULT at = SendMessage(e, EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&ft));
    ASSERT_GE(at, 0) << "case does not matter without FR_MATCHCASE";
    EXPECT_EQ(ft.chrgText.cpMax - ft.chrgText.cpMin, 8);
    EXPECT_EQ(SendMessage(e, EM_FINDTEXTEX, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&ft)),
              -1);
    const int line = static_cast<int>(SendMessage(e, EM_EXLINEFROMCHAR, 0, at));
    EXPECT_EQ(LineText(e, line), "MARCH 12\r\n");
    // Starts one character past the hit on MARCH 12. From there "MARCH 1" matches only as the
    // beginning of 13 to 19, which the whole-word flag rules out.
    ft.chrg = {static_cast<LONG>(at + 1), -1};
    ft.lpstrText = "MARCH 1";
    EXPECT_EQ(SendMessage(e, EM_FINDTEXTEX, FR_DOWN | FR_WHOLEWORD, reinterpret_cast<LPARAM>(&ft)),
              -1)
        << "MARCH 13 and on are no whole-word hits";

    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(e, EM_LINESCROLL, 0, line);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), line);
    // Far past the end, so the scroll stops with the last line at the top of the view.
    SendMessage(e, EM_LINESCROLL, 0, 10000);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0),
              SendMessage(e, EM_GETLINECOUNT, 0, 0) - 1);
}

TEST_F(RichEdit, TheFormattingRectangleWrapsAndSelectionCopiesPlainText) {
    HWND e = MakeEdit(ES_READONLY, 300);
    Stream(e, R"({\rtf1 one two three four five six seven eight nine ten\par end})");
    const LRESULT wide = SendMessage(e, EM_GETLINECOUNT, 0, 0);
    // Only 75 pixels wide, so the sentence must wrap. The line counts are compared with each other
    // because the exact number depends on the font.
    RECT narrow{5, 0, 80, 120};
    SendMessage(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&narrow));
    RECT got{};
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.right, 80);
    EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), wide);
    EXPECT_EQ(LineText(e, 0).back(), ' ') << "a wrapped line keeps its blank";

    CHARRANGE all{0, -1};
    SendMessage(e, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    SendMessage(e, WM_COPY, 0, 0);
    ASSERT_TRUE(OpenClipboard(parent));
    // The memory belongs to the clipboard, so the text is compared before CloseClipboard. Line
    // ends made by wrapping must not be copied; only the \par gives a CR LF.
    auto* text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "one two three four five six seven eight nine ten\r\nend");
    CloseClipboard();

    // Read-only: typing changes nothing.
    SetFocus(e);
    SendMessage(e, WM_CHAR, 'x', 0);
    // 48 characters in the first paragraph, 2 for CR LF and 3 for "end".
    EXPECT_EQ(GetWindowTextLength(e), 53);
}

TEST_F(RichEdit, ColouredAndPlainRunsDrawInTheirColours) {
    HWND e = MakeEdit();
    // Twenty point letters have strokes thick enough to leave many pixels of the exact colour.
    Stream(e, R"({\rtf1{\colortbl;\red255\green0\blue0;}\fs40 plain \cf1 RED})");
    UpdateWindow(parent);
    EXPECT_GT(CountColour(e, RGB(255, 0, 0)), 20);
    EXPECT_GT(CountColour(e, RGB(0, 0, 0)), 20);
    // Streaming in without the selection flag replaces the whole text, so no red may remain.
    Stream(e, "{\\rtf1\\fs40 plain only}");
    UpdateWindow(parent);
    EXPECT_EQ(CountColour(e, RGB(255, 0, 0)), 0);
}

TEST_F(RichEdit, PrintingARangeMovesOnPageByPage) {
    HWND e = MakeEdit();
    std::string src = "{\\rtf1 ";
    for (int i = 0; i < 60; ++i)
        src += "line " + std::to_string(i) + "\\par ";
    Stream(e, src + "}");
    HDC dc = CreateCompatibleDC(nullptr);
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = dc;
    // The rectangle is in twips, 1440 to the inch, which makes it 5760 by 2880.
    fr.rc = {0, 0, 1440 * 4, 1440 * 2}; // four inches by two
    fr.rcPage = fr.rc;
    fr.chrg = {0, -1};
    const LONG total = GetWindowTextLength(e);
    int pages = 0;
    while (fr.chrg.cpMin < total && pages < 100) {
        // FALSE only measures. The answer is the position of the first character that did not fit,
        // which becomes the start of the next page.
        const LRESULT next = SendMessage(e, EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&fr));
        // A page that takes no text would repeat forever, so each one must move on.
        ASSERT_GT(next, fr.chrg.cpMin);
        fr.chrg.cpMin = static_cast<LONG>(next);
        ++pages;
    }
    EXPECT_GT(pages, 1);
    // Fewer pages than the 60 lines means that at least some pages hold more than one line.
    EXPECT_LT(pages, 60);
    DeleteDC(dc);
}

} // namespace
