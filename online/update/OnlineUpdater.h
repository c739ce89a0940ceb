#pragma once
// How long ago the last complete update was: the edition's "Last Update"
// setting, decimal seconds since 1970 (no value, an empty one or 0: never).
#include "platform/afx/afx.h"
#include "platform/afx/afx_time.h"

#include <cstdint>

// Whole months since the last update (the count grows on the update's day
// of each later month), -1 when there was none.
int GetMonthsSinceLastUpdate();
// Whole days since the last update, -1 when there was none.
int GetDaysSinceLastUpdate();
// "You have not updated in 16 days." and the like.
CString GetLastUpdateNotice();

// The same from a setting's text and a time. A last update after now (the
// clock was set back) counts as made now.
int MonthsSinceUpdate(const CString& strLastUpdate, CTime now);
int DaysSinceUpdate(const CString& strLastUpdate, CTime now);
CString LastUpdateNotice(int nMonths, int nDays);

// A time as the settings keep it: decimal seconds, 64-bit, so it reads the
// same after 2038; 0 for a text that holds no number.
CString UpdateTimeText(int64_t tTime);
int64_t ReadUpdateTime(const CString& strText);
// Writes "Last Update" (the update process, after a complete update).
BOOL SetLastUpdateTime(CTime time);
