// The framework's standard command-line parser.
#include "platform/afx/win/afxwin.h"

#include <gtest/gtest.h>

namespace {

// Feeds command lines to the framework's parser and checks what it stores and how it splits words.
// One test runs a table of lines, each with a fresh CCommandLineInfo, and compares its fields with
// the expected row. The other overrides ParseParam to record the words as they arrive. Both set
// the application's m_lpCmdLine before calling ParseCommandLine.
struct Case {
    const char* line;
    int command;
    const char* file;
    BOOL splash, embedded, automated;
    const char* printer;
};

TEST(CommandLineTest, EachWordIsAFlagOrAName) {
    // An unknown flag is ignored, and the first plain word becomes the file. In the last row that
    // is ";", and the later words do not replace it. After -pt the second plain word is the
    // printer.
    const Case cases[] = {
        {"", CCommandLineInfo::FileNew, "", TRUE, FALSE, FALSE, ""},
        {"article.rcv", CCommandLineInfo::FileOpen, "article.rcv", TRUE, FALSE, FALSE, ""},
        {"\"C:\\My Files\\a b.txt\"", CCommandLineInfo::FileOpen, "C:\\My Files\\a b.txt", TRUE,
         FALSE, FALSE, ""},
        {"/p page.txt", CCommandLineInfo::FilePrint, "page.txt", TRUE, FALSE, FALSE, ""},
        {"-pt page.txt Laser drv port", CCommandLineInfo::FilePrintTo, "page.txt", TRUE, FALSE,
         FALSE, "Laser"},
        {"/Embedding", CCommandLineInfo::FileNew, "", FALSE, TRUE, FALSE, ""},
        {"-automation", CCommandLineInfo::FileNew, "", FALSE, FALSE, TRUE, ""},
        {"/dde", CCommandLineInfo::FileDDE, "", TRUE, FALSE, FALSE, ""},
        {"/UNREGSERVER", CCommandLineInfo::AppUnregister, "", TRUE, FALSE, FALSE, ""},
        {"/nonsense ; rm -rf x", CCommandLineInfo::FileOpen, ";", TRUE, FALSE, FALSE, ""},
    };
    CWinApp app("Orvalen 2001");
    for (const Case& c : cases) {
        // m_lpCmdLine points to writable characters, so each line is copied, and the copy must
        // outlive the parse.
        std::string line = c.line;
        app.m_lpCmdLine = line.data();
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command) << c.line;
        EXPECT_STREQ(static_cast<LPCSTR>(info.m_strFileName), c.file) << c.line;
        EXPECT_EQ(info.m_bShowSplash, c.splash) << c.line;
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << c.line;
        EXPECT_EQ(info.m_bRunAutomated, c.automated) << c.line;
        EXPECT_STREQ(static_cast<LPCSTR>(info.m_strPrinterName), c.printer) << c.line;
    }
}

// A program's own parser sees every word.
class CRecordingInfo : public CCommandLineInfo {
public:
    // Flags arrive without their slash and are marked "flag:". A full stop marks the word passed
    // as last, a comma the others.
    void ParseParam(LPCSTR p, BOOL flag, BOOL last) override {
        seen += std::string(flag ? "flag:" : "") + p + (last ? "." : ",");
        CCommandLineInfo::ParseParam(p, flag, last);
    }
    std::string seen;
};

TEST(CommandLineTest, AnOverriddenParserGetsEveryWordInOrder) {
    CWinApp app("Orvalen 2001");
    // Extra spaces yield no empty words, quotes keep "three four" together, and the trailing space
    // does not stop it from counting as last.
    std::string line = "  one  /two \"three four\" ";
    app.m_lpCmdLine = line.data();
    CRecordingInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.seen, "one,flag:two,three four.");
    // A null command line is allowed and gives no words at all.
    app.m_lpCmdLine = nullptr;
    CRecordingInfo none;
    app.ParseCommandLine(none);
    EXPECT_EQ(none.seen, "");
}

} // namespace
