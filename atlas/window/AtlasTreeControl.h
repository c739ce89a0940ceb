#pragma once
// The atlas's place lists on screen: a virtual list window on white.
#include "ui/lists/OVVListWnd.h"

class CAtlasTreeControl : public COVVListWnd {
    DECLARE_DYNAMIC(CAtlasTreeControl)
public:
    explicit CAtlasTreeControl(CBaseListData* pData);
    ~CAtlasTreeControl() override;

    COLORREF GetBackgroundColor() override { return RGB(255, 255, 255); }

    // The place selected as the atlas reads it: the list data's handle of
    // the selected row, NULL when no row is selected.
    HTREEITEM GetSelectedPlace();
};
