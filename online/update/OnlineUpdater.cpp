/*
 * Turns the stored time of the last update into an age in months or days and into the sentence
 * shown to the reader. The functions that take a setting text and a time do the arithmetic; the
 * Get functions feed them the profile value and the current time. Both counts pass through
 * LastUpdate, which limits a future time to now, and give -1 when there was no update.
 */
#include "online/update/OnlineUpdater.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr LPCTSTR kEdition = "Orvalen 2001";
constexpr int64_t kDay = 86400;

CString LastUpdateSetting() {
    CString value;
    // Without application services the text stays empty, which reads as 0 and so as never updated.
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, kEdition, "Last Update", "");
    return value;
}

// The last update, or 0 for none; never later than now.
int64_t LastUpdate(const CString& text, CTime now) {
    const int64_t last = ReadUpdateTime(text);
    return last == 0 ? 0 : std::min(last, now.GetTime());
}

} // namespace

CString UpdateTimeText(int64_t tTime) {
    CString text;
    text.Format("%lld", static_cast<long long>(tTime));
    return text;
}

int64_t ReadUpdateTime(const CString& strText) {
    return std::strtoll(strText, nullptr, 10);
}

BOOL SetLastUpdateTime(CTime time) {
    COVAppServices* app = OVGetAppServices();
    return app && app->WriteProfileString(kEdition, "Last Update", UpdateTimeText(time.GetTime()));
}

// Moves both dates back by the days that the update lies past the first of its month, then
// compares calendar months. For an update on January 20 the shift is 19 days: March 19 becomes
// February 28, one month, and March 20 becomes March 1, two months.
int MonthsSinceUpdate(const CString& strLastUpdate, CTime now) {
    const int64_t t = LastUpdate(strLastUpdate, now);
    if (t == 0)
        return -1;
    const CTime last(t);
    const CTime base(last.GetYear(), last.GetMonth(), 1, 0, 0, 0);
    const int64_t days = (last - base).GetTimeSpan() / kDay;
    const CTime shifted(now.GetTime() - days * kDay);
    return (shifted.GetYear() - base.GetYear()) * 12 + (shifted.GetMonth() - base.GetMonth());
}

int DaysSinceUpdate(const CString& strLastUpdate, CTime now) {
    const int64_t t = LastUpdate(strLastUpdate, now);
    if (t == 0)
        return -1;
    // Counts full spans of 24 hours, not calendar days: 47 hours give 1.
    return static_cast<int>((now.GetTime() - t) / kDay);
}

CString LastUpdateNotice(int nMonths, int nDays) {
    CString age;
    // The day count matters only when the month count is 0; for other values it is not read.
    if (nMonths == -1 || (nMonths == 0 && nDays == -1))
        return "You must update to receive this month's information.";
    if (nMonths == 0)
        age.Format("%d %s", nDays, nDays == 1 ? "day" : "days");
    else if (nMonths >= 12)
        age = "over a year";
    else
        age.Format("%d %s", nMonths, nMonths == 1 ? "month" : "months");
    CString text;
    text.Format("You have not updated in %s.", static_cast<LPCTSTR>(age));
    return text;
}

int GetMonthsSinceLastUpdate() {
    return MonthsSinceUpdate(LastUpdateSetting(), CTime::GetCurrentTime());
}

int GetDaysSinceLastUpdate() {
    return DaysSinceUpdate(LastUpdateSetting(), CTime::GetCurrentTime());
}

CString GetLastUpdateNotice() {
    // The setting and the clock are read once and used for both counts, so the two cannot disagree
    // if either changes in between.
    const CString setting = LastUpdateSetting();
    const CTime now = CTime::GetCurrentTime();
    const int months = MonthsSinceUpdate(setting, now);
    return LastUpdateNotice(months, months == 0 ? DaysSinceUpdate(setting, now) : -1);
}
