#pragma once
// A headless desktop on the virtual clock with a recording printer as the
// default, no scheduler of the machine's (CUPS_SERVER points into a folder
// of the test's own), and helpers to read printed pages and PDFs back.
#include "platform/font/wintext.h"
#include "platform/print/print.h"
#include "platform/user/desktop.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace printtest {

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A DC of the recording printer (or the named one), set up by mode.
    HDC MakeDC(const DEVMODE* mode = nullptr, const char* printer = nullptr,
               const char* output = nullptr);
    // The single page of the single document the recorder got.
    const pl::print::Page& OnlyPage();
    // The texts of a page in drawing order.
    static std::vector<std::string> TextsOf(const pl::print::Page& page);

    ov::testing::TempDir temp;
    std::unique_ptr<pl::print::RecordingPrinter> recorder;
};

// A document of one page with a line of text in an 11-point font.
int PrintLines(HDC dc, const char* docName, const std::vector<std::string>& lines,
               const char* face = "Arial", int points = 11);

// Runs a poppler tool; its standard output, or nothing when it failed.
std::string RunTool(const std::string& tool, const std::vector<std::string>& args,
                    const std::string& scratch, bool* ok = nullptr);
// pdftotext of a PDF file with the line layout kept.
std::string PdfText(const std::string& pdf, const std::string& scratch);
// The non-empty lines of a text, blanks trimmed.
std::vector<std::string> Lines(const std::string& text);

} // namespace printtest
