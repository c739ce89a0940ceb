#pragma once
// One item the browse window shows, and the window's entry in the back and
// forward history: its category, content and the items shown.
#include <vector>

#include "core/data/OVStateObj.h"
#include "core/data/Rin.h"

class CWanderlaneResult : public CObject {
    DECLARE_DYNAMIC(CWanderlaneResult)
public:
    CWanderlaneResult() = default;
    CWanderlaneResult(const CRin& rin, const CString& strTitle, const CString& strCategory)
        : m_rin(rin), m_strTitle(strTitle), m_strCategory(strCategory) {}
    CWanderlaneResult(const CWanderlaneResult& other)
        : CObject(), m_rin(other.m_rin), m_strTitle(other.m_strTitle),
          m_strCategory(other.m_strCategory) {}
    CWanderlaneResult& operator=(const CWanderlaneResult& other) {
        m_rin = other.m_rin;
        m_strTitle = other.m_strTitle;
        m_strCategory = other.m_strCategory;
        return *this;
    }

    CRin m_rin;
    CString m_strTitle;
    // GEO .. SOC; empty for an item picked by title.
    CString m_strCategory;
};

using CWanderlaneResults = std::vector<CWanderlaneResult>;

class CWanderlaneStateObj : public COVStateObj {
    DECLARE_DYNAMIC(CWanderlaneStateObj)
public:
    CWanderlaneStateObj(int nCategory, int nContent, const CWanderlaneResults& results);
    ~CWanderlaneStateObj() override;

    COVStateObj* Clone() const override;
    CWanderlaneStateObj& CopyFrom(const CWanderlaneStateObj& other);

    int GetCategory() const { return m_nCategory; }
    int GetContent() const { return m_nContent; }
    const CWanderlaneResults& GetResults() const { return m_results; }

private:
    int m_nCategory;
    int m_nContent;
    CWanderlaneResults m_results;
};
