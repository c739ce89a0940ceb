// Paper sizes, the printer list and its spoolers: test spoolers, the user's
// printers and the file printer, and the recording printer of the tests.
#include "platform/fs/path.h"
#include "platform/print/src/cups_spooler.h"
#include "platform/print/src/printer_device.h"

#include <algorithm>
#include <cstdlib>

namespace pl::print {

// Turns paper ids into device pixels and gathers printers from the spoolers. AllSpoolers sets the
// order, test spoolers first, then CUPS, then the file printer, and that order settles both the
// default printer and which of two equal names FindPrinter returns. Printing to a file resolves
// the document's output name to a host path and writes a PDF there. A RecordingPrinter registers
// itself for its lifetime and keeps the documents it accepts.
const char* const kFilePrinterName = "Print to File (PDF)";

namespace {

struct PaperInfo {
    short id;
    const char* name;
    int width, height; // in tenths of a millimetre
};
const PaperInfo kPapers[] = {
    {DMPAPER_LETTER, "Letter", 2159, 2794},
    {DMPAPER_A4, "A4", 2100, 2970},
    {DMPAPER_LEGAL, "Legal", 2159, 3556},
};

const PaperInfo& PaperOf(short id) {
    for (const PaperInfo& p : kPapers)
        if (p.id == id)
            return p;
    return kPapers[0];
}

// 254 tenths of a millimetre make an inch, and adding 127 rounds to the nearest pixel: A4's 2970
// at 300 dpi is 3507.9 and gives 3508.
int ToDevice(int tenthsMm, int dpi) {
    return static_cast<int>((static_cast<long long>(tenthsMm) * dpi + 127) / 254);
}

// Prints into the PDF file the document names.
class FileSpooler : public Spooler {
public:
    // Does not claim to be the default, so Printers() makes it the default just when it is first
    // in the list.
    std::vector<PrinterInfo> Printers() override {
        return {PrinterInfo{kFilePrinterName, "PDF file", false, true, 300}};
    }
    bool Print(const PrinterInfo&, const Document& doc, std::string& error) override {
        if (doc.pages.empty())
            return true; // nothing to print
        std::string path = OutputHostPath(doc.output.empty() ? DefaultOutputName() : doc.output);
        if (path.empty()) {
            error = "the file name \"" + doc.output + "\" names no place to write";
            return false;
        }
        return WritePdf(doc, path, error);
    }
};

std::vector<Spooler*>& TestSpoolers() {
    static std::vector<Spooler*> s;
    return s;
}

std::vector<Spooler*> AllSpoolers() {
    static CupsSpooler cups;
    static FileSpooler file;
    std::vector<Spooler*> all = TestSpoolers();
    all.push_back(&cups);
    all.push_back(&file);
    return all;
}

std::string Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "/tmp";
}

} // namespace

SIZE PageSetup::Paper() const {
    const PaperInfo& p = PaperOf(paper);
    SIZE s{ToDevice(p.width, dpi), ToDevice(p.height, dpi)};
    if (orientation == DMORIENT_LANDSCAPE)
        std::swap(s.cx, s.cy);
    return s;
}

// The margin is a quarter inch on each side: A4 portrait at 300 dpi is 2480 by 3508 and gives 75,
// 75, 2405, 3433.
RECT PageSetup::Printable() const {
    SIZE s = Paper();
    int m = dpi / 4;
    return RECT{m, m, s.cx - m, s.cy - m};
}

const char* PaperName(short paper) {
    return PaperOf(paper).name;
}

const std::vector<short>& Papers() {
    // Each id here needs an entry in kPapers, or PaperOf would treat it as Letter.
    static const std::vector<short> ids = {DMPAPER_LETTER, DMPAPER_A4, DMPAPER_LEGAL};
    return ids;
}

namespace {
template <typename T> std::vector<const T*> ItemsOf(const std::vector<Item>& items) {
    std::vector<const T*> out;
    for (const Item& i : items)
        if (auto* t = std::get_if<T>(&i))
            out.push_back(t);
    return out;
}
} // namespace

std::vector<const TextItem*> Page::Texts() const {
    return ItemsOf<TextItem>(items);
}

std::vector<const PictureItem*> Page::Pictures() const {
    return ItemsOf<PictureItem>(items);
}

// The newest goes in front, so it is first in line for the default. The pointer is not owned and
// must be removed before its object dies.
void AddSpooler(Spooler* s) {
    auto& v = TestSpoolers();
    if (s && std::find(v.begin(), v.end(), s) == v.end())
        v.insert(v.begin(), s);
}

void RemoveSpooler(Spooler* s) {
    auto& v = TestSpoolers();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

std::vector<PrinterInfo> Printers() {
    std::vector<PrinterInfo> all;
    for (Spooler* s : AllSpoolers())
        for (PrinterInfo& p : s->Printers())
            all.push_back(std::move(p));
    // One default: the first that says so, else the first printer.
    bool seen = false;
    for (PrinterInfo& p : all) {
        // Claims of no, yes, yes become no, yes, no; seen may change only after isDefault is
        // settled.
        p.isDefault = p.isDefault && !seen;
        seen = seen || p.isDefault;
    }
    if (!seen && !all.empty())
        all.front().isDefault = true;
    return all;
}

// Compares names exactly and leaves out untouched when none matches. The isDefault it returns is
// the spooler's own claim, not the single default that Printers() works out.
Spooler* FindPrinter(const std::string& name, PrinterInfo& out) {
    for (Spooler* s : AllSpoolers())
        for (PrinterInfo& p : s->Printers())
            if (p.name == name) {
                out = std::move(p);
                return s;
            }
    return nullptr;
}

PrinterInfo DefaultPrinter() {
    for (PrinterInfo& p : Printers())
        if (p.isDefault)
            return p;
    return PrinterInfo{kFilePrinterName, "PDF file", true, true, 300};
}

std::string DefaultOutputName() {
    return Home() + "/Orvalen.pdf";
}

// An empty result means there is no place to write, which FileSpooler reports as an error.
// "~/a.pdf" keeps its slash and lands in the home folder, a drive name goes through ToHostPath,
// and a plain "a.pdf" also lands in the home folder, not the working directory.
std::string OutputHostPath(const std::string& name) {
    if (name.empty())
        return {};
    if (name[0] == '/')
        return name;
    if (name.size() >= 2 && name[0] == '~' && name[1] == '/')
        return Home() + name.substr(1);
    if (name.size() >= 2 && name[1] == ':')
        return ToHostPath(name).value_or("");
    return Home() + "/" + name;
}

RecordingPrinter::RecordingPrinter(std::string name, int dpi) : name_(std::move(name)), dpi_(dpi) {
    AddSpooler(this);
}

RecordingPrinter::~RecordingPrinter() {
    RemoveSpooler(this);
}

std::vector<PrinterInfo> RecordingPrinter::Printers() {
    return {PrinterInfo{name_, "recorded", true, false, dpi_}};
}

bool RecordingPrinter::Print(const PrinterInfo&, const Document& doc, std::string& error) {
    // A failure text that is set makes the job fail and keeps it out of documents_.
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    documents_.push_back(doc);
    return true;
}

} // namespace pl::print
