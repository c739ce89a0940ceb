#pragma once
// The search error box: the text in a plain message box with an OK button and
// no icon. The search engine, the keyword engine, the subject index, the
// title search and the swap memory report through it.
#include "platform/base/windef.h"

void DisplayErrorMessage(LPCTSTR pszText);
