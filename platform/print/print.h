#pragma once
// The layer's printing underneath the Win32 calls: what a printed page holds
// (a display list in device units), where documents go (the user's printers
// through CUPS, PDF files, or a recording printer in tests), and the print
// dialogs as tests answer them.
#include "platform/gdi/device_sink.h"
#include "platform/print/winspool.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace pl::print {

// Paper, orientation and resolution of a printer DC. Device units are
// pixels at dpi; drawing starts at the printable area's top left corner.
struct PageSetup {
    int dpi = 300;
    short paper = DMPAPER_LETTER;
    short orientation = DMORIENT_PORTRAIT;
    int copies = 1;
    SIZE Paper() const;     // the sheet, as oriented
    RECT Printable() const; // on the sheet: a quarter of an inch in from every edge
};
// "Letter", "A4" or "Legal"; the papers the setup dialog offers.
const char* PaperName(short paper);
const std::vector<short>& Papers();

// ---- The display list ----
// Clip rectangles in device units; none when the item is not clipped.
using Clip = std::vector<RECT>;

struct TextItem {
    gdi::TextRun run; // font, position, glyphs and colour as drawn
    Clip clip;
    int Top() const { return run.baseline - run.ascent; }
    std::string Face() const { return run.font.lfFaceName; }
};
struct FillItem {
    std::vector<RECT> rects;
    COLORREF color = 0;
};
struct LineItem {
    POINT from{}, to{};
    int width = 1;
    int style = PS_SOLID;
    COLORREF color = 0;
    Clip clip;
};
struct PictureItem {
    RECT dst{};
    gdi::SinkPicture picture;
    Clip clip;
};
using Item = std::variant<TextItem, FillItem, LineItem, PictureItem>;

struct Page {
    std::vector<Item> items;
    std::vector<const TextItem*> Texts() const;
    std::vector<const PictureItem*> Pictures() const;
};

struct Document {
    std::string name;   // the DOCINFO name
    std::string output; // a file to print into, when not empty
    std::string printer;
    PageSetup setup;
    std::vector<Page> pages;
};

// The document as a PDF: vector text in the faces it was measured with
// (text extraction reads it back), pictures and fills. Empty on failure,
// with the reason in error.
std::string RenderPdf(const Document& doc, std::string& error);
// Writes the PDF whole or not at all (a temporary file, then a rename).
bool WritePdf(const Document& doc, const std::string& hostPath, std::string& error);

// ---- Printers ----
struct PrinterInfo {
    std::string name;  // as the dialogs list it and CreateDC takes it
    std::string where; // location or description
    bool isDefault = false;
    bool toFile = false; // prints into a PDF file
    int dpi = 300;
};

class Spooler {
public:
    virtual ~Spooler() = default;
    virtual std::vector<PrinterInfo> Printers() = 0;
    // Prints a finished document; false with the reason when it could not.
    virtual bool Print(const PrinterInfo& printer, const Document& doc, std::string& error) = 0;
};

// Spoolers a test supplies come first in the printer list; the user's
// printers (CUPS) and "Print to File (PDF)" follow. With no printer at all
// the file printer is still there, and it is the default when no other is.
void AddSpooler(Spooler* spooler);
void RemoveSpooler(Spooler* spooler);
std::vector<PrinterInfo> Printers();
extern const char* const kFilePrinterName; // "Print to File (PDF)"

// A printer that keeps what it is sent, for tests: listed first and the
// default while it lives.
class RecordingPrinter : public Spooler {
public:
    explicit RecordingPrinter(std::string name = "Recorder", int dpi = 300);
    ~RecordingPrinter() override;
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;
    std::vector<PrinterInfo> Printers() override;
    bool Print(const PrinterInfo& printer, const Document& doc, std::string& error) override;
    const std::vector<Document>& Documents() const { return documents_; }
    // Makes the next documents fail with this reason (empty: succeed again).
    void FailWith(std::string reason) { failure_ = std::move(reason); }

private:
    std::string name_;
    int dpi_;
    std::string failure_;
    std::vector<Document> documents_;
};

// The host path a file name from the print dialog names: a Windows path
// through the drive table, "~/..." in the home folder, an absolute host
// path as it is, anything else in the home folder.
std::string OutputHostPath(const std::string& fileName);
// What the dialog proposes for the file printer.
std::string DefaultOutputName();

// ---- The dialogs as tests see them ----
// Each queued answer is given to the next dialog once it is shown and
// painted: the named printer is picked in the list, copies, page range,
// orientation, paper and file name are typed or clicked in, then OK (or
// Cancel) is pressed. Empty or zero fields leave the dialog's own value.
struct PrintDialogAnswer {
    int result = IDOK;
    std::string printer;
    int copies = 0;
    int fromPage = 0, toPage = 0; // both set: "Pages" with that range
    short orientation = 0;        // setup dialog
    short paper = 0;              // setup dialog
    std::string file;
};
void AnswerNextPrintDialog(PrintDialogAnswer answer);
struct PrintDialogRecord {
    bool setup = false; // the print-setup dialog
    DWORD flags = 0;
    std::vector<std::string> printers;
    std::string selected; // when shown
};
const std::vector<PrintDialogRecord>& PrintDialogLog();
void ClearPrintDialogLog();
// Called with the dialog's window just before a queued answer is given.
void OnPrintDialogShown(std::function<void(HWND)> f);

} // namespace pl::print
