/*
 * Turns a count of received bytes into a percentage, an estimate of the time left and a status
 * line. Each query passes the bytes within the current file, and BytesNow adds them to those
 * already recorded, so bytes given to AddBytes must no longer be in the caller's count. The clock
 * starts at construction, which makes the rate an average over the whole run.
 */
#include "online/update/UpdateProcessStatus.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CUpdateProcessStatus, CObject)

CUpdateProcessStatus::CUpdateProcessStatus(int nFiles, int nTotalBytes)
    : m_nFiles(nFiles), m_nTotalBytes(nTotalBytes), m_start(CTime::GetCurrentTime()) {}

int64_t CUpdateProcessStatus::ElapsedSeconds() const {
    return (CTime::GetCurrentTime() - m_start).GetTimeSpan();
}

UINT CUpdateProcessStatus::GetPercent(int nBytes) const {
    const int64_t n = BytesNow(nBytes);
    if (n < 1)
        return 0;
    if (m_nTotalBytes <= 0)
        return 100;
    const double exact = static_cast<double>(n) / m_nTotalBytes * 100.0;
    // Capped before the cast, because a double beyond the range of UINT has no defined conversion.
    // The cast truncates: 999 of 1000 bytes is 99.9 and gives 99.
    UINT p = exact >= 100.0 ? 100u : static_cast<UINT>(exact);
    if (p < 1)
        p = 1;
    if (n < m_nTotalBytes && p > 99)
        p = 99;
    return p;
}

BOOL CUpdateProcessStatus::IsEstimateAvailable(int nBytes) const {
    return BytesNow(nBytes) > 0 && ElapsedSeconds() > 0;
}

CTimeSpan CUpdateProcessStatus::GetTimeRemaining(int nBytes) const {
    const int64_t n = BytesNow(nBytes);
    // Past this line n and the elapsed seconds are both at least 1, so neither division below can
    // be by zero.
    if (n >= m_nTotalBytes || !IsEstimateAvailable(nBytes))
        return CTimeSpan(0);
    const double rate = static_cast<double>(n) / static_cast<double>(ElapsedSeconds());
    // 250 of 1000 bytes in 10 seconds is a rate of 25, and the 750 left take 30 seconds.
    const double seconds = std::trunc(static_cast<double>(m_nTotalBytes - n) / rate);
    // Under a hundred years, so the parts stay within their types.
    const int64_t s = static_cast<int64_t>(std::fmin(seconds, 36500.0 * 86400.0));
    const int64_t days = s / 86400;
    const int64_t rest = s % 86400;
    return CTimeSpan(static_cast<LONG>(days), static_cast<int>(rest / 3600),
                     static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60));
}

CString CUpdateProcessStatus::GetTimeRemainingText(int nBytes) const {
    CString text;
    if (!IsEstimateAvailable(nBytes))
        return text;
    const CTimeSpan span = GetTimeRemaining(nBytes);
    // Units are cut, not rounded: 47 hours reads as "1 day remaining".
    if (span.GetDays() >= 2)
        text.Format("%ld days remaining", static_cast<long>(span.GetDays()));
    else if (span.GetDays() == 1)
        text = "1 day remaining";
    else if (span.GetTotalHours() >= 2)
        text.Format("%ld hours remaining", static_cast<long>(span.GetTotalHours()));
    else if (span.GetTotalHours() == 1)
        text = "1 hour remaining";
    else if (span.GetTotalMinutes() >= 2)
        text.Format("%ld minutes remaining", static_cast<long>(span.GetTotalMinutes()));
    else if (span.GetTotalMinutes() == 1)
        text = "1 minute remaining";
    else
        text.Format("%ld seconds remaining", static_cast<long>(span.GetTotalSeconds()));
    return text;
}

CString CUpdateProcessStatus::GetText(int nBytes) const {
    CString text;
    text.Format("Downloading file %d of %d", m_nCurrentFile + 1, m_nFiles);
    if (IsEstimateAvailable(nBytes))
        text += " -- " + GetTimeRemainingText(nBytes);
    return text;
}
