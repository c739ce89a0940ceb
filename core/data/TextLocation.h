/*
 * Keeps three small fields in a 32-bit word, with section in bits 0 to 7, offset in bits 8 to 24
 * and length in bits 25 to 31. Section 230, offset 1000 and length 5 pack to 230 + 256000 +
 * 167772160 = 168028390.
 */
#pragma once
// A text position packed into one word: section (8 bits), character offset
// (17 bits) and the length of a marked span (7 bits).
#include "platform/base/types.h"

class CTextLocation {
public:
    CTextLocation() = default;
    CTextLocation(int section, long offset, int length) {
        SetSection(section);
        SetOffset(offset);
        SetLength(length);
    }
    CTextLocation(const CTextLocation& other) : m_packed(other.m_packed) {}
    CTextLocation& operator=(const CTextLocation& other) {
        if (this != &other)
            m_packed = other.m_packed;
        return *this;
    }
    // Being virtual, it adds a vtable pointer to the object, so GetPacked, not the raw object,
    // gives the bare word.
    virtual ~CTextLocation() = default;

    int GetSection() const { return static_cast<int>(m_packed & 0xFF); }
    long GetOffset() const { return static_cast<long>((m_packed >> 8) & 0x1FFFF); }
    int GetLength() const { return static_cast<int>(m_packed >> 25); }
    DWORD GetPacked() const { return m_packed; }

    void SetSection(int section) {
        m_packed = (m_packed & ~0xFFu) | (static_cast<DWORD>(section) & 0xFF);
    }
    // Values are masked, not clamped: 131071 is the largest offset and 131072 becomes 0.
    void SetOffset(long offset) {
        m_packed = (m_packed & ~(0x1FFFFu << 8)) | ((static_cast<DWORD>(offset) & 0x1FFFF) << 8);
    }
    void SetLength(int length) {
        m_packed = (m_packed & 0x01FFFFFFu) | ((static_cast<DWORD>(length) & 0x7F) << 25);
    }
    void SetPacked(DWORD packed) { m_packed = packed; }

    bool operator==(const CTextLocation& other) const { return m_packed == other.m_packed; }

private:
    DWORD m_packed = 0;
};
