#pragma once
// A printer DC's device: its page setup and capabilities, the document
// and the page being recorded, and where the finished document goes.
#include "platform/print/print.h"

#include <optional>

namespace pl::print {

class PrinterDevice : public gdi::DeviceSink {
public:
    PrinterDevice(PrinterInfo printer, Spooler* spooler, PageSetup setup, std::string output);
    ~PrinterDevice() override;

    void SetHandle(HDC hdc) { hdc_ = hdc; }
    const PageSetup& Setup() const { return setup_; }

    SIZE Size() const override;
    std::optional<int> Caps(int index) const override;
    void Fill(const Region& area, uint32_t xrgb) override;
    void Line(POINT from, POINT to, int width, int style, uint32_t xrgb,
              const Region& clip) override;
    void Text(gdi::TextRun run, const Region& clip) override;
    void Picture(const RECT& dst, gdi::SinkPicture picture, const Region& clip) override;
    gdi::SinkPicture* PictureAt(const RECT& dst, int width, int height) override;

    int StartDoc(const DOCINFO* info);
    int EndDoc();
    int StartPage();
    int EndPage();
    int AbortDoc();
    void SetAbortProc(ABORTPROC proc) { abortProc_ = proc; }

private:
    // Drawing outside a page goes nowhere, as on a printer.
    Page* Current() { return inPage_ ? &doc_->pages.back() : nullptr; }
    Clip ClipFor(const Region& clip, const RECT& bounds) const;

    PrinterInfo printer_;
    Spooler* spooler_;
    PageSetup setup_;
    std::string output_;
    HDC hdc_ = nullptr;
    ABORTPROC abortProc_ = nullptr;
    std::optional<Document> doc_;
    bool inPage_ = false;
    int job_ = 0;
};

// The device behind a printer DC; null for other DCs.
PrinterDevice* DeviceOf(HDC hdc);
// The spooler that serves a printer of that name, and the printer.
Spooler* FindPrinter(const std::string& name, PrinterInfo& out);
// The printer the dialogs start with.
PrinterInfo DefaultPrinter();

} // namespace pl::print
