// A response as a hostile server may send it: the first byte chooses the size
// of the pieces it arrives in. The head must complete, be refused or wait for
// more, never read outside what it was given; its fields and any date in it
// must read without fault.
#include "connection/http/HttpProtocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t piece = data[0] % 17 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    CHttpResponseHead head;
    while (left > 0) {
        const size_t n = left < piece ? left : piece;
        const size_t used = head.Feed(bytes, n);
        if (used > n)
            __builtin_trap();
        if (used < n)
            break; // the rest is body
        bytes += n;
        left -= n;
    }
    head.StatusCode();
    head.Reason();
    head.ContentLength();
    SYSTEMTIME t;
    ParseHttpDate(head.Header("last-modified"), &t);
    ParseHttpDate(CString(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)), &t);
    return 0;
}
