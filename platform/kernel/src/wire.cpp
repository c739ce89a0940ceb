/*
 * Turns integers and strings into bytes and back. Writer appends to its buffer and returns itself
 * for chaining; Reader walks a borrowed buffer, which must outlive it. Its first failure sticks,
 * so a handler can read several fields and check once.
 */
#include "platform/kernel/src/wire.h"

#include <cstring>

namespace pl::session {

Writer& Writer::U8(uint8_t v) {
    m_bytes.push_back(v);
    return *this;
}

Writer& Writer::U16(uint16_t v) {
    // Lowest byte first, whatever the host's order: 0x1234 becomes 34 12.
    for (int i = 0; i < 2; ++i)
        m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

Writer& Writer::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

Writer& Writer::U64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

Writer& Writer::Str(std::string_view s) {
    if (s.size() > kMaxString)
        s = s.substr(0, kMaxString);
    U32(static_cast<uint32_t>(s.size()));
    return Raw(s.data(), s.size());
}

Writer& Writer::Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
}

bool Reader::Take(void* out, size_t n) {
    // Compared by subtraction because m_at + n could wrap, while m_at never exceeds m_n.
    if (!m_ok || n > m_n - m_at) {
        m_ok = false;
        return false;
    }
    std::memcpy(out, m_p + m_at, n);
    m_at += n;
    return true;
}

bool Reader::U8(uint8_t& v) {
    return Take(&v, 1);
}

bool Reader::U16(uint16_t& v) {
    uint8_t b[2];
    if (!Take(b, 2))
        return false;
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool Reader::U32(uint32_t& v) {
    uint8_t b[4];
    if (!Take(b, 4))
        return false;
    v = 0;
    // Starts from the last byte, the most significant: 04 03 02 01 gives 0x01020304.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | b[i];
    return true;
}

bool Reader::U64(uint64_t& v) {
    uint8_t b[8];
    if (!Take(b, 8))
        return false;
    v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[i];
    return true;
}

bool Reader::I64(int64_t& v) {
    uint64_t u;
    if (!U64(u))
        return false;
    v = static_cast<int64_t>(u);
    return true;
}

bool Reader::Str(std::string& s) {
    uint32_t n;
    if (!U32(n))
        return false;
    // The length is checked before anything is allocated, so a false one costs no memory.
    if (n > kMaxString || n > m_n - m_at) {
        m_ok = false;
        return false;
    }
    s.assign(reinterpret_cast<const char*>(m_p + m_at), n);
    m_at += n;
    return true;
}

} // namespace pl::session
