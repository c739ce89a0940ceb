#pragma once
// The atlas's program-wide values, shared with the windows that open maps
// under a known theme (the reference lists, the picture window's overlays):
// the theme being looked at, whether an opener chose it, and the overlay list
// of the map shown last (owned by the atlas; the control pad and its list
// only borrow it).
#include "platform/afx/afx.h"

class CReferenceList;

extern CString g_strAtlasTheme;
extern int g_bAtlasThemeGiven;
extern CReferenceList* g_pAtlasOverlays;

// An opener with a known theme sets it before posting the map to the atlas.
void SetAtlasThemeGiven(const CString& strTheme);
