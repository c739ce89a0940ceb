// The print and print-setup dialogs on the headless desktop, answered from
// the test through their controls; the framework's CPrintDialog and the
// application's printer choice over them.
#include "platform/print/tests/print_fixture.h"

#include "platform/afx/win/afxwin.h"
#include "platform/screen/headless_screen.h"
#include "testing/temp_dir.h"

#include <cstring>

using namespace printtest;
using ov::testing::HostFileExists;

namespace {

// Opens the print dialogs on the headless desktop and checks what they hand back. PrintDlg does
// not return until its dialog closes, so a test queues its answer first and then makes the call.
// The choices come back in pd, whose DEVMODE and DEVNAMES handles carry them into the next dialog
// of the same test. Where a DC is printed on, the recorder or the PDF shows whether the choices
// reached the document. The last test goes the same way through CWinApp and CPrintDialog.
template <typename F> void Answer(F set) {
    pl::print::PrintDialogAnswer a;
    set(a);
    pl::print::AnswerNextPrintDialog(a);
}

// Saves the desktop while a dialog is up (the dialogs' look, for the eye).
void ShootWhenShown(const std::string& png) {
    pl::print::OnPrintDialogShown([png](HWND) {
        pl::user::RunUntilIdle();
        auto& screen = static_cast<pl::HeadlessScreen&>(pl::GetScreen());
        screen.SavePng(png);
    });
}

std::string DeviceOf(HGLOBAL names) {
    auto* p = static_cast<const char*>(GlobalLock(names));
    DEVNAMES dn;
    std::memcpy(&dn, p, sizeof dn);
    // The offset counts characters from the start of the block, header included; the name is
    // copied before the block is unlocked.
    std::string device = p + dn.wDeviceOffset;
    GlobalUnlock(names);
    return device;
}

DEVMODE ModeOf(HGLOBAL mode) {
    DEVMODE m;
    std::memcpy(&m, GlobalLock(mode), sizeof m);
    GlobalUnlock(mode);
    return m;
}

class DialogTest : public PrintTest {
protected:
    // The caller owns the DC and both handles after PrintDlg, so they are released here. The block
    // handler goes too, as it may hold references to a finished test's locals.
    void TearDown() override {
        if (pd.hDC)
            DeleteDC(pd.hDC);
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
        pl::user::SetBlockHandler(nullptr);
        CGdiObject::DeleteTempMap();
        CDC::DeleteTempMap();
        CWnd::DeleteTempMap();
        PrintTest::TearDown();
    }
    PRINTDLG pd = [] {
        PRINTDLG p{};
        p.lStructSize = sizeof(p);
        p.Flags = PD_RETURNDC | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION;
        p.nMinPage = p.nMaxPage = p.nFromPage = p.nToPage = 1;
        return p;
    }();
};

TEST_F(DialogTest, PrintDialogHandsBackTheChosenPrinterCopiesAndADC) {
    ShootWhenShown(std::string(PRINT_TEST_OUT_DIR) + "/print_dialog.png");
    Answer([&](pl::print::PrintDialogAnswer& a) {
        a.result = IDOK;
        a.printer = "Recorder";
        a.copies = 3;
    });
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_EQ(pl::print::PrintDialogLog().size(), 1u);
    const auto& shown = pl::print::PrintDialogLog()[0];
    EXPECT_FALSE(shown.setup);
    // An exact list: the test spooler precedes the file printer, and a CUPS queue on the machine
    // would make this fail.
    EXPECT_EQ(shown.printers, (std::vector<std::string>{"Recorder", pl::print::kFilePrinterName}));
    EXPECT_EQ(shown.selected, "Recorder");
    EXPECT_EQ(DeviceOf(pd.hDevNames), "Recorder");
    EXPECT_EQ(ModeOf(pd.hDevMode).dmCopies, 3);
    EXPECT_EQ(pd.nCopies, 1); // the copies travel in the DEVMODE
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);
    EXPECT_EQ(PrintLines(pd.hDC, "copies", {"three"}), 1);
    ASSERT_EQ(recorder->Documents().size(), 1u);
    // StartDoc copies the DC's setup into the document, so the 3 shows that the DC was made with
    // the dialog's DEVMODE.
    EXPECT_EQ(recorder->Documents()[0].setup.copies, 3);

    // Cancel: nothing handed back, no error.
    Answer([&](pl::print::PrintDialogAnswer& a) { a.result = IDCANCEL; });
    HDC before = pd.hDC;
    EXPECT_FALSE(PrintDlg(&pd));
    // Zero tells a cancelled dialog from one that failed, as PrintDlg returns FALSE for both.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, before);
}

