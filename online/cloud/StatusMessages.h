#pragma once
// The program's own wording of the connection family's status codes, for
// the online manager's failure messages (the family's texts are not shown).
#include "platform/afx/afx_string.h"

// One fixed text per code; "An unknown or undocumented error has occurred."
// for every other number.
CString GetStatusCodeText(int nCode);
// Friendlier texts for the codes a download request is refused with; the
// text of GetStatusCodeText for the rest.
CString GetOnlineErrorText(int nCode);
