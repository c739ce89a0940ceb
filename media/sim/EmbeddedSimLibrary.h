#pragma once
// The simulation library's embedding functions that the program binds (by
// number 2, 3, 5 and 7). The stage is the library's window; the program only
// moves it about and hands it back to be destroyed.
#include "platform/afx/win/afxwin.h"

struct EmbeddedSimLibrary {
    CWnd*(WINAPI* pfnCreate)(LPCSTR pszFolder, LPCSTR pszModule, LPCSTR pszName, CWnd* pParent,
                             const RECT* pRect, int bHidden) = nullptr;
    void(WINAPI* pfnDestroy)(CWnd* pStage) = nullptr;
    int(WINAPI* pfnCalcSize)(CWnd* pStage, const RECT* pAvailable, RECT* pResult) = nullptr;
    CPalette*(WINAPI* pfnGetPalette)(CWnd* pStage) = nullptr;
};
