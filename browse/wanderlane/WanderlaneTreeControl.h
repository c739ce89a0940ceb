#pragma once
// A browse title list on screen: a virtual list window that draws the
// selected title white on black and marks online titles whose article has
// not been downloaded. The Browse Media list draws each title with its icon.
#include "ui/lists/OVVListWnd.h"

class CWanderlaneTreeControl : public COVVListWnd {
    DECLARE_DYNAMIC(CWanderlaneTreeControl)
public:
    explicit CWanderlaneTreeControl(CBaseListData* pData);
    ~CWanderlaneTreeControl() override;

    void OnPaint() override;
};
