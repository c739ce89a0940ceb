// Printer DCs through the recording printer: device capabilities, text at
// printer resolution with its fonts and positions, pictures and fills, and
// the document calls with their failures.
#include "platform/print/tests/print_fixture.h"

#include "platform/kernel/muldiv.h"

#include <cstring>

using namespace printtest;
using pl::print::Page;

namespace {

// With dpi 0 the DM_PRINTQUALITY flag stays out of dmFields, so the zero does not count as a
// setting and the printer's default of 300 dpi applies.
DEVMODE Mode(short paper, short orientation, short dpi = 0) {
    DEVMODE m{};
    m.dmSize = sizeof(m);
    m.dmFields = DM_PAPERSIZE | DM_ORIENTATION | (dpi ? DM_PRINTQUALITY : 0);
    m.dmPaperSize = paper;
    m.dmOrientation = orientation;
    m.dmPrintQuality = dpi;
    return m;
}

// The printable size is the sheet less the offset on both sides. Letter at 300 dpi is 8.5 x 300 =
// 2550 wide, less 2 x 75 gives 2400. A4 at 600 dpi is 210 / 25.4 x 600 = 4961 wide, less 2 x 150
// gives 4661. Landscape swaps width and height, while the offset stays a quarter inch.
TEST_F(PrintTest, DeviceCapsFollowPaperOrientationAndResolution) {
    struct Case {
        short paper, orientation, dpi;
        int horz, vert, physW, physH, offset;
    } cases[] = {
        {DMPAPER_LETTER, DMORIENT_PORTRAIT, 0, 2400, 3150, 2550, 3300, 75},
        {DMPAPER_LETTER, DMORIENT_LANDSCAPE, 0, 3150, 2400, 3300, 2550, 75},
        {DMPAPER_A4, DMORIENT_PORTRAIT, 600, 4661, 6716, 4961, 7016, 150},
        {DMPAPER_LEGAL, DMORIENT_PORTRAIT, 0, 2400, 4050, 2550, 4200, 75},
    };
    for (const Case& c : cases) {
        DEVMODE m = Mode(c.paper, c.orientation, c.dpi);
        HDC dc = MakeDC(&m);
        ASSERT_NE(dc, nullptr);
        int dpi = c.dpi ? c.dpi : 300;
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horz) << c.paper << "/" << c.orientation;
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vert) << c.paper << "/" << c.orientation;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physW);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physH);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offset);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offset);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), dpi);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi);
        EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
        RECT clip;
        // The clip box matches the printable area and not the sheet, so drawing coordinates start
        // at the printable corner.
        GetClipBox(dc, &clip);
        EXPECT_EQ(clip.right, c.horz);
        EXPECT_EQ(clip.bottom, c.vert);
        DeleteDC(dc);
    }
    EXPECT_EQ(CreateDC("winspool", "No Such Printer", nullptr, nullptr), nullptr);
}

