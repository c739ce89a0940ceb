/*
 * Prints values for diagnosis straight to stderr, each operator returning the context so that
 * calls can be chained.
 */
#include "platform/afx/afx_debug.h"

#include <cstdio>

// Keeps no text of its own, so its output mixes with other stderr output in call order.
CDumpContext afxDump;

CDumpContext& CDumpContext::operator<<(const char* text) {
    // fputs must not be given a null pointer, hence the substitute text.
    std::fputs(text ? text : "(null)", stderr);
    return *this;
}
CDumpContext& CDumpContext::operator<<(const void* p) {
    std::fprintf(stderr, "%p", p);
    return *this;
}
CDumpContext& CDumpContext::operator<<(int n) {
    std::fprintf(stderr, "%d", n);
    return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned int n) {
    std::fprintf(stderr, "%u", n);
    return *this;
}
CDumpContext& CDumpContext::operator<<(long n) {
    std::fprintf(stderr, "%ld", n);
    return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned long n) {
    std::fprintf(stderr, "%lu", n);
    return *this;
}
CDumpContext& CDumpContext::operator<<(double d) {
    std::fprintf(stderr, "%g", d);
    return *this;
}
void CDumpContext::Flush() {
    std::fflush(stderr);
}
