#pragma once
// What the article window hands the frame to bring up the table window
// (WM_OV_OPEN_REFERENCE with 8004): the article's document, which the article window
// keeps owning. The frame may delete the request when it cannot deliver it;
// the document is never deleted with it.
#include "core/mainwin/Messages.h"
#include "platform/afx/afx.h"

class CArticleDocument;

class CTableRequest : public CObject {
    DECLARE_DYNAMIC(CTableRequest)
public:
    explicit CTableRequest(CArticleDocument* pDocument) : m_pDocument(pDocument) {}
    // The article window's document, whose current table index says which
    // table to show; not owned.
    CArticleDocument* GetDocument() const { return m_pDocument; }

private:
    CArticleDocument* m_pDocument;
};
