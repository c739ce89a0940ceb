/*
 * Shows the caption of a picture in one of two ways: as a single line drawn on the caller's device
 * context, or as marked-up text in a view inside this window when the line is too narrow.
 * SetCaption comes first; it measures the caption through FitCaption and leaves the text and the
 * choice in members. ShowCaption then draws the line or shows the window from those members. The
 * show and activation handlers hand the text to the view again and report the pane's state, with
 * -1 for a caption on the line.
 */
#include "media/panes/MediaCaptionWin.h"

#include <cstring>

#include "core/mainwin/PaletteSelector.h"
#include "media/grf/GrfDocument.h"
#include "media/panes/MediaListTab.h"
#include "media/panes/PaneMessages.h"
#include "media/thumbs/DetailCaptionBox.h"

// Shared by all windows of this class. FALSE makes the next ShowCaption that opens the window
// notify its parent.
BOOL CMediaCaptionWin::s_bFirstShown = FALSE;

IMPLEMENT_DYNAMIC(CMediaCaptionWin, CGenericTabWin)

BEGIN_MESSAGE_MAP(CMediaCaptionWin, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_KEYDOWN()
ON_WM_SHOWWINDOW()
ON_WM_CHILDACTIVATE()
END_MESSAGE_MAP()

namespace {

// The size is in tenths of a point, so 100 is 10 points.
BOOL MakeArial(CFont& font, int nTenths, CDC* pDC) {
    return font.CreatePointFont(nTenths, "Arial", pDC);
}

} // namespace

CMediaCaptionWin::CMediaCaptionWin(CGrfDocument* pDoc) : m_pDoc(pDoc) {}

CMediaCaptionWin::~CMediaCaptionWin() {
    // The view goes before the window that contains it. Messages sent while the window is
    // destroyed then find m_pView null, which the handlers test for.
    m_pView.reset();
    DestroyWindow();
}

BOOL CMediaCaptionWin::Create(DWORD, const RECT& rect, CWnd* pParent, UINT nID) {
    LPCTSTR cls =
        AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    CGenericTabWin::Create(cls, "CAPTION", 0x06C40000, rect, pParent, nID, UINT{0});
    return TRUE;
}

// Client coordinates: a client area of 300 by 100 gives 10, 4, 290, 90. The left, right and bottom
// edges lie just inside the frame that OnPaint draws.
CRect CMediaCaptionWin::ViewRect() const {
    CRect r;
    GetClientRect(&r);
    r.left += 10;
    r.right -= 10;
    r.bottom -= 10;
    r.top = 4;
    return r;
}

// The text colour is ignored. The background is kept as well as passed on, so that OnCreate can
// apply a colour set before the view exists.
COLORREF CMediaCaptionWin::SetColors(COLORREF, COLORREF crBack) {
    m_crBack = crBack;
    if (m_pView)
        m_pView->SetBackgroundColor(crBack);
    return crBack;
}

int CMediaCaptionWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pView = std::make_unique<CMiniArtThumb>(FALSE);
    // If the view cannot be created, the window still opens without it, which is why the other
    // methods test m_pView.
    if (!m_pView->Create(0x44200000, ViewRect(), this))
        m_pView.reset();
    else if (m_crBack)
        m_pView->SetBackgroundColor(m_crBack);
    return 0;
}

void CMediaCaptionWin::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWin::OnSize(nType, cx, cy);
    if (m_pView && m_pView->m_hWnd) {
        m_pView->MoveWindow(ViewRect(), TRUE);
        m_pView->ShowWindow(SW_SHOW);
    }
}

void CMediaCaptionWin::OnPaint() {
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    // This has to precede the fill, because PALETTEINDEX refers to an entry of the palette
    // selected into the device context.
    CAppPaletteSelector palette(&dc, FALSE);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, PALETTEINDEX(56));
    r.DeflateRect(9, 9);
    CBrush black(PALETTERGB(0, 0, 0));
    dc.FrameRect(&r, &black);
}

// Returns FALSE when the caption fits on the line and TRUE when it needs the window. FitCaption
// leaves the plain caption in m_strText; for the window it is replaced by the section's markup, or
// by an empty paragraph without a document.
BOOL CMediaCaptionWin::SetCaption(int, const RECT* pCaptionLine) {
    // A character, not a literal: GCC 12 flags the literal's inlined copy (-Wrestrict).
    m_strText = ' ';
    if (m_pView)
        m_pView->SetText(m_strText, FALSE, nullptr);
    if (pCaptionLine && m_pDoc) {
        const LPCTSTR caption = m_pDoc->GetCaption();
        if (FitCaption(CRect(*pCaptionLine), caption ? caption : ""))
            return FALSE;
    }
    m_strText = m_pDoc ? GrfSectionMarkup(*m_pDoc, grf::kCaptionSection) : CString("<P>");
    m_strText.FreeExtra();
    s_bFirstShown = FALSE;
    return TRUE;
}

