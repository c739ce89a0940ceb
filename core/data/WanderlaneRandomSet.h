#pragma once
// [Wanderlane Data] drawn at random: rows of a category and content whose
// random order number lies between two bounds.
#include "core/data/XRecordset.h"

class CWanderlaneRandomSet : public CXRecordset {
    DECLARE_DYNAMIC(CWanderlaneRandomSet)
public:
    enum { contentAllMedia = 11, contentTimeLine = 12 };

    explicit CWanderlaneRandomSet(CXDatabase* pDatabase);
    CString GetDefaultSQL() override { return "[Wanderlane Data]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    // 0 all, 1 to 8 GEO to SOC.
    void SetCategory(int nCategory);
    // 0 all, 1 to 10 a content code, 11 all media, 12 timelines.
    void SetContent(int nContent);
    void BuildFilter();
    int GetCategory() const { return m_nCategory; }
    int GetContent() const { return m_nContent; }

    CString m_Title;
    CString m_RinCode;
    CString m_Category;

    CString m_CategoryParam;
    CString m_ContentParam;
    long m_Bottom = -1;
    long m_Top = -1;

private:
    int m_nCategory = 0;
    int m_nContent = 0;
};

// The content codes by index, 0 to 12 ("" for 0 and 11).
extern const char* const WanderlaneContentCodes[13];

// A random order number below nCount for a new row, or -1 when there is no
// range to draw from (a count of 0, as for the columns that do not apply).
long WanderlaneRandomOrder(long nCount);