TEST_F(DialogTest, SetupChoosesOrientationAndPaperThatThePrintDialogKeeps) {
    ShootWhenShown(std::string(PRINT_TEST_OUT_DIR) + "/print_setup.png");
    // PD_RETURNDC is left out, so no DC is expected back; the choices stay in hDevMode for the
    // second dialog.
    pd.Flags = PD_PRINTSETUP;
    Answer([&](pl::print::PrintDialogAnswer& a) {
        a.orientation = DMORIENT_LANDSCAPE;
        a.paper = DMPAPER_A4;
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_TRUE(pl::print::PrintDialogLog().at(0).setup);
    EXPECT_EQ(pd.hDC, nullptr);
    DEVMODE m = ModeOf(pd.hDevMode);
    EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(m.dmPaperSize, DMPAPER_A4);

    // Stops the screenshot callback, so the second dialog is not saved over print_setup.png.
    pl::print::OnPrintDialogShown(nullptr);
    pd.Flags = PD_RETURNDC | PD_USEDEVMODECOPIES | PD_NOPAGENUMS;
    Answer([&](pl::print::PrintDialogAnswer& a) { a.result = IDOK; });
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDC, nullptr);
    // "Landscape means cy < cx."
    EXPECT_LT(GetDeviceCaps(pd.hDC, VERTRES), GetDeviceCaps(pd.hDC, HORZRES));
    // The 297 mm side of A4 at 300 dpi, rounded from 3507.9; landscape turns it across.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 3508);
}

TEST_F(DialogTest, WithNoPrinterTheDialogOffersPrintingToAFile) {
    // Destroying the recorder unregisters it, which leaves the file printer as the sole choice.
    recorder.reset();
    std::string out = temp / "search.pdf";
    Answer([&](pl::print::PrintDialogAnswer& a) {
        a.printer = pl::print::kFilePrinterName;
        a.file = out;
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pl::print::PrintDialogLog().at(0).printers,
              (std::vector<std::string>{pl::print::kFilePrinterName}));
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_GT(PrintLines(pd.hDC, "Orvalen Multimedia Encyclopedia Word Search", {"GLACIERS"}), 0);
    EXPECT_EQ(Lines(PdfText(out, temp.path())), (std::vector<std::string>{"GLACIERS"}));
}

TEST_F(DialogTest, AnImpossibleValueIsRefusedAndTheDialogStaysOpen) {
    pd.Flags = PD_RETURNDC; // page numbers offered, 1 to 5
    pd.nMaxPage = 5;
    pl::user::AnswerNextMessageBox(IDOK);
    // 4 lies within 1 to 5 but 9 does not, so the dialog refuses with a message box, whose answer
    // had to be queued beforehand.
    Answer([&](pl::print::PrintDialogAnswer& a) {
        a.fromPage = 4;
        a.toPage = 9;
    });
    bool cancelled = false;
    HWND dlg = nullptr;
    pl::print::OnPrintDialogShown([&](HWND h) { dlg = h; });
    // A message box disables its owner while it is up, so an enabled dialog with a logged box
    // means the refusal has been closed. The cancelled flag keeps the handler from posting a
    // second time.
    pl::user::SetBlockHandler([&] {
        // Once the refusal has been shown and closed, the user gives up.
        if (!dlg || cancelled || pl::user::MessageBoxLog().empty() || !IsWindowEnabled(dlg))
            return false;
        cancelled = true;
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].text,
              "This value is not in the page range.\nEnter a number between 1 and 5.");

    // The handler is still installed but does nothing now, since cancelled stays true. 2 to 4 fits
    // the range and is accepted.
    Answer([&](pl::print::PrintDialogAnswer& a) {
        a.fromPage = 2;
        a.toPage = 4;
    });
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 4);
}

// The framework: the reference lists' way of printing through the
// application's print dialog, and File Print Setup changing what it gives.
TEST_F(DialogTest, TheApplicationKeepsThePrinterChoiceAcrossDialogs) {
    CWinApp app("Orvalen 2001");
    PRINTDLG defaults{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&defaults));
    EXPECT_EQ(DeviceOf(defaults.hDevNames), "Recorder");

    Answer([&](pl::print::PrintDialogAnswer& a) { a.orientation = DMORIENT_LANDSCAPE; });
    app.OnFilePrintSetup();
    // The application keeps the choice in m_hDevMode; the landscape DC below shows that
    // DoPrintDialog starts from it.
    EXPECT_EQ(ModeOf(app.m_hDevMode).dmOrientation, DMORIENT_LANDSCAPE);

    CPrintDialog dlg(FALSE);
    Answer([&](pl::print::PrintDialogAnswer& a) { a.result = IDOK; });
    ASSERT_EQ(app.DoPrintDialog(&dlg), IDOK);
    EXPECT_EQ(dlg.GetDeviceName(), "Recorder");
    EXPECT_EQ(dlg.GetDriverName(), "winspool");
    EXPECT_EQ(dlg.GetCopies(), 1);
    HDC h = dlg.GetPrinterDC();
    ASSERT_NE(h, nullptr);
    CDC dc;
    dc.Attach(h);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    CFont body;
    body.CreatePointFont(110, "Arial", &dc);
    LOGFONT lf;
    body.GetLogFont(&lf);
    // The 110 is in tenths of a point: 11 * 300 / 72 is 45.8, rounded to 46, and negative because
    // it is a character height, not a cell height.
    EXPECT_EQ(lf.lfHeight, -46);
    ASSERT_GT(dc.StartDoc("Orvalen Multimedia Encyclopedia Topic Search"), 0);
    dc.StartPage();
    CFont* old = dc.SelectObject(&body);
    dc.TextOut(200, 100, CString("MOUNTAINS"));
    dc.SelectObject(old);
    dc.EndPage();
    dc.EndDoc();
    // Detached first, because a CDC still holding the handle would delete it again in its
    // destructor.
    dc.Detach();
    DeleteDC(h);
    ASSERT_EQ(recorder->Documents().size(), 1u);
    EXPECT_EQ(recorder->Documents()[0].setup.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(TextsOf(recorder->Documents()[0].pages.at(0)),
              (std::vector<std::string>{"MOUNTAINS"}));

    HDC screen = CreateCompatibleDC(nullptr);
    CDC memory;
    memory.Attach(screen);
    EXPECT_FALSE(memory.IsPrinting());
    memory.Detach();
    DeleteDC(screen);

    CPrintDialog cancelled(FALSE);
    Answer([&](pl::print::PrintDialogAnswer& a) { a.result = IDCANCEL; });
    EXPECT_EQ(app.DoPrintDialog(&cancelled), IDCANCEL);
    EXPECT_EQ(cancelled.GetPrinterDC(), nullptr);
}

} // namespace
