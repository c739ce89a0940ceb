// The printing system's functions the spooler calls, each looking up
// libcups's own on its first call: the library and what it brings in (TLS,
// Kerberos, service discovery) stay out of runs that never print.
#include "platform/print/src/cups_library.h"

#include "platform/base/on_demand.h"

// Its headers mark every function as exported; here they are the program's own.
#include <cups/versioning.h>
#undef _CUPS_PUBLIC
#define _CUPS_PUBLIC
#pragma GCC visibility push(hidden)
#include <cups/cups.h>
#pragma GCC visibility pop

namespace pl::print {

namespace {
pl::OnDemandLibraries& Libraries() {
    static pl::OnDemandLibraries libraries({"libcups.so.2"});
    return libraries;
}
} // namespace

bool OpenCups(std::string* error) {
    return Libraries().Open(error);
}

} // namespace pl::print

#define OV_FORWARD(ret, name, params, args)                                                        \
    OV_ON_DEMAND(pl::print::Libraries(), ret, name, params, args)

OV_FORWARD(int, cupsGetDests2, (http_t * http, cups_dest_t** dests), (http, dests))
OV_FORWARD(void, cupsFreeDests, (int count, cups_dest_t* dests), (count, dests))
OV_FORWARD(const char*, cupsGetOption, (const char* name, int count, cups_option_t* options),
           (name, count, options))
OV_FORWARD(int, cupsAddOption,
           (const char* name, const char* value, int count, cups_option_t** options),
           (name, value, count, options))
OV_FORWARD(void, cupsFreeOptions, (int count, cups_option_t* options), (count, options))
OV_FORWARD(const char*, cupsLastErrorString, (void), ())
OV_FORWARD(int, cupsCreateJob,
           (http_t * http, const char* name, const char* title, int count, cups_option_t* options),
           (http, name, title, count, options))
OV_FORWARD(http_status_t, cupsStartDocument,
           (http_t * http, const char* name, int job, const char* docname, const char* format,
            int last),
           (http, name, job, docname, format, last))
OV_FORWARD(http_status_t, cupsWriteRequestData, (http_t * http, const char* buffer, size_t length),
           (http, buffer, length))
OV_FORWARD(ipp_status_t, cupsFinishDocument, (http_t * http, const char* name), (http, name))
OV_FORWARD(ipp_status_t, cupsCancelJob2, (http_t * http, const char* name, int job, int purge),
           (http, name, job, purge))
