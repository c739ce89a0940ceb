#pragma once
// Number and text helpers the connection manager's dialogs use; none of them
// changes its argument.
#include "platform/afx/afx_string.h"

// 1 with the decimal text in out, 0 when it cannot be made (and a log line).
int LongToCString(long value, CString& out);
int IntToCString(int value, CString& out);
CString LongToCString(long value);
CString IntToCString(int value);
CString UintToCString(unsigned int value);
// Fixed point with the given number of digits after the point.
CString DoubleToCString(double value, int decimals);
// Without leading (Ltrim) or trailing (Rtrim) blanks, tabs, line feeds and carriage returns.
CString Ltrim(const CString& text);
CString Rtrim(const CString& text);
CString Trim(const CString& text);
// The part after the last ch; the whole text when there is none.
CString RGetUntil(const CString& text, char ch);
// A comma before every group of three characters from the right.
CString FormatWithCommas(const CString& text);
