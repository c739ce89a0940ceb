/*
 * Implements a byte string over std::string with the CString interface. Positions and counts
 * outside the string are clamped or ignored rather than raising errors, and searches answer -1
 * when nothing is found. Case mapping and comparison are delegated to the pl::afx helpers, and
 * LoadString to a loader installed through SetStringLoader. GetBuffer hands out the raw characters
 * for direct writing, and ReleaseBuffer must follow to set the real length.
 */
#include "platform/afx/afx_string.h"
#include "platform/afx/cp1252_case.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Read without a lock, so install the loader before other threads load strings.
pl::afx::StringLoader g_loader = nullptr;

// Does not depend on the locale and accepts negative char values, unlike isspace.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

namespace pl::afx {
void SetStringLoader(StringLoader loader) {
    g_loader = loader;
}
} // namespace pl::afx

TCHAR CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength())
        return 0;
    return m_s[nIndex];
}

void CString::SetAt(int nIndex, TCHAR ch) {
    if (nIndex >= 0 && nIndex < GetLength())
        m_s[nIndex] = ch;
}

int CString::Compare(LPCTSTR psz) const {
    return pl::afx::CompareBytes(m_s.c_str(), psz);
}
int CString::CompareNoCase(LPCTSTR psz) const {
    return pl::afx::CompareBytesNoCase(m_s.c_str(), psz);
}

CString CString::Mid(int nFirst) const {
    // A negative start makes the count too large, but the other overload clamps both: Mid(-2) on 6
    // characters asks for 8 and returns the 6.
    return Mid(nFirst, GetLength() - nFirst);
}

CString CString::Mid(int nFirst, int nCount) const {
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    const int len = GetLength();
    if (nFirst >= len)
        return CString();
    // Compared by subtraction, so a huge count cannot overflow; Mid(4, 10) on 6 characters is cut
    // to 2.
    if (nCount > len - nFirst)
        nCount = len - nFirst;
    return CString(m_s.substr(nFirst, nCount));
}

CString CString::Left(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_s.substr(0, nCount));
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_s.substr(m_s.size() - nCount));
}

