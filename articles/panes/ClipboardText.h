#pragma once
// Puts text on the clipboard as CF_TEXT for the article window and the table
// panes: a movable block the clipboard owns once it has taken it.
#include <cstddef>

#include "platform/afx/win/afxwin.h"

// FALSE when the block cannot be made or the clipboard cannot be opened;
// nothing is left behind then.
BOOL PutTextOnClipboard(HWND hOwner, const char* pText, size_t nLength);
