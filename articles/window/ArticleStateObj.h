#pragma once
// The article window's place in the back and forward history: the article's
// reference with its positions (owned) and the title the History window lists.
#include "core/data/OVStateObj.h"

class CReference;

class CArticleStateObj : public COVStateObj {
    DECLARE_DYNAMIC(CArticleStateObj)
public:
    enum { kWindowId = 8001, kTitleLength = 63 };

    // Takes the reference; the title is its first 63 characters.
    explicit CArticleStateObj(CReference* pRef);
    ~CArticleStateObj() override;
    CArticleStateObj(const CArticleStateObj&) = delete;
    CArticleStateObj& operator=(const CArticleStateObj&) = delete;

    int GetDiscNumber() const override { return 1; }
    int GetDataKind() const override { return 1; }
    // A new state with a clone of the reference; NULL without one.
    COVStateObj* Clone() const override;

    CReference* GetReference() const { return m_pReference; }

private:
    CReference* m_pReference;
};
