// Print to file: the PDF's text reads back with pdftotext, its fonts are the
// faces the layer measured with, and its geometry is the printer's.
#include "platform/print/tests/print_fixture.h"

#include "testing/temp_dir.h"

#include <algorithm>
#include <cstdio>

using namespace printtest;
using ov::testing::HostFileExists;
using ov::testing::ReadHostFile;

namespace {

// A field of pdfinfo's report, blanks trimmed.
std::string Field(const std::string& info, const std::string& name) {
    for (const std::string& l : Lines(info))
        if (l.rfind(name + ":", 0) == 0) {
            std::string v = l.substr(name.size() + 1);
            return v.substr(std::min(v.find_first_not_of(' '), v.size()));
        }
    return {};
}

// The grey level of a pixel of a binary PGM picture.
int GreyAt(const std::string& pgm, int x, int y) {
    int w = 0, h = 0, max = 0, used = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used) != 3 || x >= w || y >= h)
        return -1;
    size_t at = static_cast<size_t>(used) + 1 + static_cast<size_t>(y) * w + x;
    return at < pgm.size() ? static_cast<unsigned char>(pgm[at]) : -1;
}

TEST_F(PrintTest, PrintToFileWritesAPdfWhoseTextReadsBack) {
    std::string out = temp / "atlas.pdf";
    HDC dc = MakeDC(nullptr, pl::print::kFilePrinterName, out.c_str());
    ASSERT_NE(dc, nullptr);
    // Windows-1252 text: an e acute, curly quotes and the euro sign.
    std::vector<std::string> lines = {"Printed from Orvalen", "Rivers, lakes and seas",
                                      "Caf\xE9 \x93quoted\x94 costs \x80"
                                      "10"};
    ASSERT_GT(PrintLines(dc, "Orvalen Atlas", lines), 0);
    DeleteDC(dc);
    ASSERT_TRUE(HostFileExists(out));
    EXPECT_FALSE(HostFileExists(out + ".part"));
    EXPECT_EQ(Lines(PdfText(out, temp.path())),
              (std::vector<std::string>{"Printed from Orvalen", "Rivers, lakes and seas",
                                        "Caf\u00e9 \u201cquoted\u201d costs \u20ac10"}));
    // The faces embedded are the ones the text was measured in.
    std::string fonts = RunTool(OV_PDFFONTS, {out}, temp.path());
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    std::string info = RunTool(OV_PDFINFO, {out}, temp.path());
    EXPECT_EQ(Field(info, "Title"), "Orvalen Atlas");
    EXPECT_EQ(Field(info, "Page size"), "612 x 792 pts (letter)");
    // The page as a picture beside the test, to look at.
    RunTool(OV_PDFTOPPM,
            {"-r", "50", "-png", "-singlefile", out,
             std::string(PRINT_TEST_OUT_DIR) + "/print_to_file"},
            temp.path());
}

TEST_F(PrintTest, PdfPagesKeepThePrinterGeometry) {
    std::string out = temp / "boxes.pdf";
    DEVMODE m{};
    m.dmSize = sizeof(m);
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    m.dmOrientation = DMORIENT_LANDSCAPE;
    m.dmPaperSize = DMPAPER_A4;
    HDC dc = MakeDC(&m, pl::print::kFilePrinterName, out.c_str());
    DOCINFO di{sizeof(DOCINFO), "boxes", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    for (int page = 0; page < 2; ++page) {
        StartPage(dc);
        // A black box 300 by 150 units at (300 + 100 * page, 300) of the printable area.
        RECT r{300 + 100 * page, 300, 600 + 100 * page, 450};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPage(dc);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::string info = RunTool(OV_PDFINFO, {out}, temp.path());
    EXPECT_EQ(Field(info, "Pages"), "2");
    EXPECT_EQ(Field(info, "Page size"), "841.92 x 595.2 pts (A4)"); // on its side
    bool ok = false;
    RunTool(OV_PDFTOPPM, {"-r", "300", "-gray", "-f", "2", "-l", "2", out, temp / "page"},
            temp.path(), &ok);
    ASSERT_TRUE(ok);
    std::string pgm = ReadHostFile(temp / "page-2.pgm");
    // The printable area starts a quarter inch (75 pixels) in.
    EXPECT_EQ(GreyAt(pgm, 75 + 450, 75 + 375), 0);
    EXPECT_EQ(GreyAt(pgm, 75 + 395, 75 + 375), 255);
    EXPECT_EQ(GreyAt(pgm, 75 + 705, 75 + 375), 255);
    EXPECT_EQ(GreyAt(pgm, 75 + 450, 75 + 295), 255);
    EXPECT_EQ(GreyAt(pgm, 75 + 450, 75 + 455), 255);
}

TEST_F(PrintTest, AFileThatCannotBeWrittenFailsTheDocumentAndLeavesNothing) {
    std::string out = temp / "missing-folder/x.pdf";
    HDC dc = MakeDC(nullptr, pl::print::kFilePrinterName, out.c_str());
    pl::user::AnswerNextMessageBox(IDOK);
    EXPECT_EQ(PrintLines(dc, "nowhere", {"text"}), SP_ERROR);
    DeleteDC(dc);
    EXPECT_FALSE(HostFileExists(out));
    EXPECT_FALSE(HostFileExists(out + ".part"));
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_NE(pl::user::MessageBoxLog()[0].text.find("cannot write"), std::string::npos);
}

} // namespace
