#pragma once
// A thumbnail of the timeline features: an icon, the item's title in bold and
// the line "from the ... article." with the title of the article the item
// comes from, word-wrapped; the window ends just below its text.
#include "ui/thumbs/Thumbnail.h"

class CDC;

class CTimelineThumb : public CThumbnail {
    DECLARE_DYNAMIC(CTimelineThumb)
public:
    enum { kIcon = 236 };
    // Keeps a copy of the reference; the item's title is the reference's.
    CTimelineThumb(const CReference* pRef, LPCTSTR pszArticleTitle);

    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    const CString& GetCaption() const { return m_strCaption; }
    // Lays the title and the caption out from r's top-left corner (drawing
    // them when bDraw); the height used, from r's top to the last line's bottom.
    int LayOut(CDC* pDC, const CRect& r, BOOL bDraw);
    CRect TextRect() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CString m_strCaption;
};
