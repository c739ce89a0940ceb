#pragma once
// The code under which the update stores the browse row of a history topic
// or a special report it adds.
#include "core/data/XDatabase.h"

// The item's text code as the row's decimal Rin Code: a leading "kx", "sy"
// or "ma" becomes "15", "17" or "18" (the online RIN of those classes).
CString WanderlaneRinCode(const CString& strCode);
