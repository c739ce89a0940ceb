#pragma once
// Host libraries opened the first time a feature needs them rather than when
// the program starts: with what they bring in, the decoders, the printing
// system and the keyring are most of the program's shared libraries, and the
// start screen uses none of them.
//
// A feature's code calls the libraries' functions as declared in their
// headers; OV_ON_DEMAND defines each one as a forwarder that looks up the
// library's own on its first call. The file of forwarders includes those
// headers between "#pragma GCC visibility push(hidden)" and "pop": the
// forwarders are then the program's alone, and the libraries' calls among
// themselves never come back through them.
#include <mutex>
#include <string>
#include <vector>

namespace pl {

class OnDemandLibraries {
public:
    // Sonames (as the program was built against), dependencies first.
    explicit OnDemandLibraries(std::vector<const char*> sonames) : names_(std::move(sonames)) {}
    // Opens them once; false, and why, when one cannot be opened.
    bool Open(std::string* error);
    // The function of that name in one of them, after Open succeeded. One
    // that is missing is an installation the program was not built for: the
    // program ends, as the loader would have ended it at start.
    void* Function(const char* name);

private:
    std::vector<const char*> names_;
    std::vector<void*> handles_;
    std::string error_;
    std::once_flag once_;
};

} // namespace pl

// Defines name(params) as a forwarder through libraries (an OnDemandLibraries&);
// the name in parentheses, as some are also macros.
#define OV_ON_DEMAND(libraries, ret, name, params, args)                                           \
    extern "C" ret(name) params {                                                                  \
        static const auto real = reinterpret_cast<decltype(&name)>((libraries).Function(#name));   \
        return real args;                                                                          \
    }
