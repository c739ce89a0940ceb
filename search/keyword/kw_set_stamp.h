#pragma once
// The stamp that ties the index files of one build together, so that a set
// mixed from two builds (a build killed while its files were being swapped in)
// is refused rather than answered from. It lives where readers of the files
// look for nothing: the filler at the end of page 0 of both keyword lists,
// and one record after the last keyword's records in the occurrence list
// (document 0, which no keyword holds). Sets written before the stamp carry
// none of it and are read as before.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Page 0 of a keyword list: magic, set number, a hash of the list's master
// index, a hash of the stop-word list, in its last 20 bytes.
constexpr int kKwStampBytes = 20;
// The entries of page 0 end this far before the page end, so a zero length
// byte always ends the page ahead of the stamp.
constexpr int kKwStampRoom = kKwStampBytes + 8;
constexpr unsigned char kKwStampMagic[4] = {'O', 'V', 'K', 'S'};

struct KwSetStamp {
    uint64_t set = 0;
    uint32_t master = 0;
    uint32_t stopWords = 0;
};

// FNV-1a over bytes, carried on from `h`.
inline uint64_t kw_hash64(const void* data, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}
inline uint32_t kw_hash32(const void* data, size_t n) {
    uint64_t h = kw_hash64(data, n);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// The stamp in the last kKwStampBytes of a 1,024-byte page; false when the
// page carries none.
inline bool kw_read_stamp(const unsigned char* tail, KwSetStamp& s) {
    if (std::memcmp(tail, kKwStampMagic, 4) != 0)
        return false;
    s = KwSetStamp{};
    for (int i = 0; i < 8; ++i)
        s.set |= static_cast<uint64_t>(tail[4 + i]) << (8 * i);
    for (int i = 0; i < 4; ++i) {
        s.master |= static_cast<uint32_t>(tail[12 + i]) << (8 * i);
        s.stopWords |= static_cast<uint32_t>(tail[16 + i]) << (8 * i);
    }
    return true;
}
inline void kw_write_stamp(unsigned char* tail, const KwSetStamp& s) {
    std::memcpy(tail, kKwStampMagic, 4);
    for (int i = 0; i < 8; ++i)
        tail[4 + i] = static_cast<unsigned char>(s.set >> (8 * i));
    for (int i = 0; i < 4; ++i) {
        tail[12 + i] = static_cast<unsigned char>(s.master >> (8 * i));
        tail[16 + i] = static_cast<unsigned char>(s.stopWords >> (8 * i));
    }
}

// The occurrence list's stamp record: document 0, then the set number.
inline bool kw_read_set_record(const unsigned char* r, uint64_t& set) {
    if (r[0] != 0 || r[1] != 0)
        return false;
    set = 0;
    for (int i = 0; i < 8; ++i)
        set |= static_cast<uint64_t>(r[2 + i]) << (8 * i);
    return true;
}
inline void kw_write_set_record(unsigned char* r, uint64_t set) {
    r[0] = r[1] = 0;
    for (int i = 0; i < 8; ++i)
        r[2 + i] = static_cast<unsigned char>(set >> (8 * i));
}
