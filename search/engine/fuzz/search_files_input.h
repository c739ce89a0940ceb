/*
 * Splits one fuzz input into the contents of four search files, and joins four such contents back
 * into one input. Both functions keep the same order and byte layout, so what JoinSearchFiles
 * builds comes apart unchanged in SplitSearchFiles as long as each length fits 32 bits.
 */
#pragma once
// The fuzz input of the search files: three 32-bit lengths, then MASTER.NDX,
// SSUBJECT.NDX and ROM_LINK.DAT end to end; TITLELNK.DAT takes the rest.
#include <cstddef>
#include <cstdint>
#include <string>

struct SearchFilesInput {
    std::string master, records, romLink, titles;
};

inline bool SplitSearchFiles(const uint8_t* data, size_t size, SearchFilesInput& out) {
    if (size < 12)
        return false;
    size_t at = 12;
    std::string* parts[3] = {&out.master, &out.records, &out.romLink};
    for (int i = 0; i < 3; ++i) {
        const size_t n =
            static_cast<size_t>(data[4 * i]) | static_cast<size_t>(data[4 * i + 1]) << 8 |
            static_cast<size_t>(data[4 * i + 2]) << 16 | static_cast<size_t>(data[4 * i + 3]) << 24;
        // at never passes size, so the subtraction cannot wrap. An input of 20 bytes leaves 8 for
        // the first file, and a length of 9 is refused.
        if (n > size - at)
            return false;
        parts[i]->assign(reinterpret_cast<const char*>(data + at), n);
        at += n;
    }
    out.titles.assign(reinterpret_cast<const char*>(data + at), size - at);
    return true;
}

inline std::string JoinSearchFiles(const SearchFilesInput& in) {
    std::string out;
    for (const std::string* p : {&in.master, &in.records, &in.romLink})
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(p->size() >> (8 * i));
    return out + in.master + in.records + in.romLink + in.titles;
}
