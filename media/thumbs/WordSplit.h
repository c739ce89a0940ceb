#pragma once
// How the thumbnails and the mini-article view cut a text into words: each
// word keeps the delimiter that ends it, a tag or entity is a word of its own,
// and "|" stands alone between the letters it separates.
#include "platform/afx/afx.h"

// The next word of s from pos (empty at the end); pos moves past it.
CString NextMarkupWord(const CString& s, int& pos);
