// The user's printers through libcups: the destinations of the scheduler,
// and jobs sent as one PDF document each. No scheduler means no printers.
#include "platform/print/src/cups_spooler.h"

#include "platform/print/src/cups_library.h"

#include <cups/cups.h>

#include <algorithm>
#include <string>

namespace pl::print {

namespace {

// The classic calls talk to the default scheduler (CUPS_SERVER, or the
// local one), which is where the destinations came from.
struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    // The list belongs to libcups and is freed with the same count in the destructor, so entries
    // taken from it must not outlive this object.
    Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
    ~Dests() { cupsFreeDests(count, list); }
    // A copy would free the same list a second time.
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
};

// A destination with an instance becomes "queue/instance", such as "laser/draft"; Print cuts the
// name at the slash again to find the queue.
std::string NameOf(const cups_dest_t& d) {
    std::string n = d.name ? d.name : "";
    if (d.instance)
        n += std::string("/") + d.instance;
    return n;
}

// Sizes other than A4 and Legal go out as Letter.
const char* MediaOf(short paper) {
    switch (paper) {
    case DMPAPER_A4:
        return "iso_a4_210x297mm";
    case DMPAPER_LEGAL:
        return "na_legal_8.5x14in";
    default:
        return "na_letter_8.5x11in";
    }
}

} // namespace

std::vector<PrinterInfo> CupsSpooler::Printers() {
    if (!OpenCups(nullptr))
        return {};
    Dests dests;
    std::vector<PrinterInfo> out;
    for (int i = 0; i < dests.count; ++i) {
        const cups_dest_t& d = dests.list[i];
        PrinterInfo p;
        p.name = NameOf(d);
        const char* loc = cupsGetOption("printer-location", d.num_options, d.options);
        const char* info = cupsGetOption("printer-info", d.num_options, d.options);
        // An empty location counts as missing, so the description takes its place.
        p.where = loc && *loc ? loc : (info ? info : "");
        p.isDefault = d.is_default != 0;
        p.dpi = 300;
        out.push_back(std::move(p));
    }
    return out;
}

bool CupsSpooler::Print(const PrinterInfo& printer, const Document& doc, std::string& error) {
    if (doc.pages.empty())
        return true; // a job with no pages prints nothing
    if (!OpenCups(&error))
        return false;
    std::string pdf = RenderPdf(doc, error);
    if (pdf.empty())
        return false;
    // Jobs go to queues, not instances: "laser/draft" is sent to "laser". Without a slash, find
    // gives npos and the whole name is kept.
    std::string queue = printer.name.substr(0, printer.name.find('/'));
    cups_option_t* options = nullptr;
    int n = 0;
    n = cupsAddOption("media", MediaOf(doc.setup.paper), n, &options);
    if (doc.setup.copies > 1)
        n = cupsAddOption("copies", std::to_string(doc.setup.copies).c_str(), n, &options);
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), doc.name.c_str(), n, options);
    // The options are needed only to create the job, so they are freed before the result is
    // checked and no return below has to do it.
    cupsFreeOptions(n, options);
    if (job <= 0) {
        error = cupsLastErrorString();
        return false;
    }
    // The 1 marks this as the job's last document. From here on a failed start or write also
    // cancels the job, so that no half-sent one stays in the queue.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, doc.name.c_str(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE) {
        error = cupsLastErrorString();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
        return false;
    }
    // Sends at most 64 KiB at a time: 150000 bytes go as 65536, 65536 and 18928.
    for (size_t at = 0; at < pdf.size();) {
        size_t chunk = std::min<size_t>(pdf.size() - at, 64 * 1024);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data() + at, chunk) !=
            HTTP_STATUS_CONTINUE) {
            // The message is taken first, because the two cleanup calls below can replace
            // libcups's last error.
            error = cupsLastErrorString();
            cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
            return false;
        }
        at += chunk;
    }
    // Status codes up to and including IPP_STATUS_OK_CONFLICTING count as success.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) > IPP_STATUS_OK_CONFLICTING) {
        error = cupsLastErrorString();
        return false;
    }
    return true;
}

} // namespace pl::print
