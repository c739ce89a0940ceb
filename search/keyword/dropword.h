#pragma once
// The stop-word list "dropword.lst": words the index does not hold.
#include <cstdint>

#include "platform/base/windef.h"

constexpr int kMaxStopWords = 200;

BOOL LoadStopWords();
BOOL IsStopWord(const char* word);
void FreeStopWords();
// A hash of the loaded file's bytes as they stand on disk (0 when none is
// loaded), for telling whether it belongs with the other index files.
uint32_t StopWordsFileHash();
