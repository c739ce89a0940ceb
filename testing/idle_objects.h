#pragma once
// What the program's idle time frees: the temporary wrappers that
// FromHandle hands out for windows, menus, device contexts and GDI objects.
// A harness that never runs the idle loop frees them itself.
#include "platform/afx/win/afxwin.h"

namespace ov::testing {

inline void FreeIdleObjects() {
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

} // namespace ov::testing
