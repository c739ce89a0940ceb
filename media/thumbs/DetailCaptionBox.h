#pragma once
// A mini-article view that shows one text section of a graphic record, the
// search hits inside it in red.
#include "media/thumbs/MiniArtThumb.h"

class CGrfDocument;

// The markup of a record's section: 221 its caption, 223 + n its text n.
CString GrfSectionMarkup(const CGrfDocument& doc, int nSection);

class CDetailCaptionBox : public CMiniArtThumb {
    DECLARE_DYNAMIC(CDetailCaptionBox)
public:
    explicit CDetailCaptionBox(CGrfDocument* pDoc) : CMiniArtThumb(FALSE), m_pDoc(pDoc) {}
    ~CDetailCaptionBox() override;
    int SetSection(int nSection);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    CGrfDocument* m_pDoc; // not owned
};
