#pragma once
// The caret, shared with painting (it hides while a window paints).
#include "platform/user/winuser.h"

namespace pl::user {
void CaretForget(HWND hwnd);
void ResetCaret();
} // namespace pl::user
