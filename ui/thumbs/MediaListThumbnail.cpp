/*
 * The thumbnail composes its faces once, at creation, by drawing the picture onto frame bitmaps,
 * and DrawItem later only copies the face that ChooseFace picks from the item state. Mouse
 * handlers pass clicks to the strip by index and keep the hover state in m_bHover together with
 * the mouse capture. The picture is shared with the base button for drawing but is deleted here.
 */
#include "ui/thumbs/MediaListThumbnail.h"

#include "core/mainwin/PaletteSelector.h"

IMPLEMENT_DYNAMIC(CMediaListThumbnail, CCustomDibButton)

BEGIN_MESSAGE_MAP(CMediaListThumbnail, CCustomDibButton)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMediaListThumbnail::CMediaListThumbnail(CDib* pPicture, int nValue, int nIndex)
    : m_nValue(nValue), m_frameUp(kFrameUp), m_frameOther(kFrameOther), m_frameFocus(kFrameFocus),
      m_frameHover(kFrameHover), m_nIndex(nIndex), m_pDib(pPicture) {
    // The button draws the picture but never deletes it: this thumbnail does, once.
    SetPicture(m_pDib);
    // Without a picture both sizes stay 0, and BuildFaces draws the frames alone.
    if (m_pDib) {
        m_nPictureWidth = m_pDib->GetWidth();
        m_nPictureHeight = m_pDib->GetHeight();
    }
}

CMediaListThumbnail::~CMediaListThumbnail() {
    // The base button must let go of the picture before the delete, or it would be left holding a
    // dead pointer.
    SetPicture(nullptr);
    delete m_pDib;
    m_pDib = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

IMediaStripHost* CMediaListThumbnail::Strip() const {
    // The host is two levels up. The permanent handle map is asked because GetParent may return a
    // temporary CWnd, on which the cast to the host interface would fail. No grandparent, or one
    // that is not a host, gives null, and callers check for it.
    CWnd* parent = GetParent();
    CWnd* strip = parent ? parent->GetParent() : nullptr;
    return strip ? dynamic_cast<IMediaStripHost*>(CWnd::FromHandlePermanent(strip->m_hWnd))
                 : nullptr;
}

CPoint CMediaListThumbnail::PictureOrigin() const {
    // Centred on the frame, then two pixels to the left. For a 30 by 20 picture on a frame 44 wide
    // and 32 high: (44 - 30) / 2 - 2 = 5 and (32 - 20) / 2 = 6.
    return CPoint((m_frameUp.GetWidth() - m_nPictureWidth) / 2 - 2,
                  (m_frameUp.GetHeight() - m_nPictureHeight) / 2);
}

int CMediaListThumbnail::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CCustomDibButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The placement has to be applied before BuildFaces, which sizes the face bitmaps by the
    // client area.
    const CRect place = GetPlacement();
    if (!place.IsRectEmpty())
        SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                     GetPlacementFlags());
    CClientDC dc(this);
    CFullPaletteSelector sel(&dc, FALSE);
    BuildFaces(&dc);
    return 0;
}

void CMediaListThumbnail::BuildFaces(CDC* pDC) {
    CRect c;
    GetClientRect(&c);
    if (c.IsRectEmpty())
        return;
    const CPoint at = PictureOrigin();
    // Only these three faces are composed; kSelected and kAltSelected keep null handles.
    struct {
        Face face;
        const CDib& frame;
        bool pressed;
    } const faces[] = {
        {kNormal, m_frameUp, false}, {kFocus, m_frameFocus, true}, {kHover, m_frameHover, false}};
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CFullPaletteSelector sel(&mem, FALSE);
    for (const auto& f : faces) {
        CBitmap& bm = m_faces[f.face];
        bm.DeleteObject();
        if (!bm.CreateCompatibleBitmap(pDC, c.Width(), c.Height()))
            continue;
        CBitmap* old = mem.SelectObject(&bm);
        f.frame.Draw(&mem, 0, 0);
        if (m_pDib) {
            // Pressed in: the picture two pixels smaller each way, moved in by two.
            if (f.pressed)
                m_pDib->StretchDraw(&mem, at.x + 2, at.y + 2, m_nPictureWidth - 4,
                                    m_nPictureHeight - 4);
            else
                m_pDib->Draw(&mem, at.x, at.y);
        }
        // The bitmap must leave the memory DC before the next face goes in, so that it is free to
        // be selected again by DrawItem.
        mem.SelectObject(old);
    }
}

CMediaListThumbnail::Face CMediaListThumbnail::ChooseFace(UINT nItemState) const {
    // Pressed and focused win over hover. The hover face also needs an unchecked button, the
    // capture still held and a bitmap that was really made; otherwise the plain face is used.
    const BOOL selected = (nItemState & ODS_SELECTED) != 0;
    const BOOL checked = IsChecked();
    // A pressed thumbnail looks pressed in (the focus face): no face of its
    // own is ever drawn for it.
    if (selected)
        return kFocus;
    if (nItemState & ODS_FOCUS)
        return kFocus;
    if (!checked && m_bHover && GetCapture() == this && m_faces[kHover].GetSafeHandle())
        return kHover;
    // A disabled thumbnail shows its picture on the plain frame.
    return kNormal;
}

void CMediaListThumbnail::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CBitmap& face = m_faces[ChooseFace(lpDrawItemStruct->itemState)];
    // A face is missing when the client area was empty at creation or its bitmap could not be
    // made; the item is then left undrawn.
    if (!face.GetSafeHandle())
        return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CFullPaletteSelector sel(pDC, FALSE);
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CFullPaletteSelector memSel(&mem, FALSE);
    CBitmap* old = mem.SelectObject(&face);
    CRect c;
    GetClientRect(&c);
    pDC->BitBlt(0, 0, c.Width(), c.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CMediaListThumbnail::OnLButtonDown(UINT nFlags, CPoint point) {
    if (IMediaStripHost* strip = Strip()) {
        strip->OnThumbnailClick(m_nIndex);
        if (CDibButton* check = strip->GetCheckButton())
            check->SetCheck(TRUE);
    }
    CCustomDibButton::OnLButtonDown(nFlags, point);
}

void CMediaListThumbnail::OnLButtonDblClk(UINT, CPoint) {
    if (IMediaStripHost* strip = Strip())
        strip->OpenMedia(m_nIndex);
    Default();
}

void CMediaListThumbnail::OnMouseMove(UINT, CPoint point) {
    Default();
    CRect c;
    GetClientRect(&c);
    // The first move over the button takes the capture, so later moves arrive even from outside
    // the window. That is how leaving is noticed: a captured move outside the client area ends the
    // hover and gives the mouse back.
    if (GetCapture() != this) {
        m_bHover = TRUE;
        SetCapture();
        Invalidate();
    } else if (!c.PtInRect(point)) {
        m_bHover = FALSE;
        ReleaseCapture();
        Invalidate();
    }
}

void CMediaListThumbnail::OnLButtonUp(UINT nFlags, CPoint point) {
    CCustomDibButton::OnLButtonUp(nFlags, point);
    CRect c;
    GetClientRect(&c);
    if (c.PtInRect(point)) {
        SetCapture();
        m_bHover = TRUE;
    } else {
        m_bHover = FALSE;
    }
    // The capture is given up on both paths; the next move over the button takes it again in
    // OnMouseMove.
    ReleaseCapture();
    Invalidate();
}
