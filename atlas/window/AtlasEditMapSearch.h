#pragma once
// The map search's location box: every key it handles goes on to the map
// search, which finds as the reader types.
#include "platform/afx/win/afxwin.h"

class CAtlasEditMapSearch : public CEdit {
    DECLARE_DYNAMIC(CAtlasEditMapSearch)
public:
    CAtlasEditMapSearch() = default;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
