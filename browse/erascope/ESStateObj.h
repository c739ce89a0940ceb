#pragma once
// The timeline's entry in the back and forward history: a copy of the dial's
// selection, titled with the selection's title.
#include "browse/erascope/EradialSelection.h"
#include "core/data/OVStateObj.h"

class CESStateObj : public COVStateObj {
    DECLARE_DYNAMIC(CESStateObj)
public:
    // Every number 0 but A.D., both strings empty.
    CESStateObj();
    explicit CESStateObj(const EradialSelection* pSelection);
    ~CESStateObj() override;

    COVStateObj* Clone() const override;
    // Every number but the mode, then the key and the title.
    CESStateObj& CopyFrom(const CESStateObj& other);

    EradialSelection* GetSelection() { return &m_selection; }
    const EradialSelection* GetSelection() const { return &m_selection; }

private:
    EradialSelection m_selection;
};
