#pragma once
// The user's printers: the destinations of the CUPS scheduler, each job
// sent as a PDF document.
#include "platform/print/print.h"

namespace pl::print {

class CupsSpooler : public Spooler {
public:
    std::vector<PrinterInfo> Printers() override;
    bool Print(const PrinterInfo& printer, const Document& doc, std::string& error) override;
};

} // namespace pl::print
