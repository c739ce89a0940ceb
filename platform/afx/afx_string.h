#pragma once
// CString: a string of Windows-1252 bytes with the MFC members. Case rules
// (MakeUpper, CompareNoCase, ...) are the code page's; Format takes the
// arguments with their real types (see format_arg.h).
#include "platform/afx/format_arg.h"
#include "platform/base/types.h"

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const CString& s) = default;
    CString(CString&& s) noexcept = default;
    CString(LPCSTR psz) : m_s(psz ? psz : "") {}
    CString(LPCSTR pch, int nLength)
        : m_s(pch && nLength > 0 ? std::string(pch, nLength) : std::string()) {}
    CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}
    CString(char ch, int nRepeat = 1)
        : m_s(nRepeat > 0 ? std::string(nRepeat, ch) : std::string()) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string_view s) : m_s(s) {}

    CString& operator=(const CString& s) = default;
    CString& operator=(CString&& s) noexcept = default;
    CString& operator=(LPCSTR psz) {
        m_s = psz ? psz : "";
        return *this;
    }
    CString& operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCSTR>(psz); }
    CString& operator=(char ch) {
        m_s.assign(1, ch);
        return *this;
    }

    // Replaces the text with nLength characters from pch, NULs included.
    void SetString(LPCSTR pch, int nLength) {
        if (pch && nLength > 0)
            m_s.assign(pch, static_cast<size_t>(nLength));
        else
            m_s.clear();
    }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    // Indexes outside the string are a caller's bug; they read 0 and write nothing.
    TCHAR GetAt(int nIndex) const;
    void SetAt(int nIndex, TCHAR ch);
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }

    operator LPCTSTR() const { return m_s.c_str(); }
    LPCTSTR GetString() const { return m_s.c_str(); }

    CString& operator+=(const CString& s) {
        m_s += s.m_s;
        return *this;
    }
    CString& operator+=(LPCTSTR psz) {
        if (psz)
            m_s += psz;
        return *this;
    }
    CString& operator+=(char ch) {
        m_s += ch;
        return *this;
    }

    int Compare(LPCTSTR psz) const;
    int CompareNoCase(LPCTSTR psz) const;
    int Collate(LPCTSTR psz) const { return Compare(psz); }
    int CollateNoCase(LPCTSTR psz) const { return CompareNoCase(psz); }

    // Out-of-range positions and counts are clamped, as MFC does.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR pszCharSet) const;
    CString SpanExcluding(LPCTSTR pszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR pszOld, LPCTSTR pszNew);
    int Remove(TCHAR ch);
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR psz);
    int Delete(int nIndex, int nCount = 1);

    // Trimming without an argument removes white space (space, tab, CR, LF,
    // vertical tab, form feed).
    void TrimLeft();
    void TrimLeft(TCHAR chTarget);
    void TrimLeft(LPCTSTR pszTargets);
    void TrimRight();
    void TrimRight(TCHAR chTarget);
    void TrimRight(LPCTSTR pszTargets);

    // Positions or -1.
    int Find(TCHAR ch) const { return Find(ch, 0); }
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR pszSub) const { return Find(pszSub, 0); }
    int Find(LPCTSTR pszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR pszCharSet) const;

    template <class... Args> void Format(LPCTSTR pszFormat, const Args&... args) {
        const pl::afx::FormatArg list[sizeof...(Args) + 1] = {pl::afx::FormatArg(args)..., {}};
        m_s.clear();
        pl::afx::FormatInto(m_s, pszFormat, list, sizeof...(Args));
    }
    template <class... Args> void Format(UINT nFormatID, const Args&... args) {
        CString fmt;
        if (fmt.LoadString(nFormatID))
            Format(static_cast<LPCTSTR>(fmt), args...);
        else
            m_s.clear();
    }
    // The C runtime's formatting for callers that hold a va_list of their own.
    void FormatV(LPCTSTR pszFormat, va_list args);

    // The string resource `nID` through the loader the resource module installs;
    // FALSE (and the string unchanged) without one or when there is no such string.
    BOOL LoadString(UINT nID);

    // A writable buffer of at least nMinBufLength characters plus a terminator;
    // ReleaseBuffer sets the length (-1: up to the first NUL).
    LPTSTR GetBuffer(int nMinBufLength);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra() { m_s.shrink_to_fit(); }
    LPTSTR LockBuffer() { return m_s.data(); }
    void UnlockBuffer() {}

    // Not MFC: the bytes as a standard string, for the layer's own code.
    const std::string& str() const { return m_s; }

    // A BSTR (platform/ole/oleauto.h) of the text, for automation callers to free.
    wchar_t* AllocSysString() const;

private:
    std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCTSTR b);
CString operator+(LPCTSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) {
    return a.Compare(b) == 0;
}
inline bool operator==(const CString& a, LPCTSTR b) {
    return a.Compare(b) == 0;
}
inline bool operator==(LPCTSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b) {
    return a.Compare(b) != 0;
}
inline bool operator!=(const CString& a, LPCTSTR b) {
    return a.Compare(b) != 0;
}
inline bool operator!=(LPCTSTR a, const CString& b) {
    return b.Compare(a) != 0;
}
inline bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, LPCTSTR b) {
    return a.Compare(b) < 0;
}
inline bool operator<(LPCTSTR a, const CString& b) {
    return b.Compare(a) > 0;
}
inline bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
inline bool operator>(const CString& a, LPCTSTR b) {
    return a.Compare(b) > 0;
}
inline bool operator>(LPCTSTR a, const CString& b) {
    return b.Compare(a) < 0;
}
inline bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
inline bool operator<=(const CString& a, LPCTSTR b) {
    return a.Compare(b) <= 0;
}
inline bool operator<=(LPCTSTR a, const CString& b) {
    return b.Compare(a) >= 0;
}
inline bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}
inline bool operator>=(const CString& a, LPCTSTR b) {
    return a.Compare(b) >= 0;
}
inline bool operator>=(LPCTSTR a, const CString& b) {
    return b.Compare(a) <= 0;
}

namespace pl::afx {
// Where CString::LoadString finds its strings; the resource module installs one.
using StringLoader = std::optional<std::string> (*)(UINT nID);
void SetStringLoader(StringLoader loader);
} // namespace pl::afx
