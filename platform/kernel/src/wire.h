#pragma once
// The byte layout of what crosses between the user's processes: little-endian
// integers and length-prefixed byte strings. A Reader never reads past what it
// was given; any short or oversized field makes it fail for good.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pl::session {

using Bytes = std::vector<uint8_t>;

// Strings longer than this are refused by both sides.
constexpr size_t kMaxString = 32 * 1024;

class Writer {
public:
    Writer& U8(uint8_t v);
    Writer& U16(uint16_t v);
    Writer& U32(uint32_t v);
    Writer& U64(uint64_t v);
    Writer& I64(int64_t v) { return U64(static_cast<uint64_t>(v)); }
    Writer& Str(std::string_view s); // cut at kMaxString
    Writer& Raw(const void* p, size_t n);
    const Bytes& bytes() const { return m_bytes; }
    Bytes Take() { return std::move(m_bytes); }

private:
    Bytes m_bytes;
};

class Reader {
public:
    Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    explicit Reader(const Bytes& b) : Reader(b.data(), b.size()) {}
    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool U64(uint64_t& v);
    bool I64(int64_t& v);
    bool Str(std::string& s);
    bool ok() const { return m_ok; }
    // Everything was read and nothing failed.
    bool AtEnd() const { return m_ok && m_at == m_n; }
    size_t Left() const { return m_ok ? m_n - m_at : 0; }

private:
    bool Take(void* out, size_t n);
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
    bool m_ok = true;
};

} // namespace pl::session
