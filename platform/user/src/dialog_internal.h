#pragma once
// The dialog manager's state, for the message box and the system classes.
#include "platform/user/winuser.h"

#include <string>

namespace pl::user {
struct DialogState;
DialogState* StateOf(HWND dlg);
bool IsDialogEnded(HWND dlg, INT_PTR* result);
SIZE DialogBaseUnitsOf(HWND dlg);
INT_PTR RunModal(HWND dlg, HWND owner);
SIZE BaseUnitsOfFont(HFONT font, const std::string& face, int points);
} // namespace pl::user
