#pragma once
// A picture thumbnail: the small picture of an item's graphic record in a
// thin frame, with a badge when the item lives on the second disc. Pressing
// it lets the parent open the item.
#include "ui/thumbs/Thumbnail.h"

class CDib;

class CBitmapThumb : public CThumbnail {
    DECLARE_DYNAMIC(CBitmapThumb)
public:
    enum { kBorder = 2, kDiscBadge = 427 };
    // Takes the picture over.
    CBitmapThumb(CDib* pDib, CReference* pRef, CString* pCaption);
    ~CBitmapThumb() override;

    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    using CThumbnail::Create;
    BOOL Create(CWnd* pParent, POINT pt) override;
    virtual BOOL CreateDefault(CWnd* pParent);
    const CDib* GetPicture() const { return m_pDib; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CDib* m_pDib;
};
