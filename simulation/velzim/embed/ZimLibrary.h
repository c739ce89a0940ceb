#pragma once
// The library's start: it joins the framework's resource chain with its own
// resources (the spin control's faces, the pop-up templates), so that the
// framework's resource calls find them after the program's.
#include "simulation/velzim/ZimTypes.h"

// The spin control's four faces, 11 pixels wide, one below the other (the
// pop-up templates are ZIM_TEMPLATE_POPUP and ZIM_TEMPLATE_POPUP_HIDDEN).
enum { ZIM_IDB_SPINNER_FACES = 129 };

// Starts the library once (later calls answer the same); the library's
// module handle, null when it could not start.
HMODULE ZimStartLibrary();
