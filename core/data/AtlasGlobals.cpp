/*
 * Defines the atlas's shared values; the setter raises the flag along with the theme.
 */
#include "core/data/AtlasGlobals.h"

CString g_strAtlasTheme = "Political";
int g_bAtlasThemeGiven = 0;
CReferenceList* g_pAtlasOverlays = nullptr;

void SetAtlasThemeGiven(const CString& strTheme) {
    g_strAtlasTheme = strTheme;
    g_bAtlasThemeGiven = 1;
}
