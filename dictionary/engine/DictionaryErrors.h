#pragma once
// How the dictionary's file readers speak to the reader: the plain error box
// of the ">>> " texts, and the exclamation box before a user exception.
#include "platform/base/windef.h"

void DictionaryErrorMessage(LPCTSTR pszText);
[[noreturn]] void DictionaryFail(LPCTSTR pszText, BOOL bExclamation);
