#pragma once
// The stop-word list "dropword.lst": words the index does not hold.
#include "platform/base/windef.h"

constexpr int kMaxStopWords = 200;

BOOL LoadStopWords();
BOOL IsStopWord(const char* word);
void FreeStopWords();