// The first caption settles the font size and later ones are measured at that size. The result
// tells whether the text fits the line's width.
BOOL CMediaCaptionWin::FitCaption(CRect rcLine, CString strCaption) {
    m_strText = strCaption;
    CWnd* parent = GetParent();
    if (!parent)
        return m_bSingleLine;
    CClientDC dc(parent);
    dc.SetBkMode(TRANSPARENT);
    // DT_CALCRECT only computes the rectangle and draws nothing. The old font is selected back
    // before the new one is destroyed, since a font still in use by a device context must not be
    // deleted.
    auto measure = [&](int size, CRect& out) {
        CFont font;
        MakeArial(font, size, &dc);
        CFont* old = dc.SelectObject(&font);
        out = rcLine;
        dc.DrawText(strCaption, &out, DT_CALCRECT | DT_SINGLELINE);
        dc.SelectObject(old);
    };
    if (m_nFontSize == 0) {
        int s = 100, last = 100;
        bool found = false;
        // Tries 100, 97 and so on down to 61, and stops as soon as either height or width fits.
        // Only the width decides for the single line. If 94 is the size that stops it, 91 is kept.
        for (; s > 60 && !found; s -= 3) {
            CRect r;
            measure(s, r);
            last = s;
            if (r.Height() <= rcLine.Height())
                found = true;
            if (r.Width() <= rcLine.Width()) {
                found = true;
                m_rcCaptionLine.SetRect(rcLine.left, r.top, rcLine.left + r.Width(), r.bottom);
                m_bSingleLine = TRUE;
                m_bWrap = FALSE;
            } else {
                m_bSingleLine = FALSE;
                m_bWrap = TRUE;
            }
        }
        m_nFontSize = last - 3;
    } else {
        CRect r;
        measure(m_nFontSize, r);
        if (r.Width() <= rcLine.Width()) {
            m_rcCaptionLine.SetRect(rcLine.left, r.top, rcLine.left + r.Width(), r.bottom);
            m_bSingleLine = TRUE;
            if (m_hWnd)
                ShowWindow(SW_HIDE);
        } else {
            m_bSingleLine = FALSE;
        }
    }
    return m_bSingleLine;
}

// Returns 0 for a caption on the line, -2 when the pane is switched off, and otherwise what the
// view's SetText returned.
int CMediaCaptionWin::ShowCaption(int, CDC* pDC) {
    if (m_bSingleLine) {
        if (m_hWnd)
            ShowWindow(SW_HIDE);
        if (pDC) {
            pDC->FillSolidRect(&m_rcCaptionLine, PALETTEINDEX(30));
            pDC->SetBkMode(TRANSPARENT);
            CFont font;
            MakeArial(font, m_nFontSize, pDC);
            CFont* old = pDC->SelectObject(&font);
            // DrawText may write to its rectangle, so it gets a copy.
            CRect r = m_rcCaptionLine;
            pDC->DrawText(m_strText, &r, DT_SINGLELINE);
            pDC->SelectObject(old);
        }
        return 0;
    }
    if (!m_bShown) {
        if (m_hWnd)
            ShowWindow(SW_HIDE);
        return -2;
    }
    m_rcCaptionLine.SetRectEmpty();
    int result = 0;
    if (m_pView) {
        m_pView->MoveWindow(ViewRect(), TRUE);
        result = m_pView->SetText(m_strText, FALSE, nullptr);
        m_pView->Invalidate(TRUE);
        m_pView->UpdateWindow();
    }
    ShowWindow(SW_SHOW);
    // Posted and not sent, so the parent acts on it after this call is done.
    if (!s_bFirstShown) {
        // The media display window keeps its other panes clear of this one.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_OV_INFO_SHOWN, 1, reinterpret_cast<LPARAM>(this));
        s_bFirstShown = TRUE;
    }
    return result;
}

BOOL CMediaCaptionWin::HasCopyText() const {
    return m_pView &&
           (!m_pView->GetSelectedText().IsEmpty() || !m_pView->GetShortSelectedText().IsEmpty());
}

void CMediaCaptionWin::CopyCaption() {
    if (!m_pView)
        return;
    CString text = m_pView->GetSelectedText();
    if (text.IsEmpty())
        text = m_pView->GetShortSelectedText();
    if (text.IsEmpty())
        return;
    // The extra byte holds the terminating zero that CF_TEXT requires. The clipboard takes the
    // block over only when SetClipboardData succeeds; until then it is freed here on failure.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
    if (!block)
        return;
    if (void* p = ::GlobalLock(block)) {
        std::memcpy(p, static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
        ::GlobalUnlock(block);
    }
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(block);
        return;
    }
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_TEXT, block))
        ::GlobalFree(block);
    ::CloseClipboard();
}

// The base class is not called, so the window is not destroyed here; the parent gets the caption
// command and decides.
void CMediaCaptionWin::OnClose() {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, ID_MEDIA_CAPTION, 0);
}

void CMediaCaptionWin::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The high bit of GetKeyState means that the key is down.
    if (nChar == 'C' && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        CopyCaption();
        return;
    }
    CGenericTabWin::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMediaCaptionWin::GiveViewText() {
    if (!m_bSingleLine && m_pView)
        m_pView->SetText(m_strText, FALSE, nullptr);
}

void CMediaCaptionWin::OnShowWindow(BOOL bShow, UINT nStatus) {
    CGenericTabWin::OnShowWindow(bShow, nStatus);
    GiveViewText();
    PostPaneState(m_bSingleLine ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(bShow), this);
}

// Activation can reach a pane that is switched off; it is hidden again and no state is posted from
// here.
void CMediaCaptionWin::OnChildActivate() {
    GiveViewText();
    CGenericTabWin::OnChildActivate();
    if (!m_bShown) {
        ShowWindow(SW_HIDE);
        return;
    }
    PostPaneState(m_bSingleLine ? static_cast<WPARAM>(-1) : 1, this);
}
