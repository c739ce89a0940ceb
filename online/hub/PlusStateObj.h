#pragma once
// The hub's place in the back and forward history: its own page (pane 0) or
// one of its panes (9 to 13).
#include "core/data/OVStateObj.h"

class COVPlusStateObj : public COVStateObj {
    DECLARE_DYNAMIC(COVPlusStateObj)
public:
    explicit COVPlusStateObj(int nPane);
    ~COVPlusStateObj() override;
    COVStateObj* Clone() const override;
    int GetPane() const { return m_nPane; }
    void SetTitle(const CString& strTitle) { SetText(strTitle); }

private:
    int m_nPane;
};
