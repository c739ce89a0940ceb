#pragma once
// The classes the window manager brings with it (buttons, edits, dialogs...).
#include "platform/user/winuser.h"

namespace pl::user {
void EnsureSystemClasses();
ATOM Register(const WNDCLASSEX& wc, bool system);
void ResetClasses();
void ResetSystemClasses();
} // namespace pl::user
