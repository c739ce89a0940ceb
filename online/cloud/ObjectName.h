#pragma once
// Object names of the online service become both the tail of a request URL
// and a file name in the download folder; they come from downloaded lists,
// so only plain file names are taken: letters, digits, '_', '-' and inner
// dots, no separator, no drive and no "..".
#include "platform/afx/afx_string.h"

BOOL IsPlainObjectName(const CString& strName);
