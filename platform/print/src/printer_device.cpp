// Printer DCs: the device that records pages, and the Win32 document calls.
#include "platform/print/src/printer_device.h"

#include "platform/base/errors.h"
#include "platform/gdi/surface.h"
#include "platform/print/src/devmode.h"

#include <algorithm>
#include <cstdio>

namespace pl::print {

namespace {

// Records what is drawn on a printer DC as items on pages and passes the finished document to a
// spooler. CreateDC finds the printer by name and builds the device; the global document calls
// look that device up from the HDC and forward to it. The order is StartDoc, StartPage, drawing,
// EndPage, EndDoc: doc_ holds the open document, and inPage_ says whether its last page takes
// items. Nothing reaches the spooler before EndDoc, so an earlier abort leaves no output.
COLORREF Colour(uint32_t xrgb) {
    return XrgbToColorref(xrgb & 0xFFFFFF);
}

bool Contains(const Region& clip, const RECT& r) {
    return Region(r).Subtract(clip).Empty();
}

int NextJob() {
    static int job = 0;
    return ++job;
}

} // namespace

PrinterDevice::PrinterDevice(PrinterInfo printer, Spooler* spooler, PageSetup setup,
                             std::string output)
    : printer_(std::move(printer)), spooler_(spooler), setup_(setup), output_(std::move(output)) {}

PrinterDevice::~PrinterDevice() = default; // an open document is dropped

SIZE PrinterDevice::Size() const {
    RECT p = setup_.Printable();
    return SIZE{p.right - p.left, p.bottom - p.top};
}

// Resolution values describe the printable area, the PHYSICAL ones the sheet. Letter at 300 dpi is
// 2550 pixels wide with margins of 75, so HORZRES is 2400 and PHYSICALOFFSETX 75. An index without
// a case gives nullopt, not 0, which is a real answer for the scaling factors.
std::optional<int> PrinterDevice::Caps(int index) const {
    const SIZE paper = setup_.Paper();
    const RECT p = setup_.Printable();
    const int dpi = setup_.dpi;
    switch (index) {
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZSIZE:
        // Pixels to whole millimetres, rounded down: 2400 * 254 / 3000 gives 203. The LL constants
        // keep the product in 64 bits.
        return static_cast<int>((p.right - p.left) * 254LL / (dpi * 10LL));
    case VERTSIZE:
        return static_cast<int>((p.bottom - p.top) * 254LL / (dpi * 10LL));
    case HORZRES:
    case DESKTOPHORZRES:
        return p.right - p.left;
    case VERTRES:
    case DESKTOPVERTRES:
        return p.bottom - p.top;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case PHYSICALWIDTH:
        return paper.cx;
    case PHYSICALHEIGHT:
        return paper.cy;
    case PHYSICALOFFSETX:
        return p.left;
    case PHYSICALOFFSETY:
        return p.top;
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 0;
    case BITSPIXEL:
        return 24;
    case ASPECTX:
    case ASPECTY:
        return dpi;
    case ASPECTXY:
        return static_cast<int>(dpi * 1.41421356 + 0.5);
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return std::nullopt;
    }
}

// An empty result means the item needs no clipping, because its bounds lie wholly inside the clip.
Clip PrinterDevice::ClipFor(const Region& clip, const RECT& bounds) const {
    if (Contains(clip, bounds))
        return {};
    return clip.Rects();
}

void PrinterDevice::Fill(const Region& area, uint32_t xrgb) {
    if (Page* page = Current())
        page->items.push_back(FillItem{area.Rects(), Colour(xrgb)});
}

void PrinterDevice::Line(POINT from, POINT to, int width, int style, uint32_t xrgb,
                         const Region& clip) {
    Page* page = Current();
    if (!page)
        return;
    int w = std::max(1, width);
    // Widened by the full pen width on each side, more than the half that overhangs: a line from
    // (10,10) to (50,10) of width 4 gets 6,6 to 54,14.
    RECT b{std::min(from.x, to.x) - w, std::min(from.y, to.y) - w, std::max(from.x, to.x) + w,
           std::max(from.y, to.y) + w};
    page->items.push_back(LineItem{from, to, w, style, Colour(xrgb), ClipFor(clip, b)});
}

void PrinterDevice::Text(gdi::TextRun run, const Region& clip) {
    Page* page = Current();
    if (!page || run.glyphs.empty())
        return;
    RECT b{run.x, run.baseline - run.ascent, run.x + run.width, run.baseline + run.descent};
    if (clip.Empty() || !clip.Intersects(b))
        return;
    Clip c = ClipFor(clip, b);
    page->items.push_back(TextItem{std::move(run), std::move(c)});
}

void PrinterDevice::Picture(const RECT& dst, gdi::SinkPicture picture, const Region& clip) {
    Page* page = Current();
    if (!page || picture.width <= 0 || picture.height <= 0 || !clip.Intersects(dst))
        return;
    Clip c = ClipFor(clip, dst);
    page->items.push_back(PictureItem{dst, std::move(picture), std::move(c)});
}

gdi::SinkPicture* PrinterDevice::PictureAt(const RECT& dst, int width, int height) {
    Page* page = Current();
    if (!page || page->items.empty())
        return nullptr;
    // Only the last item qualifies, since changing an earlier picture would alter what later items
    // were drawn over. The pointer leads into the page's item list, so it must not be kept once
    // another item is recorded.
    auto* last = std::get_if<PictureItem>(&page->items.back());
    if (!last || !EqualRect(&last->dst, &dst) || last->picture.width != width ||
        last->picture.height != height)
        return nullptr;
    return &last->picture;
}

int PrinterDevice::StartDoc(const DOCINFO* info) {
    if (doc_ || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    doc_.emplace();
    doc_->name = info->lpszDocName ? info->lpszDocName : "";
    // A file named in DOCINFO wins over the one given to CreateDC; both may be missing.
    doc_->output = info->lpszOutput ? info->lpszOutput : output_;
    doc_->printer = printer_.name;
    doc_->setup = setup_;
    job_ = NextJob();
    return job_;
}

int PrinterDevice::StartPage() {
    if (!doc_ || inPage_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // The page must exist before inPage_ is set, since Current() takes pages.back() on the
    // strength of that flag.
    doc_->pages.emplace_back();
    inPage_ = true;
    return 1;
}

int PrinterDevice::EndPage() {
    if (!doc_ || !inPage_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // The page is closed before the abort procedure runs, so anything it draws on this DC is
    // dropped. A zero from it throws away the whole document, earlier pages included.
    inPage_ = false;
    if (abortProc_ && !abortProc_(hdc_, 0)) {
        AbortDoc();
        return SP_APPABORT;
    }
    return 1;
}

int PrinterDevice::AbortDoc() {
    if (!doc_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Both are cleared together: Current() dereferences doc_ whenever inPage_ is true.
    doc_.reset();
    inPage_ = false;
    return 1;
}

int PrinterDevice::EndDoc() {
    if (!doc_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Closing a page left open can run the abort procedure, which may drop the document; hence the
    // second look at doc_.
    if (inPage_)
        EndPage();
    if (!doc_)
        return SP_APPABORT;
    // The document leaves the device before printing, so a new StartDoc is accepted whether or not
    // this one succeeds.
    Document doc = std::move(*doc_);
    doc_.reset();
    std::string error;
    bool ok = spooler_ && spooler_->Print(printer_, doc, error);
    if (!spooler_)
        error = "the printer is no longer there";
    if (!ok) {
        std::fprintf(stderr, "print: \"%s\" on %s: %s\n", doc.name.c_str(), printer_.name.c_str(),
                     error.c_str());
        std::string text = "The document \"" + doc.name + "\" could not be printed on " +
                           printer_.name + ":\n" + error;
        MessageBox(nullptr, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
        // Set after the message box, whose own calls could otherwise overwrite the error code.
        SetLastError(ERROR_WRITE_FAULT);
        return SP_ERROR;
    }
    return 1;
}

PrinterDevice* DeviceOf(HDC hdc) {
    return dynamic_cast<PrinterDevice*>(SinkOf(hdc));
}

} // namespace pl::print

using pl::print::DeviceOf;

HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR output, const DEVMODE* mode) {
    pl::print::PrinterInfo printer;
    pl::print::Spooler* spooler = device ? pl::print::FindPrinter(device, printer) : nullptr;
    if (!spooler) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    pl::print::PageSetup setup;
    setup.dpi = printer.dpi;
    if (mode)
        pl::print::ApplyDevMode(*mode, setup);
    std::string out = output && printer.toFile ? output : "";
    auto dev = std::make_shared<pl::print::PrinterDevice>(printer, spooler, setup, out);
    HDC hdc = pl::CreateSinkDC(dev);
    // The DC is made from the device, so its handle can be filled in only afterwards; EndPage
    // passes it to the abort procedure.
    dev->SetHandle(hdc);
    return hdc;
}

// Declares dev and returns from the calling function on failure, so it belongs at the top of a
// function returning int.
#define DEVICE_OR_ERROR(hdc)                                                                       \
    pl::print::PrinterDevice* dev = DeviceOf(hdc);                                                 \
    if (!dev) {                                                                                    \
        SetLastError(ERROR_INVALID_HANDLE);                                                        \
        return SP_ERROR;                                                                           \
    }

int StartDoc(HDC hdc, const DOCINFO* info) {
    DEVICE_OR_ERROR(hdc);
    return dev->StartDoc(info);
}
int EndDoc(HDC hdc) {
    DEVICE_OR_ERROR(hdc);
    return dev->EndDoc();
}
int StartPage(HDC hdc) {
    DEVICE_OR_ERROR(hdc);
    return dev->StartPage();
}
int EndPage(HDC hdc) {
    DEVICE_OR_ERROR(hdc);
    return dev->EndPage();
}
int AbortDoc(HDC hdc) {
    DEVICE_OR_ERROR(hdc);
    return dev->AbortDoc();
}
int SetAbortProc(HDC hdc, ABORTPROC proc) {
    DEVICE_OR_ERROR(hdc);
    dev->SetAbortProc(proc);
    return 1;
}
