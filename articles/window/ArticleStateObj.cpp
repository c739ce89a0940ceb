/*
 * A history state that owns one article reference. Cloning it clones the reference too, so
 * original and copy can be destroyed in either order.
 */
#include "articles/window/ArticleStateObj.h"

#include <memory>

#include "core/data/Reference.h"

IMPLEMENT_DYNAMIC(CArticleStateObj, COVStateObj)

CArticleStateObj::CArticleStateObj(CReference* pRef) : m_pReference(pRef) {
    SetWindowId(kWindowId);
    // Long titles keep their start rather than going blank in the History list.
    if (m_pReference)
        SetText(m_pReference->GetTitle().Left(kTitleLength));
}

CArticleStateObj::~CArticleStateObj() {
    delete m_pReference;
}

COVStateObj* CArticleStateObj::Clone() const {
    if (!m_pReference)
        return nullptr;
    std::unique_ptr<CReference> copy(m_pReference->Clone());
    // Without a reference there is nothing to go back to, so the caller must test for NULL.
    if (!copy)
        return nullptr;
    auto* state = new CArticleStateObj(copy.release());
    state->Assign(*this);
    return state;
}