TEST_F(PrintTest, TextIsMeasuredAndPlacedAtPrinterResolution) {
    HDC dc = MakeDC();
    EXPECT_EQ(StartDoc(dc, nullptr), SP_ERROR); // no DOCINFO: refused
    DOCINFO di{sizeof(DOCINFO), "Orvalen Multimedia Encyclopedia Topic Search", nullptr, nullptr,
               0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    // 7 points give 70 x 300 / 720 = 29.2, so 29 pixels; the body's 11 points give 45.8, so 46.
    HFONT small = pl::CreatePointFont(70, "Arial", GetDeviceCaps(dc, LOGPIXELSY));
    HFONT body = pl::CreatePointFont(110, "Arial", GetDeviceCaps(dc, LOGPIXELSY));
    LOGFONT lf{};
    GetObject(body, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -46); // 11 points at 300 dpi, rounded as MulDiv rounds
    // The heading reuses the body's LOGFONT, so just weight and height differ. 12 points at 300
    // dpi are exactly 50 pixels, and the minus sign asks for character height instead of cell
    // height.
    lf.lfWeight = FW_BOLD;
    lf.lfHeight = -MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT heading = CreateFontIndirect(&lf);

    const char* header = "Printed from Orvalen";
    SelectObject(dc, small);
    SIZE ext;
    // Measured while the small font is selected, because the recorded run's width must equal this
    // extent.
    GetTextExtentPoint32(dc, header, 20, &ext);
    // Centre alignment makes x the middle of the text: 1200 is half of the 2400 printable units,
    // so the run should start at 1200 less half its width.
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, 1200, 37, header, 20);
    SelectObject(dc, heading);
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    TEXTMETRIC tm;
    // Must be read with the heading font selected. Bottom alignment puts the cell's lower edge at
    // y = 300, so the baseline lies one descent above it.
    GetTextMetrics(dc, &tm);
    TextOut(dc, 245, 300, "GEOGRAPHY", 9);
    SelectObject(dc, body);
    SetBkMode(dc, TRANSPARENT);
    RECT box{245, 400, 1000, 2000};
    const char* wrapped = "Rivers of the world and the seas they reach";
    // DrawText returns the height of all wrapped lines together, which is divided by the line
    // count below to get the step from one line to the next.
    int h = DrawText(dc, wrapped, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    ASSERT_EQ(recorder->Documents().size(), 1u);
    EXPECT_EQ(recorder->Documents()[0].name, "Orvalen Multimedia Encyclopedia Topic Search");
    EXPECT_EQ(recorder->Documents()[0].printer, "Recorder");
    const Page& page = OnlyPage();
    auto texts = page.Texts();
    // Header, heading and at least two wrapped lines, in drawing order.
    ASSERT_GE(texts.size(), 4u);
    const auto& top = texts[0]->run;
    EXPECT_EQ(top.text, header);
    EXPECT_EQ(top.face.pixelSize, 29); // 7 points at 300 dpi
    EXPECT_EQ(top.width, ext.cx);
    EXPECT_EQ(top.x, 1200 - ext.cx / 2);
    EXPECT_EQ(texts[0]->Top(), 37);
    EXPECT_EQ(texts[0]->Face(), "Arial");
    // The extent at 300 dpi is the screen's extent scaled, give or take hinting.
    HDC screen = CreateCompatibleDC(nullptr);
    HFONT screenSmall = pl::CreatePointFont(70, "Arial", 96);
    SelectObject(screen, screenSmall);
    SIZE screenExt;
    GetTextExtentPoint32(screen, header, 20, &screenExt);
    DeleteDC(screen);
    DeleteObject(screenSmall);
    // Rounding explains part of the tolerance: 7 points at 96 dpi are 9.3 pixels, rounded to 9,
    // and 9 x 3.125 = 28.1 against the printer's 29, about 3 percent.
    EXPECT_NEAR(ext.cx, screenExt.cx * 300.0 / 96.0, ext.cx * 0.06);

    const auto& head = texts[1]->run;
    EXPECT_EQ(head.text, "GEOGRAPHY");
    EXPECT_EQ(head.font.lfWeight, FW_BOLD);
    EXPECT_EQ(head.face.pixelSize, 50);
    EXPECT_EQ(head.x, 245);
    EXPECT_EQ(head.baseline, 300 - tm.tmDescent);

    // Word-wrapped lines one text height apart, each within the box.
    std::vector<std::string> rest;
    int lastTop = 0;
    for (size_t i = 2; i < texts.size(); ++i) {
        rest.push_back(texts[i]->run.text);
        EXPECT_EQ(texts[i]->run.x, 245);
        EXPECT_LE(texts[i]->run.x + texts[i]->run.width, 1000);
        if (i > 2) {
            EXPECT_EQ(texts[i]->Top() - lastTop, h / static_cast<int>(texts.size() - 2));
        }
        lastTop = texts[i]->Top();
    }
    // Joining the pieces with single spaces must give back the sentence, which shows that wrapping
    // lost and repeated no word.
    std::string joined;
    for (const auto& r : rest)
        joined += (joined.empty() ? "" : " ") + r;
    EXPECT_EQ(joined, wrapped);
    EXPECT_GE(rest.size(), 2u);
    DeleteObject(small);
    DeleteObject(body);
    DeleteObject(heading);
}

TEST_F(PrintTest, PicturesFillsAndLinesAreKeptInDeviceUnits) {
    HDC dc = MakeDC();
    DOCINFO di{sizeof(DOCINFO), "pictures", nullptr, nullptr, 0};
    StartDoc(dc, &di);
    StartPage(dc);
    // A 2 x 2 picture (bottom-up, 24 bits) stretched into a 160-unit square.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // Pixels are stored blue, green, red, so the first row is red then green. Two pixels take 6
    // bytes, padded to 8 because DIB rows are DWORD aligned.
    const BYTE bits[] = {0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // rows of 8 bytes
    EXPECT_EQ(StretchDIBits(dc, 500, 600, 160, 160, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY),
              2);
    RECT r{100, 100, 300, 150};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &r, grey);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    SelectObject(dc, pen);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 2000, 20);
    SelectObject(dc, GetStockObject(BLACK_PEN));

    // A picture drawn the transparent way: a mask ANDed on, then the image ORed.
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
    HGDIOBJ oldBm = SelectObject(mem, mask);
    SetPixel(mem, 0, 0, RGB(0, 0, 0));       // opaque
    SetPixel(mem, 1, 0, RGB(255, 255, 255)); // transparent
    // Blitting a monochrome bitmap to a colour DC turns 0 bits into the text colour and 1 bits
    // into the background colour. Black and white are therefore needed for SRCAND to clear the
    // opaque pixel and keep the other.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    StretchBlt(dc, 800, 800, 200, 100, mem, 0, 0, 2, 1, SRCAND);
    HBITMAP image = CreateBitmap(2, 1, 1, 32, nullptr);
    SelectObject(mem, image);
    SetPixel(mem, 0, 0, RGB(200, 10, 10));
    // Black where the mask is transparent, so that ORing the image leaves the destination there
    // unchanged.
    SetPixel(mem, 1, 0, RGB(0, 0, 0));
    StretchBlt(dc, 800, 800, 200, 100, mem, 0, 0, 2, 1, SRCPAINT);
    // Takes the image out of the memory DC before both are deleted.
    SelectObject(mem, oldBm);
    DeleteDC(mem);
    DeleteObject(mask);
    DeleteObject(image);
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    DeleteObject(grey);
    DeleteObject(pen);

    const Page& page = OnlyPage();
    auto pictures = page.Pictures();
    // Three blits give two pictures: the DIB, and the mask and image merged into one whose masked
    // pixel has alpha 0.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->dst.left, 500);
    EXPECT_EQ(pictures[0]->dst.top, 600);
    EXPECT_EQ(pictures[0]->dst.right, 660);
    EXPECT_EQ(pictures[0]->dst.bottom, 760);
    // Top row first: the DIB's second row (black, black), then (red, green).
    EXPECT_EQ(pictures[0]->picture.argb,
              (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFFFF0000, 0xFF00FF00}));
    EXPECT_EQ(pictures[1]->dst.left, 800);
    EXPECT_EQ(pictures[1]->picture.argb, (std::vector<uint32_t>{0xFFC80A0A, 0x00000000}));

    // The flags catch an item that was never recorded, since the checks inside the loop would then
    // simply not run.
    bool sawFill = false, sawLine = false;
    for (const auto& item : page.items) {
        if (auto* f = std::get_if<pl::print::FillItem>(&item)) {
            ASSERT_EQ(f->rects.size(), 1u);
            EXPECT_EQ(f->color, RGB(128, 128, 128));
            EXPECT_EQ(f->rects[0].left, 100);
            EXPECT_EQ(f->rects[0].bottom, 150);
            sawFill = true;
        }
        if (auto* l = std::get_if<pl::print::LineItem>(&item)) {
            EXPECT_EQ(l->width, 3);
            EXPECT_EQ(l->color, RGB(0, 0, 255));
            EXPECT_EQ(l->to.x, 2000);
            sawLine = true;
        }
    }
    EXPECT_TRUE(sawFill);
    EXPECT_TRUE(sawLine);
}

