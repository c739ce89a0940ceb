/*
 * Opens a list of shared libraries on first use and finds functions in them by name. Function
 * calls Open itself, and call_once makes other threads wait for the first attempt, whose handles
 * or error text are then kept: a failed opening is not tried again.
 */
#include "platform/base/on_demand.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace pl {

bool OnDemandLibraries::Open(std::string* error) {
    std::call_once(once_, [this] {
        for (const char* name : names_) {
            void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (!h) {
                const char* why = dlerror();
                error_ = std::string("cannot load ") + (why ? why : name);
                return;
            }
            handles_.push_back(h);
        }
    });
    if (!error_.empty() && error)
        *error = error_;
    return error_.empty();
}

void* OnDemandLibraries::Function(const char* name) {
    // Searched in list order, so the first library that has the name wins.
    if (Open(nullptr))
        for (void* h : handles_)
            if (void* f = dlsym(h, name))
                return f;
    std::fprintf(stderr, "%s is missing from the libraries of %s\n", name,
                 names_.empty() ? "?" : names_.back());
    std::abort();
}

} // namespace pl
