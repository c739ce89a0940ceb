/*
 * Turns calendar fields into seconds since 1970 and back, and formats times and spans as text. The
 * constructors that take calendar fields read them as local time through FromLocal, while the
 * FILETIME one does plain UTC arithmetic. Both CTime formatters fill a tm first and hand it to
 * FormatTm, which rewrites the Windows codes with WindowsCodes before strftime sees them. Spans
 * have their own few codes and bypass strftime.
 */
#include "platform/afx/afx_time.h"
#include "platform/kernel/clock.h"

#include <cstring>
#include <string>

namespace {

// mktime takes years from 1900 and months from 0, and carries fields that are out of range: month
// 13 becomes January of the next year. A negative dst lets the C library decide whether summer
// time applies.
int64_t FromLocal(int year, int month, int day, int hour, int min, int sec, int dst) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = dst;
    const time_t v = mktime(&t);
    return v == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(v);
}

// Rewrites a Windows format for strftime; "%#d.%m" becomes "%-d.%m", where the GNU flag '-' drops
// the leading zero.
std::string WindowsCodes(const char* f) {
    std::string out;
    for (; *f; ++f) {
        if (*f != '%' || !f[1]) {
            out += *f;
            continue;
        }
        ++f;
        bool alt = false;
        if (*f == '#' && f[1]) {
            alt = true;
            ++f;
        }
        switch (*f) {
        case 'c':
            out += alt ? "%A, %B %d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S";
            break;
        case 'x':
            out += alt ? "%A, %B %d, %Y" : "%m/%d/%y";
            break;
        case 'X':
            out += "%H:%M:%S";
            break;
        case 'd':
        case 'H':
        case 'I':
        case 'j':
        case 'm':
        case 'M':
        case 'S':
        case 'U':
        case 'w':
        case 'W':
        case 'y':
            out += alt ? "%-" : "%";
            out += *f;
            break;
        case 'a':
        case 'A':
        case 'b':
        case 'B':
        case 'p':
        case 'Y':
        case 'z':
        case 'Z':
        case '%':
            out += '%';
            out += *f;
            break;
        default:
            break; // not a code of the runtime: nothing
        }
    }
    return out;
}

} // namespace

CString pl::afx::FormatTm(const struct tm& t, LPCTSTR pFormat) {
    if (!pFormat || !*pFormat)
        return CString();
    const std::string f = WindowsCodes(pFormat);
    // A format of unknown codes alone, such as "%Q", is empty by now; strftime would return 0 for
    // it at each size.
    if (f.empty())
        return CString();
    std::string buf(256, '\0');
    // strftime returns 0 both for a buffer that is too small and for an empty result, so the
    // growth needs an end. The sizes run 256, 1024, 4096, 16384, 65536, 262144, and the last is
    // returned whatever n is.
    for (int tries = 0; tries < 6; ++tries) {
        const size_t n = strftime(buf.data(), buf.size(), f.c_str(), &t);
        if (n > 0 || buf.size() > 64 * 1024)
            return CString(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 4);
    }
    return CString();
}

CTime CTime::GetCurrentTime() {
    return CTime(pl::clock::UnixMs() / 1000);
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(FromLocal(nYear, nMonth, nDay, nHour, nMin, nSec, nDST)) {}

// The date packs 7 bits of year from 1980, 4 of month and 5 of day: 0x2A21 is 21, 1, 1, or 1
// January 2001. Seconds are stored halved, so they come out even.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : m_time(FromLocal((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0xF, wDosDate & 0x1F,
                       wDosTime >> 11, (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST)) {}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : m_time(FromLocal(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)) {}

// A FILETIME counts 100-ns steps since 1601 in UTC; the time is that instant.
CTime::CTime(const FILETIME& ft, int) {
    const uint64_t ticks = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 10000000 steps make a second, and 11644473600 seconds lie between 1601 and 1970.
    m_time = static_cast<int64_t>(ticks / 10000000ULL) - 11644473600LL;
}

struct tm CTime::Local() const {
    struct tm t {};
    const time_t v = static_cast<time_t>(m_time);
    localtime_r(&v, &t);
    return t;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    // Used when ptm is null; the next such call on the same thread overwrites it.
    static thread_local struct tm shared;
    struct tm* out = ptm ? ptm : &shared;
    const time_t v = static_cast<time_t>(m_time);
    gmtime_r(&v, out);
    return out;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    static thread_local struct tm shared;
    struct tm* out = ptm ? ptm : &shared;
    *out = Local();
    return out;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    const struct tm t = Local();
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    st.wMilliseconds = 0;
    return TRUE;
}

CString CTime::Format(LPCTSTR pFormat) const {
    return pl::afx::FormatTm(Local(), pFormat);
}

CString CTime::FormatGmt(LPCTSTR pFormat) const {
    struct tm t;
    return pl::afx::FormatTm(*GetGmtTm(&t), pFormat);
}

CString CTimeSpan::Format(LPCTSTR pFormat) const {
    CString out;
    if (!pFormat)
        return out;
    for (const char* f = pFormat; *f; ++f) {
        if (*f != '%' || !f[1]) {
            out += *f;
            continue;
        }
        CString part;
        switch (*++f) {
        case '%':
            out += '%';
            continue;
        case 'D':
            part.Format("%ld", GetDays());
            break;
        case 'H':
            part.Format("%02d", GetHours());
            break;
        case 'M':
            part.Format("%02d", GetMinutes());
            break;
        case 'S':
            part.Format("%02d", GetSeconds());
            break;
        default:
            // An unknown code stays in the text with its percent sign, whereas WindowsCodes drops
            // it.
            out += '%';
            out += *f;
            continue;
        }
        out += part;
    }
    return out;
}