CString CString::SpanIncluding(LPCTSTR pszCharSet) const {
    const char* set = pszCharSet ? pszCharSet : "";
    size_t n = 0;
    // strchr matches the set's own terminating zero, so an embedded zero is tested for first; it
    // ends the span.
    while (n < m_s.size() && m_s[n] && std::strchr(set, m_s[n]))
        ++n;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(LPCTSTR pszCharSet) const {
    const char* set = pszCharSet ? pszCharSet : "";
    size_t n = 0;
    while (n < m_s.size() && m_s[n] && !std::strchr(set, m_s[n]))
        ++n;
    return CString(m_s.substr(0, n));
}

void CString::MakeUpper() {
    // Passing bytes as unsigned char keeps those above 0x7F from arriving negative.
    for (char& c : m_s)
        c = static_cast<char>(pl::afx::Upper1252(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
    for (char& c : m_s)
        c = static_cast<char>(pl::afx::Lower1252(static_cast<unsigned char>(c)));
}

void CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
}

int CString::Replace(TCHAR chOld, TCHAR chNew) {
    int n = 0;
    for (char& c : m_s)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew) {
    if (!pszOld || !*pszOld)
        return 0;
    // Copies let the arguments point into this string, which is changed below.
    const std::string from(pszOld), to(pszNew ? pszNew : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        // The search resumes after the match and skips inserted text: replacing "aa" with "b" in
        // "aaa" gives "ba" and returns 1.
        const size_t hit = m_s.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++n;
    }
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(TCHAR ch) {
    const size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int nIndex, TCHAR ch) {
    // Out-of-range positions insert at the nearer end.
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_s.insert(m_s.begin() + nIndex, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR psz) {
    nIndex = std::clamp(nIndex, 0, GetLength());
    if (psz)
        m_s.insert(nIndex, psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    if (nIndex < 0)
        nIndex = 0;
    // The count is limited to what remains, so Delete(4, 10) on 6 characters removes 2.
    if (nCount > 0 && nIndex < GetLength())
        m_s.erase(nIndex, std::min(nCount, GetLength() - nIndex));
    return GetLength();
}

void CString::TrimLeft() {
    size_t n = 0;
    while (n < m_s.size() && IsSpace(m_s[n]))
        ++n;
    m_s.erase(0, n);
}

void CString::TrimLeft(TCHAR chTarget) {
    size_t n = 0;
    while (n < m_s.size() && m_s[n] == chTarget)
        ++n;
    m_s.erase(0, n);
}

void CString::TrimLeft(LPCTSTR pszTargets) {
    const char* set = pszTargets ? pszTargets : "";
    size_t n = 0;
    while (n < m_s.size() && m_s[n] && std::strchr(set, m_s[n]))
        ++n;
    m_s.erase(0, n);
}

void CString::TrimRight() {
    while (!m_s.empty() && IsSpace(m_s.back()))
        m_s.pop_back();
}

void CString::TrimRight(TCHAR chTarget) {
    while (!m_s.empty() && m_s.back() == chTarget)
        m_s.pop_back();
}

void CString::TrimRight(LPCTSTR pszTargets) {
    const char* set = pszTargets ? pszTargets : "";
    // A trailing zero byte stops the trimming, for strchr would otherwise match it.
    while (!m_s.empty() && m_s.back() && std::strchr(set, m_s.back()))
        m_s.pop_back();
}

int CString::Find(TCHAR ch, int nStart) const {
    if (nStart < 0)
        nStart = 0;
    if (nStart >= GetLength())
        return -1;
    const size_t hit = m_s.find(ch, nStart);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(LPCTSTR pszSub, int nStart) const {
    if (!pszSub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    // Unlike in the character search, a start equal to the length is accepted, so an empty
    // substring is found there.
    if (nStart > GetLength())
        return -1;
    const size_t hit = m_s.find(pszSub, nStart);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(TCHAR ch) const {
    const size_t hit = m_s.rfind(ch);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(LPCTSTR pszCharSet) const {
    if (!pszCharSet || !*pszCharSet)
        return -1;
    const size_t hit = m_s.find_first_of(pszCharSet);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

void CString::FormatV(LPCTSTR pszFormat, va_list args) {
    // The string is emptied before formatting, so neither the format nor an argument may point
    // into it.
    m_s.clear();
    if (!pszFormat)
        return;
    va_list copy;
    // A va_list can be walked once, so the measuring pass uses a copy and the real pass the
    // original.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n <= 0)
        return;
    m_s.resize(static_cast<size_t>(n));
    // The extra byte is the terminator, which lands on the string's own closing zero.
    std::vsnprintf(m_s.data(), m_s.size() + 1, pszFormat, args);
}

BOOL CString::LoadString(UINT nID) {
    if (!g_loader)
        return FALSE;
    auto text = g_loader(nID);
    if (!text)
        return FALSE;
    // On failure this is not reached and the old contents stay.
    m_s = std::move(*text);
    return TRUE;
}

LPTSTR CString::GetBuffer(int nMinBufLength) {
    // Grows but never shrinks; the added bytes are zero and count toward the length until
    // ReleaseBuffer.
    if (nMinBufLength > GetLength())
        m_s.resize(static_cast<size_t>(nMinBufLength));
    return m_s.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
    m_s.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return m_s.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero: after GetBuffer(100) and writing "abc" with
    // its terminator, the length becomes 3.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_s.c_str()));
    // This can shorten the string but not lengthen it.
    m_s.resize(static_cast<size_t>(std::min(nNewLength, GetLength())));
}

CString operator+(const CString& a, const CString& b) {
    // The sum starts as a copy of the left operand, so neither operand changes; the overloads
    // below work the same way.
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, LPCTSTR b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(LPCTSTR a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