BOOL CALLBACK StopAtOnce(HDC, int) {
    return FALSE;
}

TEST_F(PrintTest, AbortedAndFailedDocumentsPrintNothing) {
    // Runs one document on a fresh DC and returns what the callback returned. DeleteDC comes after
    // the callback, so a document it left open is dropped there. The refused second StartDoc must
    // not disturb the first, which the "kept" text confirms.
    auto run = [&](const char* name, auto&& between) {
        HDC dc = MakeDC();
        DOCINFO di{sizeof(DOCINFO), name, nullptr, nullptr, 0};
        int job = StartDoc(dc, &di);
        EXPECT_GT(job, 0);
        EXPECT_EQ(StartDoc(dc, &di), SP_ERROR); // one document at a time
        int r = between(dc);
        DeleteDC(dc);
        return r;
    };
    // Drawing before the first page goes nowhere; the page then prints.
    run("outside a page", [](HDC dc) {
        TextOut(dc, 0, 0, "lost", 4);
        StartPage(dc);
        TextOut(dc, 0, 0, "kept", 4);
        EndPage(dc);
        return EndDoc(dc);
    });
    ASSERT_EQ(recorder->Documents().size(), 1u);
    EXPECT_EQ(TextsOf(recorder->Documents()[0].pages.at(0)), (std::vector<std::string>{"kept"}));

    // AbortDoc closes the document, so the EndDoc after it finds none open and reports SP_ERROR.
    EXPECT_EQ(run("aborted",
                  [](HDC dc) {
                      StartPage(dc);
                      EndPage(dc);
                      AbortDoc(dc);
                      return EndDoc(dc);
                  }),
              SP_ERROR);
    EXPECT_EQ(run("stopped by its abort procedure",
                  [](HDC dc) {
                      // The procedure is asked at EndPage, so the cancellation shows up as that
                      // call's result.
                      SetAbortProc(dc, StopAtOnce);
                      StartPage(dc);
                      return EndPage(dc);
                  }),
              SP_APPABORT);
    run("deleted while open", [](HDC dc) { return StartPage(dc); });
    // Still the one document from the first run: the aborted, stopped and deleted ones left no
    // record.
    EXPECT_EQ(recorder->Documents().size(), 1u);

    recorder->FailWith("out of paper");
    // The answer is set before the run because the failure raises a message box during it.
    pl::user::AnswerNextMessageBox(IDOK);
    EXPECT_EQ(run("failed",
                  [](HDC dc) {
                      StartPage(dc);
                      EndPage(dc);
                      return EndDoc(dc);
                  }),
              SP_ERROR);
    // SetUp cleared the log, so a count of one also shows that the earlier cancelled documents
    // raised no box.
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_NE(pl::user::MessageBoxLog()[0].text.find("out of paper"), std::string::npos);
    EXPECT_EQ(recorder->Documents().size(), 1u);
    EXPECT_EQ(StartDoc(nullptr, nullptr), SP_ERROR);
    HDC mem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StartPage(mem), SP_ERROR); // not a printer
    DeleteDC(mem);
}

} // namespace
