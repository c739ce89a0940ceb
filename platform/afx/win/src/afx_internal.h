#pragma once
// What the framework's files share among themselves.
#include "platform/base/windef.h"

class CDC;
class CException;

namespace pl::afx {
// The CDC object of a device context handle (a temporary one when the program made none).
CDC* DCFromHandle(HDC hdc);
void RegisterFrameworkClasses();
void DeleteTempGdiObjects();
// What becomes of an exception that leaves a message handler: a user exception
// has been explained already and goes quietly, any other is reported; both are deleted.
void ReportHandlerException(CException* e);
} // namespace pl::afx
