#pragma once
// The six functions through which a host program embeds a simulation in one
// of its windows. They are also offered by number (2 to 7) through the
// library's ordinal table.
#include "simulation/velzim/ZimTypes.h"

extern "C" {
ZimStage* WINAPI CreateEmbeddedSimulation(LPCSTR pszFolder, LPCSTR pszModule, LPCSTR pszName,
                                          CWnd* pParent, const RECT* pRect, int bHidden);
void WINAPI DestroyEmbeddedSimulation(ZimStage* pStage);
SIZE WINAPI GetPixelSize(ZimStage* pStage);
int WINAPI CalcSizeEmbeddedSimulation(ZimStage* pStage, const RECT* pAvailable, RECT* pResult);
void WINAPI RealizeEmbeddedSimPalette(ZimStage* pStage, int bForceBackground);
CPalette* WINAPI GetEmbeddedSimPalette(ZimStage* pStage);
}

// The layout rule of ordinal 5, for a stage of cx by cy pixels.
CRect ZimCalcEmbeddedRect(int cx, int cy, const CRect& available);
