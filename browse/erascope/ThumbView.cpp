/*
 * Sorts a reference list into media and articles, gives each kept reference a cell in a scrolling
 * grid, and makes thumbnail windows only as their cells come near the visible part. The expected
 * order is ClearThumbnails, SetReferences, LayoutCells, then ShowVisibleThumbnails. Cells hold
 * content coordinates, and the scroll position is subtracted when a child window is placed. While
 * the welcome flag is set, a text is painted in place of the grid, and the first
 * ShowVisibleThumbnails ends it.
 */
#include "browse/erascope/ThumbView.h"

#include "browse/erascope/ErascopeIds.h"
#include "browse/erascope/ErascopeNeighbours.h"
#include "core/data/MediaDisplayRef.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"
#include "ui/thumbs/Thumbnail.h"

BEGIN_MESSAGE_MAP(CThumbView, COVScrollWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_MESSAGE(WM_OV_THUMB_PRESSED, OnThumbnailPicked)
END_MESSAGE_MAP()

namespace {

constexpr UINT kBackground = 234;
constexpr int kBackgroundEntry = 30;

// Falls back to a fixed pale colour when there is no application palette or the entry cannot be
// read.
COLORREF AppPaletteEntry(int nIndex) {
    if (CPalette* pal = OVGetAppPalette()) {
        PALETTEENTRY e{};
        if (pal->GetPaletteEntries(static_cast<UINT>(nIndex), 1, &e) == 1)
            return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return RGB(255, 249, 224);
}

// Takes ownership of pObject: it goes with the message to the top-level window, or is deleted here
// if it cannot be posted.
void PostToFrame(CWnd* pFrom, UINT message, WPARAM wParam, CObject* pObject) {
    CWnd* frame = pFrom->GetTopLevelParent();
    if (!frame || !frame->PostMessage(message, wParam, reinterpret_cast<LPARAM>(pObject)))
        delete pObject;
}

} // namespace

CThumbView::CThumbView(IErascopeNeighbours* pNeighbours) : m_pNeighbours(pNeighbours) {}

CThumbView::~CThumbView() {
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before the context and m_backBitmap are destroyed.
    if (m_pBackDC && m_pOldBackBitmap)
        m_pBackDC->SelectObject(m_pOldBackBitmap);
    m_pBackDC.reset();
    m_pMediaList.reset();
    m_pArticleList.reset();
    ClearThumbnails();
    if (m_hWnd)
        DestroyWindow();
}

// Picks the width that sets the column count: a view 640 wide has 4 columns of 155, one of 800 has
// 5 of 156 and one of 1024 has 6 of 160.
int CThumbView::CellWidth(int nViewWidth) {
    return nViewWidth <= 640 ? 155 : nViewWidth <= 800 ? 156 : 160;
}

int CThumbView::OnCreate(LPCREATESTRUCT) {
    Default();
    return 0;
}

// Zeroes the offsets only; the scroll bar and any child windows stay put, and the range is set by
// LayoutCells.
void CThumbView::ResetScrollState() {
    m_nHorzOffset = m_nLastDelta = m_nScrollPos = m_nTarget = 0;
}

// Drops the old slots without deleting their thumbnails, so ClearThumbnails has to run first if
// there are any. A null list leaves both groups empty.
void CThumbView::SetReferences(CReferenceList* pList) {
    m_media.clear();
    m_articles.clear();
    m_pMediaList = std::make_unique<CReferenceList>();
    m_pArticleList = std::make_unique<CReferenceList>();
    if (pList) {
        pList->CopyByType(m_pMediaList.get(), kMediaMask);
        pList->CopyByType(m_pArticleList.get(), OV_MEDIA_ARTICLE);
    }
    int m = m_pMediaList->GetCount(), a = m_pArticleList->GetCount();
    // The cap is shared in proportion to the two counts.
    if (m + a > kMaxThumbs) {
        // The sum is saved before m changes, since a needs it too. With a cap of 200, 300 media
        // and 100 articles become 150 and 50; rounding down keeps the total within the cap.
        const int sum = m + a;
        m = m * kMaxThumbs / sum;
        a = a * kMaxThumbs / sum;
    }
    m_media.resize(static_cast<size_t>(m));
    m_articles.resize(static_cast<size_t>(a));
    // The slots borrow pointers taken from the two member lists, so the lists must live as long as
    // the slots are used.
    for (int i = 0; i < m; ++i)
        m_media[static_cast<size_t>(i)].pRef = m_pMediaList->GetAt(i);
    for (int i = 0; i < a; ++i)
        m_articles[static_cast<size_t>(i)].pRef = m_pArticleList->GetAt(i);
}

// Deals articles and media alternately into the grid, row by row. The kind flips after each cell
// and once more at a row start, so four columns give article, media, article, media and then
// media, article, media, article. Once one kind runs out, the other fills the remaining cells
// without gaps.
void CThumbView::LayoutCells(CReferenceList*) {
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    const int w = CellWidth(W);
    // At least one column, even in a view narrower than a cell or without a window, since n is a
    // divisor below.
    const int n = W / w > 0 ? W / w : 1;
    const int A = static_cast<int>(m_articles.size()), M = static_cast<int>(m_media.size());
    int c = 0, a = 0, m = 0, y = kMargin, lastY = 0;
    bool article = false, articlesDone = false, mediaDone = false;
    // The two extra steps allow for the one step each kind spends on finding itself empty.
    for (int step = 0; step < A + M + 2; ++step) {
        if (c % n == 0) {
            y = (c / n) * kCellHeight + kMargin;
            article = !article;
        }
        if (mediaDone)
            article = true;
        if (articlesDone)
            article = false;
        if (article) {
            if (a < A) {
                m_articles[static_cast<size_t>(a)].x = kMargin + (c % n) * w;
                m_articles[static_cast<size_t>(a)].y = y;
                lastY = y;
            } else {
                articlesDone = true;
                // Cancels the ++c below, so the cell stays free for the other kind at the next
                // step.
                --c;
            }
            ++a;
        } else {
            if (m < M) {
                m_media[static_cast<size_t>(m)].x = kMargin + (c % n) * w;
                m_media[static_cast<size_t>(m)].y = y;
                lastY = y;
            } else {
                mediaDone = true;
                --c;
            }
            ++m;
        }
        article = !article;
        ++c;
    }
    // Allows 180 pixels from the top of the last row: with that row at 500 and a view 400 high the
    // range is 280, while a row at 100 gives -120 and so no scrolling.
    const int max = lastY + 180 - H;
    m_nScrollMax = max < 1 ? 0 : max;
    if (m_hWnd)
        SetScrollRange(SB_VERT, 0, m_nScrollMax, TRUE);
}

void CThumbView::ShowVisibleThumbnails(CReferenceList*, BOOL bReposition) {
    if (m_bWelcome) {
        m_bWelcome = FALSE;
        if (m_hWnd)
            Invalidate(TRUE);
    }
    if (!m_hWnd)
        return;
    CRect visible;
    GetClientRect(&visible);
    // Moves the client rectangle into content coordinates. Only a cell's top left corner is
    // tested, so the top is raised by kAbove to catch cells that begin above the edge but reach
    // into view.
    visible.OffsetRect(0, m_nScrollPos);
    visible.top -= kAbove;
    bool waiting = false;
    auto show = [&](ThumbSlot& slot) {
        if (!slot.pThumb && visible.PtInRect(CPoint(slot.x, slot.y))) {
            if (!waiting) {
                BeginWaitCursor();
                waiting = true;
            }
            CThumbnail* thumb = m_pNeighbours ? m_pNeighbours->CreateThumbnail(slot.pRef) : nullptr;
            if (!thumb)
                return; // tried again when the cell next comes into view
            // Stored before the window is made, so ClearThumbnails deletes it even if Create
            // fails; the m_hWnd test below then skips it.
            slot.pThumb = thumb;
            if (thumb->Create(this, CPoint(slot.x, slot.y - m_nScrollPos)))
                thumb->UpdateWindow();
        } else if (bReposition && slot.pThumb && slot.pThumb->m_hWnd) {
            slot.pThumb->SetWindowPos(nullptr, slot.x, slot.y - m_nScrollPos, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    // Media and articles are made in turn, so neither kind has to wait for all of the other.
    const size_t count = std::max(m_media.size(), m_articles.size());
    for (size_t i = 0; i < count; ++i) {
        if (i < m_media.size())
            show(m_media[i]);
        if (i < m_articles.size())
            show(m_articles[i]);
    }
    if (waiting)
        EndWaitCursor();
}

void CThumbView::ClearThumbnails() {
    for (ThumbSlot& s : m_media)
        delete s.pThumb;
    for (ThumbSlot& s : m_articles)
        delete s.pThumb;
    m_media.clear();
    m_articles.clear();
}

void CThumbView::OnSize(UINT, int, int) {
    // Going on would make ShowVisibleThumbnails clear the flag and end the welcome page on a mere
    // resize.
    if (m_bWelcome)
        return;
    LayoutCells();
    ShowVisibleThumbnails(nullptr, TRUE);
}

// Codes not listed, such as tracking of the thumb, leave the target at the current position, so a
// drag moves the view on release.
void CThumbView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    CRect client;
    GetClientRect(&client);
    const int half = client.Height() / 2;
    int target = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP:
        target = std::max(m_nScrollPos - kLineStep, 0);
        break;
    case SB_LINEDOWN:
        target = std::min(m_nScrollPos + kLineStep, m_nScrollMax);
        break;
    case SB_PAGEUP:
        target = std::max(m_nScrollPos - half, 0);
        break;
    case SB_PAGEDOWN:
        target = std::min(m_nScrollPos + half, m_nScrollMax);
        break;
    case SB_THUMBPOSITION:
        target = static_cast<int>(nPos);
        break;
    default:
        break;
    }
    m_nTarget = target;
    // The delta tells how far the contents must move: in a view 400 high at position 100, page up
    // gives target 0 and delta -100, which shifts the contents down by 100.
    m_nLastDelta = target - m_nScrollPos;
    m_nScrollPos = target < 0 ? 0 : target;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    // SW_SCROLLCHILDREN moves the existing thumbnails along with the background, so the call below
    // passes FALSE and only makes the missing ones.
    ScrollWindowEx(-m_nHorzOffset, -m_nLastDelta, nullptr, nullptr, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
    UpdateWindow();
    ShowVisibleThumbnails(nullptr, FALSE);
}

void CThumbView::OnLButtonDown(UINT, CPoint) {
    // The window closes the dial's open list.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_LBUTTONDOWN, 0, 0);
}

BOOL CThumbView::OnEraseBkgnd(CDC* pDC) {
    CAppPaletteSelector sel(pDC, FALSE);
    CRect client;
    GetClientRect(&client);
    // Fills the whole client area, since the picture may be smaller than the view; TRUE then tells
    // Windows that the erasing is done.
    pDC->FillSolidRect(&client, AppPaletteEntry(kBackgroundEntry));
    return TRUE;
}

void CThumbView::OnPaint() {
    // Stands outside the try block, so the paint is properly ended even when the picture cannot be
    // loaded.
    CPaintDC dc(this);
    try {
        CAppPaletteSelector sel(&dc, FALSE);
        // The picture is decoded once into a bitmap of the screen's kind;
        // every paint copies the part it needs from there.
        if (!m_pBackDC) {
            CDib picture(kBackground);
            m_backSize = CSize(picture.GetWidth(), picture.GetHeight());
            auto back = std::make_unique<CDC>();
            // The bitmap is made compatible with the window's context, because a new memory
            // context holds a monochrome bitmap.
            if (back->CreateCompatibleDC(&dc) &&
                m_backBitmap.CreateCompatibleBitmap(&dc, m_backSize.cx, m_backSize.cy)) {
                m_pOldBackBitmap = back->SelectObject(&m_backBitmap);
                picture.Draw(back.get(), 0, 0);
                // Set only once everything has worked; until then m_pBackDC stays null and the
                // next paint tries again.
                m_pBackDC = std::move(back);
            }
        }
        // Copies just the part to repaint that lies on the picture: for one 640 wide, an update
        // from 600 to 700 is cut to 600 to 640.
        CRect part = dc.m_ps.rcPaint;
        part.IntersectRect(&part, CRect(CPoint(0, 0), m_backSize));
        if (m_pBackDC && !part.IsRectEmpty())
            dc.BitBlt(part.left, part.top, part.Width(), part.Height(), m_pBackDC.get(), part.left,
                      part.top, SRCCOPY);
        if (m_bWelcome) {
            // Right of the dial, which floats over the view's left part.
            CRect client;
            GetClientRect(&client);
            client.left += kWelcomeLeft;
            DrawWelcome(&dc, client);
        }
    } catch (CException* e) {
        e->Delete();
    }
}

void CThumbView::DrawWelcome(CDC* pDC, const CRect& r) {
    auto makeFont = [](CFont& f, int height) {
        f.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, "Arial");
    };
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(PALETTERGB(0, 0, 0));
    CFont small, big;
    makeFont(small, 17);
    makeFont(big, 80);
    CFont* old = pDC->SelectObject(&small);
    CRect rc = r;
    // DT_CALCRECT draws nothing, alters the rectangle it is given and returns the text height,
    // hence the separate copies for measuring.
    const int first = pDC->DrawText("WELCOME TO", &rc, DT_WORDBREAK | DT_CALCRECT);
    CRect line = r;
    line.left += 200;
    pDC->DrawText("WELCOME TO", &line, DT_WORDBREAK | DT_LEFT | DT_TOP);

    pDC->SelectObject(&big);
    CRect title(r.left, r.top + first + 5, r.right, r.bottom);
    CRect measure = title;
    const int second = pDC->DrawText("Erascope", &measure, DT_WORDBREAK | DT_CALCRECT);
    pDC->DrawText("Erascope", &title, DT_WORDBREAK | DT_LEFT | DT_TOP);
    // The second drawing, two pixels up and left in green, leaves the black one showing as a
    // shadow.
    title.OffsetRect(-2, -2);
    pDC->SetTextColor(PALETTERGB(41, 140, 57));
    pDC->DrawText("Erascope", &title, DT_WORDBREAK | DT_LEFT | DT_TOP);

    pDC->SelectObject(&small);
    pDC->SetTextColor(PALETTERGB(0, 0, 0));
    // The 2 undoes the shift above. With r.top 0 and text heights of 17 and 80, the title starts
    // at 22, is shifted to 20, and the body starts at 122.
    CRect body(r.left, title.top + 2 + second + 20, r.right - 15, r.bottom);
    pDC->DrawText("Transport yourself through history and learn what was happening a year ago "
                  "or a millennium ago!  Specify a single year or choose a time span from decade "
                  "to millennium.  ERASCOPE searches the entire Orvalen Encyclopedia and delivers "
                  "an array of items corresponding to the period selected. ",
                  &body, DT_WORDBREAK | DT_LEFT | DT_TOP);
    // The local fonts are destroyed on return, so neither may still be selected.
    pDC->SelectObject(old);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

// Owns the reference in lParam: it is either passed on to the frame or deleted here.
LRESULT CThumbView::OnThumbnailPicked(WPARAM, LPARAM lParam) {
    auto* ref = reinterpret_cast<CReference*>(lParam);
    if (!ref)
        return 1;
    const DWORD type = ref->GetMediaType();
    if (type == OV_MEDIA_ARTICLE || type == OV_MEDIA_TABLE) {
        PostToFrame(this, WM_OV_OPEN_REFERENCE, idArticleWin, ref);
    } else if (type == OV_MEDIA_MAP) {
        PostToFrame(this, WM_OV_OPEN_REFERENCE, idAtlasWin, ref);
    } else if (type & (kMediaMask | OV_MEDIA_FURTHER)) {
        // The media window gets the picked item together with clones of all media in the view, so
        // the view's own references stay untouched, even when a title is filled in.
        CReferenceList all;
        for (const ThumbSlot& s : m_media) {
            CReference* copy = s.pRef->Clone();
            if (copy->GetTitle().IsEmpty())
                copy->SetTitle("No Title");
            all.Add(copy);
        }
        // The list dies with this block and ref is deleted next, so the posted object must not
        // depend on either pointer.
        PostToFrame(this, WM_OV_OPEN_MEDIA, idMediaWin, new CMediaDisplayRef(ref, &all, 0));
        delete ref;
    } else {
        AfxMessageBox("Bad Media Type in Topic " + ref->GetLinkText(), MB_ICONSTOP);
        delete ref;
    }
    return 1;
}
