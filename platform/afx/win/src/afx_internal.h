#pragma once
// What the framework's files share among themselves.
#include "platform/base/windef.h"

class CDC;

namespace pl::afx {
// The CDC object of a device context handle (a temporary one when the program made none).
CDC* DCFromHandle(HDC hdc);
void RegisterFrameworkClasses();
void DeleteTempGdiObjects();
} // namespace pl::afx
