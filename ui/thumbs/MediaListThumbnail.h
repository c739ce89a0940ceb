#pragma once
// A framed picture of one media item in the article's media strip: a click
// selects the item, a double click opens it, and the frame lights up while
// the pointer is over it (the button holds the mouse capture meanwhile).
#include "ui/controls/CustomDibButton.h"
#include "ui/dib/Dib.h"

// What a media list thumbnail asks of the strip that holds it (its parent's
// parent): the article's media strip answers.
class IMediaStripHost {
public:
    virtual ~IMediaStripHost() = default;
    virtual void OnThumbnailClick(int nIndex) = 0;
    virtual void OpenMedia(int nIndex) = 0;
    // The strip's button that a click checks; NULL when it has none.
    virtual CDibButton* GetCheckButton() = 0;
};

class CMediaListThumbnail : public CCustomDibButton {
    DECLARE_DYNAMIC(CMediaListThumbnail)
public:
    enum Face { kNormal, kFocus, kHover, kSelected, kAltSelected, kFaceCount };
    enum { kFrameUp = 605, kFrameOther = 606, kFrameFocus = 604, kFrameHover = 339 };
    // Takes the picture (NULL for none) and owns it from now on.
    CMediaListThumbnail(CDib* pPicture, int nValue, int nIndex);
    ~CMediaListThumbnail() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual int GetThumbWidth() const { return 44; }
    virtual int GetThumbHeight() const { return 32; }

    // The face an item state draws (ODS_ bits); kFaceCount for none.
    Face ChooseFace(UINT nItemState) const;
    CBitmap& GetFace(Face f) { return m_faces[f]; }
    BOOL IsHover() const { return m_bHover; }
    int GetIndex() const { return m_nIndex; }
    int GetValue() const { return m_nValue; }
    // Where the picture sits on the normal face.
    CPoint PictureOrigin() const;

protected:
    IMediaStripHost* Strip() const;
    void BuildFaces(CDC* pDC);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    int m_nValue;
    CBitmap m_faces[kFaceCount];
    CDib m_frameUp;
    CDib m_frameOther;
    CDib m_frameFocus;
    CDib m_frameHover;
    int m_nIndex;
    int m_nPictureHeight = 0;
    int m_nPictureWidth = 0;
    CDib* m_pDib;
    BOOL m_bHover = FALSE;
};
