/*
 * Holds the window ID, text and flag of a saved state and lets code copy states through a base
 * pointer. Clone makes a new object, while Assign copies into an existing one and is extended by
 * derived classes.
 */
#pragma once
// What a feature window needs to show again what it shows now.
#include "platform/afx/afx.h"

class COVStateObj : public CObject {
    DECLARE_DYNAMIC(COVStateObj)
public:
    COVStateObj() = default;
    COVStateObj(const COVStateObj& other);
    ~COVStateObj() override = 0;

    virtual COVStateObj& Assign(const COVStateObj& other);
    virtual int GetDiscNumber() const { return 1; }
    virtual int GetDataKind() const { return 1; }
    virtual COVStateObj* Clone() const = 0;

    void SetWindowId(UINT nId) { m_nWindowId = nId; }
    UINT GetWindowId() const { return m_nWindowId; }
    int GetFlag() const { return m_nFlag; }
    const CString& GetText() const { return m_strText; }
    void SetText(const CString& strText) { m_strText = strText; }

protected:
    UINT m_nWindowId = 0;
    // Has no public setter; only derived classes and copying change it.
    int m_nFlag = 1;
    CString m_strText;
};
