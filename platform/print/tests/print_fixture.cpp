/*
 * Puts the shared desktop, clock and dialog logs into a known headless state around each test, and
 * prints documents and reads them back. Setup clears those globals before it creates the recorder,
 * and teardown drops the recorder before it clears them again. PrintLines drives a document from
 * StartDoc to EndDoc on a DC the caller still owns. Text from a PDF runs from RunTool through
 * PdfText to Lines.
 */
#include "platform/print/tests/print_fixture.h"

#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "testing/run_program.h"

#include <cstdlib>
#include <sstream>

namespace printtest {

void PrintTest::SetUp() {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::user::Reset();
    pl::user::ClearMessageBoxLog();
    pl::clock::UseVirtual(true);
    pl::print::ClearPrintDialogLog();
    // Never the machine's printers: a scheduler address nobody listens on.
    setenv("CUPS_SERVER", (temp / "no-scheduler.sock").c_str(), 1);
    recorder = std::make_unique<pl::print::RecordingPrinter>();
}

void PrintTest::TearDown() {
    recorder.reset();
    pl::print::ClearPrintDialogLog();
    pl::user::ClearMessageBoxLog();
    pl::user::Reset();
    pl::clock::UseVirtual(false);
}

HDC PrintTest::MakeDC(const DEVMODE* mode, const char* printer, const char* output) {
    return CreateDC("winspool", printer ? printer : "Recorder", output, mode);
}

const pl::print::Page& PrintTest::OnlyPage() {
    // Static, so the returned reference stays valid when the recorder holds no page. EXPECT_EQ
    // does not leave the function, so the size is tested again before indexing.
    static const pl::print::Page none;
    const auto& docs = recorder->Documents();
    EXPECT_EQ(docs.size(), 1u);
    if (docs.size() != 1)
        return none;
    EXPECT_EQ(docs[0].pages.size(), 1u);
    return docs[0].pages.empty() ? none : docs[0].pages[0];
}

std::vector<std::string> PrintTest::TextsOf(const pl::print::Page& page) {
    std::vector<std::string> out;
    for (const auto* t : page.Texts())
        out.push_back(t->run.text);
    return out;
}

int PrintLines(HDC dc, const char* docName, const std::vector<std::string>& lines, const char* face,
               int points) {
    DOCINFO di{sizeof(DOCINFO), docName, nullptr, nullptr, 0};
    // On failure no font exists yet; an opened document stays open until the caller deletes the
    // DC.
    if (StartDoc(dc, &di) <= 0 || StartPage(dc) <= 0)
        return SP_ERROR;
    // Sizes are in tenths of a point, so 11 becomes 110.
    HFONT f = pl::CreatePointFont(points * 10, face, GetDeviceCaps(dc, LOGPIXELSY));
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int y = GetDeviceCaps(dc, LOGPIXELSY); // an inch down
    for (const std::string& l : lines) {
        TextOut(dc, GetDeviceCaps(dc, LOGPIXELSX), y, l.c_str(), static_cast<int>(l.size()));
        y += tm.tmHeight + tm.tmExternalLeading;
    }
    // A font still selected into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(f);
    if (EndPage(dc) <= 0)
        return SP_ERROR;
    return EndDoc(dc);
}

std::string RunTool(const std::string& tool, const std::vector<std::string>& args,
                    const std::string& scratch, bool* ok) {
    ov::testing::ProgramRun r = ov::testing::RunProgram(tool, args, scratch);
    if (ok)
        *ok = r.code == 0;
    // Fails the test even when the caller passes ok, which only lets it stop early.
    if (r.code != 0)
        ADD_FAILURE() << tool << " failed (" << r.code << "): " << r.err;
    return r.code == 0 ? r.out : std::string();
}

std::string PdfText(const std::string& pdf, const std::string& scratch) {
    return RunTool(OV_PDFTOTEXT, {"-layout", pdf, "-"}, scratch);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        // pdftotext ends pages with a form feed, trimmed here like a blank.
        size_t a = l.find_first_not_of(" \t\f"), b = l.find_last_not_of(" \t\f\r");
        if (a != std::string::npos)
            out.push_back(l.substr(a, b - a + 1));
    }
    return out;
}

} // namespace printtest
