#pragma once
// CTime (seconds since 1970-01-01 UTC, broken down in local time) and
// CTimeSpan. The current time is the program's clock, so tests that run the
// clock virtually see a fixed date.
#include "platform/afx/afx_string.h"
#include "platform/base/types.h"

#include <cstdint>
#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(int64_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + int64_t(24) * lDays))) {}

    LONG GetDays() const { return static_cast<LONG>(m_timeSpan / (24 * 3600)); }
    LONG GetTotalHours() const { return static_cast<LONG>(m_timeSpan / 3600); }
    int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
    LONG GetTotalMinutes() const { return static_cast<LONG>(m_timeSpan / 60); }
    int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONG GetTotalSeconds() const { return static_cast<LONG>(m_timeSpan); }
    int GetSeconds() const { return static_cast<int>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    int64_t GetTimeSpan() const { return m_timeSpan; }

    CTimeSpan operator-(CTimeSpan other) const { return m_timeSpan - other.m_timeSpan; }
    CTimeSpan operator+(CTimeSpan other) const { return m_timeSpan + other.m_timeSpan; }
    const CTimeSpan& operator+=(CTimeSpan other) {
        m_timeSpan += other.m_timeSpan;
        return *this;
    }
    const CTimeSpan& operator-=(CTimeSpan other) {
        m_timeSpan -= other.m_timeSpan;
        return *this;
    }
    bool operator==(CTimeSpan other) const { return m_timeSpan == other.m_timeSpan; }
    bool operator!=(CTimeSpan other) const { return m_timeSpan != other.m_timeSpan; }
    bool operator<(CTimeSpan other) const { return m_timeSpan < other.m_timeSpan; }
    bool operator>(CTimeSpan other) const { return m_timeSpan > other.m_timeSpan; }
    bool operator<=(CTimeSpan other) const { return m_timeSpan <= other.m_timeSpan; }
    bool operator>=(CTimeSpan other) const { return m_timeSpan >= other.m_timeSpan; }

    // %D days, %H %M %S the hour, minute and second parts, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;

private:
    int64_t m_timeSpan = 0;
};

class CTime {
public:
    static CTime GetCurrentTime();

    CTime() = default;
    CTime(int64_t time) : m_time(time) {}
    // A local date and time; nDST -1 lets the C runtime decide on daylight
    // saving, 0 means standard time, 1 daylight time.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);
    CTime(const FILETIME& ft, int nDST = -1);

    int64_t GetTime() const { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    int GetDayOfWeek() const { return Local().tm_wday + 1; } // 1 = Sunday

    struct tm* GetGmtTm(struct tm* ptm = nullptr) const;
    struct tm* GetLocalTm(struct tm* ptm = nullptr) const;
    BOOL GetAsSystemTime(SYSTEMTIME& timeDest) const;

    CTimeSpan operator-(CTime time) const { return m_time - time.m_time; }
    CTime operator-(CTimeSpan timeSpan) const { return m_time - timeSpan.GetTimeSpan(); }
    CTime operator+(CTimeSpan timeSpan) const { return m_time + timeSpan.GetTimeSpan(); }
    const CTime& operator+=(CTimeSpan timeSpan) {
        m_time += timeSpan.GetTimeSpan();
        return *this;
    }
    const CTime& operator-=(CTimeSpan timeSpan) {
        m_time -= timeSpan.GetTimeSpan();
        return *this;
    }
    bool operator==(CTime time) const { return m_time == time.m_time; }
    bool operator!=(CTime time) const { return m_time != time.m_time; }
    bool operator<(CTime time) const { return m_time < time.m_time; }
    bool operator>(CTime time) const { return m_time > time.m_time; }
    bool operator<=(CTime time) const { return m_time <= time.m_time; }
    bool operator>=(CTime time) const { return m_time >= time.m_time; }

    // strftime with the Windows runtime's codes ("%#d" drops leading zeros,
    // "%c" is "%m/%d/%y %H:%M:%S", "%#c" and "%#x" are the long forms).
    CString Format(LPCTSTR pFormat) const;
    CString FormatGmt(LPCTSTR pFormat) const;

private:
    struct tm Local() const;
    int64_t m_time = 0;
};

namespace pl::afx {
// strftime over a broken-down time with the Windows runtime's codes.
CString FormatTm(const struct tm& t, LPCTSTR pFormat);
} // namespace pl::afx
