/*
 * Splits the bytes of one heading record into header fields, key, display heading and sub-record
 * offsets. No text is copied, so the bytes at p must outlive the result.
 */
#include "search/subject/SubjectRecord.h"

#include <cstring>

namespace {

// The end of the NUL-terminated text at `at`, inside [0, length): its NUL.
bool TextEnd(const unsigned char* p, size_t at, size_t length, size_t& nul) {
    // An offset past the end would make length - at wrap round to a huge count.
    if (at >= length)
        return false;
    const void* z = std::memchr(p + at, 0, length - at);
    if (!z)
        return false;
    nul = static_cast<size_t>(static_cast<const unsigned char*>(z) - p);
    return true;
}

} // namespace

bool ParseSubjectRecord(const unsigned char* p, size_t length, SubjectRecord& out) {
    out = SubjectRecord{};
    size_t keyEnd = 0, displayEnd = 0;
    // The two extra bytes are the NULs of an empty key and an empty display heading.
    if (length < kSubjectHeader + 2 || !TextEnd(p, kSubjectHeader, length, keyEnd) ||
        !TextEnd(p, keyEnd + 1, length, displayEnd))
        return false;
    out.base = p;
    out.length = length;
    out.flags = p[4];
    out.count = p[5];
    out.key = reinterpret_cast<const char*>(p + kSubjectHeader);
    out.displayOffset = keyEnd + 1;
    size_t at = displayEnd + 1;
    for (int n = 0; n < out.count; ++n) {
        size_t textEnd = 0;
        if (at + kSubjectSubHeader > length || !TextEnd(p, at + kSubjectSubHeader, length, textEnd))
            break;
        out.subs.push_back(at);
        at = textEnd + 1;
    }
    return true;
}
