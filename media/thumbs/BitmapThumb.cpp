/*
 * Draws a picture inside a frame and, for items with disc number 2, a badge near its lower right
 * corner. The constructor sizes the thumbnail from the picture and Create uses that size. OnPaint
 * composes everything in a memory bitmap and copies it to the screen in one step, which avoids
 * flicker. The picture belongs to the thumbnail and is deleted with it.
 */
#include "media/thumbs/BitmapThumb.h"

#include "core/data/Reference.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CBitmapThumb, CThumbnail)

BEGIN_MESSAGE_MAP(CBitmapThumb, CThumbnail)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBitmapThumb::CBitmapThumb(CDib* pDib, CReference* pRef, CString* pCaption) : m_pDib(pDib) {
    if (pRef)
        m_pReference = pRef->Clone();
    if (m_pDib) {
        // A border on both sides: a picture of 60 by 40 gives a thumbnail of 64 by 44.
        m_nWidth = static_cast<int>(m_pDib->GetWidth()) + 2 * kBorder;
        m_nHeight = static_cast<int>(m_pDib->GetHeight()) + 2 * kBorder;
    }
    if (pCaption)
        m_strStatusText = *pCaption;
}

CBitmapThumb::~CBitmapThumb() {
    delete m_pDib;
    DestroyWindow();
}

BOOL CBitmapThumb::Create(CWnd* pParent, POINT pt) {
    m_ptPosition = pt;
    return CThumbnail::Create(pParent, CRect(pt, CSize(m_nWidth, m_nHeight)));
}

BOOL CBitmapThumb::CreateDefault(CWnd* pParent) {
    m_ptPosition = CPoint(100, 100);
    // The fixed size replaces the one taken from the picture, so the frame in OnPaint is drawn 100
    // by 100 too.
    m_nWidth = m_nHeight = 100;
    return CThumbnail::Create(pParent, CRect(m_ptPosition, CSize(m_nWidth, m_nHeight)));
}

void CBitmapThumb::OnPaint() {
    CPaintDC dc(this);
    try {
        CFullPaletteSelector palette(&dc, FALSE);
        CRect client;
        GetClientRect(&client);
        CDC memory;
        CBitmap bitmap;
        if (!memory.CreateCompatibleDC(nullptr) ||
            !bitmap.CreateCompatibleBitmap(&dc, std::max(1, client.Width()),
                                           std::max(1, client.Height())))
            return;
        CFullPaletteSelector memoryPalette(&memory, FALSE);
        CBitmap* old = memory.SelectObject(&bitmap);
        memory.Rectangle(0, 0, m_nWidth, m_nHeight);
        if (m_pDib) {
            m_pDib->Draw(&memory, kBorder, kBorder);
            if (m_pReference && m_pReference->GetDiscNumber() == 2) {
                // The badge is placed without adding the border: 16 wide on a picture of 60, it
                // runs from 44 to 60, while the picture itself ends at 62.
                CDib badge;
                if (badge.LoadResourceBitmap(kDiscBadge))
                    badge.DrawTransparent(
                        &memory, static_cast<int>(m_pDib->GetWidth() - badge.GetWidth()),
                        static_cast<int>(m_pDib->GetHeight() - badge.GetHeight()), RGB(0, 0, 0));
            }
        }
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        // A bitmap has to be out of its device context before the two are destroyed.
        memory.SelectObject(old);
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
}
