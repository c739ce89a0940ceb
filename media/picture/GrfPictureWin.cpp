/*
 * Shows one picture of a CGrfDocument in a scrolling child window, with hot spots that open
 * references, play sounds or pop up text. SetDocument reads the picture into m_pPicture, fits the
 * window and calls OnSize, which sets the scroll limits. From then on the scroll handlers move the
 * origin through ShiftOrigin, and OnPaint draws at that origin. The mouse handlers subtract the
 * same origin to find hot spots, so painting, popups and hit tests must agree on it. The document
 * is borrowed: its owner calls ReleaseDocument before letting it go. Printing and the clipboard
 * copy draw from m_pPicture, not from the window.
 */
#include "media/picture/GrfPictureWin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/app/OVAppServices.h"
#include "core/data/HitList.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PaletteSelector.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "media/grf/GrfDocument.h"
#include "platform/mm/mci_notify.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CGrfPictureWin, COVScrollWnd)

BOOL CGrfPictureWin::s_bSoundItem = FALSE;
// TRUE while the status text is already empty. It keeps OnMouseMove from posting another clearing
// message for each move over plain picture.
BOOL CGrfPictureWin::s_bStatusCleared = FALSE;

namespace {

constexpr int kArticleCursor = 259, kSoundCursor = 261, kHandCursor = 262, kMapCursor = 318;
// Kinds handed to OVLocateDataFile: the first finds the folder of OV.DAT, the second that of the
// AU*.mov sounds.
constexpr int kStoreKind = 11, kSoundKind = 6;

// Throws an MFC user exception when the folder is not found, so SetDocument and PlayHotSpotSound
// can be left in the middle; their callers must be ready for that.
std::string LocateOrThrow(int nKind) {
    std::string folder;
    if (!OVLocateDataFile(folder, nKind, 1, TRUE))
        AfxThrowUserException();
    return folder;
}

// Only "y" or "Y" in the profile turns sounds off. Without application services the answer is
// FALSE and sounds play.
BOOL SoundsDisabled() {
    CString value;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, "Orvalen 2001", "DSC", "");
    return value.CompareNoCase("y") == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CGrfPictureWin, COVScrollWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
END_MESSAGE_MAP()

CGrfPictureWin::CGrfPictureWin(COLORREF crFirst, COLORREF crSecond)
    : m_crFirst(crFirst), m_crSecond(crSecond), m_nVBarWidth(GetVScrollWidth()),
      m_nHBarHeight(GetHScrollHeight()) {
    s_bSoundItem = FALSE;
}

// The sound player and the popup are created with this window as their parent, so they go first,
// while the window still exists.
CGrfPictureWin::~CGrfPictureWin() {
    StopSound();
    ClosePopup();
    if (m_hWnd)
        DestroyWindow();
}

// The window is made hidden; showing it is left to the caller. The size given holds only when
// SetDocument does not refit the window, as with a null document or a sound item. TRUE means that
// the window exists, not that a picture could be read.
BOOL CGrfPictureWin::Create(CWnd* pParent, CSize size, CGrfDocument* pDoc, BOOL bBigMap,
                            BOOL bNoBorder) {
    m_pPicture.reset();
    s_bSoundItem = FALSE;
    m_bBigMap = bBigMap;
    m_bNoBorder = bNoBorder;
    // No background brush: the default erase paints nothing before OnPaint, which spares a flicker
    // at each repaint.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
    if (!bNoBorder)
        style |= WS_BORDER;
    if (!CWnd::Create(cls, bBigMap ? "Big Map" : "Media Resource Picture Window", style,
                      CRect(CPoint(0, 0), size), pParent, 0))
        return FALSE;
    // Comes after the window is made, since SetDocument sizes, paints and opens popups only when
    // there is a window handle.
    SetDocument(pDoc, FALSE);
    return TRUE;
}

// The CDib object can exist without a header when its data could not be read, so both are tested.
// The other methods ask this before they touch m_pPicture.
BOOL CGrfPictureWin::HasPicture() const {
    return m_pPicture && m_pPicture->GetHeader() != nullptr;
}

CSize CGrfPictureWin::GetPictureSize() const {
    return HasPicture() ? CSize(m_pPicture->GetWidth(), m_pPicture->GetHeight()) : CSize(0, 0);
}

// Forgets the document without deleting it. The picture and its palette stay, so the window can
// still paint and scroll, but it has no hot spots or red frames any more.
void CGrfPictureWin::ReleaseDocument() {
    StopSound();
    ClosePopup();
    m_pDoc = nullptr;
}

// Replaces the document and everything derived from it. Old state is dropped before anything is
// loaded, so if LocateOrThrow throws, m_pDoc is already the new document and nothing of the old
// picture is left. With bKeepSize FALSE the window takes the size of the picture.
void CGrfPictureWin::SetDocument(CGrfDocument* pDoc, BOOL bKeepSize) {
    s_bSoundItem = FALSE;
    m_bKeepSize = bKeepSize;
    m_pDoc = pDoc;
    m_nOriginX = m_nOriginY = 0;
    m_nHotSpot = 0;
    ClosePopup();
    m_pPicture.reset();
    m_pScreenCopy.reset();
    if (!pDoc)
        return;
    const long rin = pDoc->GetRin();
    // Numbers 6000000 to 6999999 are sound items: they have no picture of their own and show a
    // stock one from the program's resources.
    if (rin > 5999999 && rin < 7000000) {
        m_pPicture = std::make_unique<CDib>();
        try {
            m_pPicture->LoadResource(kSoundPicture);
        } catch (CException* e) {
            e->Delete(); // a program without the picture shows none
        }
        s_bSoundItem = TRUE;
        // The folder itself is not used here; the call makes a missing sound folder fail now
        // rather than at the first play.
        LocateOrThrow(kSoundKind);
    } else {
        const CString path = CString(LocateOrThrow(kStoreKind).c_str()) + "OV.DAT";
        // The picture is read straight from OV.DAT, starting at the position the document gives.
        m_pPicture = std::make_unique<CDib>(path, static_cast<long>(pDoc->GetPicturePosition()));
    }
    if (HasPicture()) {
        // A picture may have no palette, and then m_pPalette stays null. Attach makes the CPalette
        // own the handle, so it is freed with it.
        HPALETTE h = m_pPicture->CreatePalette();
        m_pPalette.reset();
        if (h) {
            m_pPalette = std::make_unique<CPalette>();
            m_pPalette->Attach(h);
        }
    }
    if (!m_hWnd)
        return;
    // A sound item keeps the window's size and gets no scroll set-up; the pending paint is
    // cancelled as well.
    if (s_bSoundItem) {
        ValidateRect(nullptr);
        return;
    }
    if (!bKeepSize) {
        const CSize size = GetPictureSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    // No client size equals (-1, -1), so the OnSize call below does its full work even if the new
    // picture leaves the window the same size as before. Without this the scroll limits of the old
    // picture would stay.
    m_lastSize = CSize(-1, -1);
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    Invalidate(FALSE);
    UpdateWindow();
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Opens the text of the first search hit that lies in a text section; later hits get no popup.
    // This has to come last because OnSize closes the popup.
    if (CHitList* hits = pDoc->GetPositionList()) {
        for (int i = 0; i < hits->GetSize(); ++i) {
            const CTextLocation* at = hits->GetAt(static_cast<unsigned>(i));
            if (at && at->GetSection() >= grf::kTextSection) {
                ShowTextPopup(at->GetSection());
                break;
            }
        }
    }
}

// Window size for a picture within a maximum. A bar on one side takes room from the other, so one
// bar may bring the second. With bars of 17, no border and a maximum of 400 x 250, a 300 x 300
// picture gets a vertical bar only: 317 x 250. A 400 x 300 picture needs 417 across with that bar,
// so it gets both and is cut to 400 x 250.
CSize CGrfPictureWin::CalcSizeFor(CSize picture, int cxMax, int cyMax, int nVBarWidth,
                                  int nHBarHeight, int nBorderX, int nBorderY) {
    const int w = picture.cx + 2 * nBorderX, h = picture.cy + 2 * nBorderY;
    bool vbar = h > cyMax, hbar = w > cxMax;
    if (hbar && !vbar)
        vbar = h + nHBarHeight > cyMax;
    else if (vbar && !hbar)
        hbar = w + nVBarWidth > cxMax;
    return CSize(std::min(w + (vbar ? nVBarWidth : 0), cxMax),
                 std::min(h + (hbar ? nHBarHeight : 0), cyMax));
}

CSize CGrfPictureWin::CalcWindowSize(int cxMax, int cyMax) const {
    const int bx = m_bNoBorder ? 0 : ::GetSystemMetrics(SM_CXBORDER);
    const int by = m_bNoBorder ? 0 : ::GetSystemMetrics(SM_CYBORDER);
    return CalcSizeFor(GetPictureSize(), cxMax, cyMax, m_nVBarWidth, m_nHBarHeight, bx, by);
}

// Makes a new palette on each call, separate from m_pPalette; the caller owns it and must delete
// it. Null when there is no picture or it has no palette.
CPalette* CGrfPictureWin::CreatePalette() const {
    if (!HasPicture())
        return nullptr;
    HPALETTE h = m_pPicture->CreatePalette();
    if (!h)
        return nullptr;
    auto palette = std::make_unique<CPalette>();
    palette->Attach(h);
    return palette.release();
}

// Paints only the part of the picture inside the clip box, from the screen copy once there is one
// and from the CDib before that. The red frames of the search hits go on top.
void CGrfPictureWin::OnPaint() {
    CPaintDC dc(this);
    if (!HasPicture())
        return;
    CAppPaletteRealizer realize(&dc, m_pPalette.get(), TRUE);
    const CSize size = GetPictureSize();
    CRect clip;
    dc.GetClipBox(&clip);
    // The whole picture in window coordinates. The origin is negative once scrolled: at scroll
    // position 100 it is -100, so the first 100 rows lie above the window.
    const CRect placed(m_nOriginX, m_nOriginY, m_nOriginX + size.cx, m_nOriginY + size.cy);
    CRect part;
    if (!part.IntersectRect(&clip, &placed)) {
        // Nothing of the picture to paint.
    } else if (!m_pScreenCopy) {
        const int sx = part.left - m_nOriginX, sy = part.top - m_nOriginY;
        // A positive biHeight means rows stored from the bottom up, so the source rectangle is
        // counted from the bottom. In a picture 200 high, a part starting at row 50 and 30 high is
        // read from 200 - 80 = 120 to 150.
        const bool bottomUp = m_pPicture->GetHeader()->biHeight > 0;
        const int top = bottomUp ? size.cy - (sy + part.Height()) : sy;
        const RECT source{sx, top, sx + part.Width(), top + part.Height()};
        m_pPicture->DrawPart(&dc, &part, &source);
    } else {
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(m_pScreenCopy.get());
        dc.BitBlt(part.left, part.top, part.Width(), part.Height(), &mem, part.left - m_nOriginX,
                  part.top - m_nOriginY, SRCCOPY);
        mem.SelectObject(old);
    }
    if (s_bSoundItem || !m_pDoc)
        return;
    CHitList* hits = m_pDoc->GetPositionList();
    if (!hits)
        return;
    CBrush red(PALETTERGB(255, 0, 0));
    for (int i = 0; i < hits->GetSize(); ++i) {
        const CTextLocation* at = hits->GetAt(static_cast<unsigned>(i));
        // For hits in the hot spot section, offset and length are a first index and a count of hot
        // spots, not text positions. Indexes here start at 0.
        if (!at || at->GetSection() != grf::kHotSpotSection)
            continue;
        for (int k = 0; k < at->GetLength(); ++k) {
            // The first missing hot spot ends the run, so a length that reaches past the table is
            // harmless.
            const GrfHotSpot* h = m_pDoc->GetHotSpot(static_cast<int>(at->GetOffset()) + k);
            if (!h)
                break;
            CRect r(h->left + m_nOriginX, h->top + m_nOriginY, h->right + m_nOriginX,
                    h->bottom + m_nOriginY);
            dc.FrameRect(&r, &red);
        }
    }
}

// Limits a scroll position to 0..nLimit. For a picture smaller than the view nLimit is negative
// and is returned as it is: 0 with a limit of -50 gives -50. The callers therefore raise the value
// to 0 before giving it to the scroll bar.
int CGrfPictureWin::ClampScroll(int nPos, int nLimit) {
    const int p = std::max(nPos, 0);
    return p >= nLimit ? nLimit : p;
}

// The range is set again each time because the limit changes with the window and the picture. The
// origin is the negated position, and ShiftOrigin does the moving and painting.
void CGrfPictureWin::ScrollVertTo(int nPos) {
    SetScrollRange(SB_VERT, 0, std::max(m_nVLimit, 0), FALSE);
    const int pos = ClampScroll(nPos, m_nVLimit);
    SetScrollPos(SB_VERT, std::max(pos, 0), TRUE);
    ShiftOrigin(m_nOriginX, -pos);
}

void CGrfPictureWin::ScrollHorzTo(int nPos) {
    SetScrollRange(SB_HORZ, 0, std::max(m_nHLimit, 0), FALSE);
    const int pos = ClampScroll(nPos, m_nHLimit);
    SetScrollPos(SB_HORZ, std::max(pos, 0), TRUE);
    ShiftOrigin(-pos, m_nOriginY);
}

// Does nothing if the copy exists. If the bitmap cannot be made, m_pScreenCopy stays null and
// OnPaint goes on drawing from the CDib, so a failure costs only speed. SetDocument drops the copy
// along with the old picture.
void CGrfPictureWin::MakeScreenCopy() {
    if (m_pScreenCopy || !HasPicture() || !m_hWnd)
        return;
    // Converted for the screen once, at the first scroll: a scroll then
    // copies only the strip it uncovers.
    CClientDC dc(this);
    const CSize size = GetPictureSize();
    auto copy = std::make_unique<CBitmap>();
    // Compatible with the window's DC, not with a fresh memory DC, which would give a monochrome
    // bitmap.
    if (!copy->CreateCompatibleBitmap(&dc, size.cx, size.cy))
        return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(copy.get());
    {
        // The inner block ends the realizer before the bitmap is taken out of the DC and the DC is
        // destroyed.
        CAppPaletteRealizer realize(&mem, m_pPalette.get(), TRUE);
        m_pPicture->Draw(&mem, 0, 0);
    }
    mem.SelectObject(old);
    m_pScreenCopy = std::move(copy);
}

// The one place where a scroll changes the origin. In a 300 x 200 client a move of -20 rows shifts
// the pixels up and repaints the 20 rows at the bottom; a move of 200 or more leaves nothing to
// keep and repaints the whole. ScrollWindow also carries child windows, so an open text popup
// travels with its hot spot.
void CGrfPictureWin::ShiftOrigin(int x, int y) {
    if (x != m_nOriginX || y != m_nOriginY)
        MakeScreenCopy();
    const int dx = x - m_nOriginX, dy = y - m_nOriginY;
    m_nOriginX = x;
    m_nOriginY = y;
    CRect client;
    GetClientRect(&client);
    // What stays in view moves; only the strip uncovered is painted.
    if ((dx != 0 || dy != 0) && std::abs(dx) < client.Width() && std::abs(dy) < client.Height())
        ScrollWindow(dx, dy);
    else
        Invalidate(FALSE);
    // Paints the uncovered strip at once, so that the next ScrollWindow moves finished pixels and
    // not a hole still waiting for its paint.
    UpdateWindow();
}

// Works out the scroll bars and limits for a new client size. A repeated size is ignored;
// SetDocument resets m_lastSize when it needs the work done anyway.
void CGrfPictureWin::OnSize(UINT, int cx, int cy) {
    if (!HasPicture() || CSize(cx, cy) == m_lastSize)
        return;
    m_lastSize = CSize(cx, cy);
    ClosePopup();
    // Showing or hiding a scroll bar changes the client area and sends WM_SIZE again from inside
    // UpdateScrollBars. That nested call only notes the size and closes the popup; the outer one
    // finishes the work.
    if (m_bInSize)
        return;
    m_bInSize = TRUE;
    UpdateScrollBars();
    // Read again instead of using cx and cy, because the scroll bars may just have changed the
    // client area.
    CRect client;
    GetClientRect(&client);
    const CSize picture = GetPictureSize();
    m_nVLimit = picture.cy - client.Height();
    m_nHLimit = picture.cx - client.Width();
    // A window grown past a scrolled picture shows more of it, keeping the
    // scroll position where the picture still reaches.
    ScrollVertTo(-m_nOriginY);
    ScrollHorzTo(-m_nOriginX);
    m_bInSize = FALSE;
}

// Decides from the outer window size, which does not depend on the bars now shown, as the client
// size does.
void CGrfPictureWin::UpdateScrollBars() {
    const CSize picture = GetPictureSize();
    const int bx = m_bNoBorder ? 0 : ::GetSystemMetrics(SM_CXBORDER);
    const int by = m_bNoBorder ? 0 : ::GetSystemMetrics(SM_CYBORDER);
    const int w = picture.cx + 2 * bx, h = picture.cy + 2 * by;
    CRect outer;
    GetWindowRect(&outer);
    // A picture that fits by itself may still be covered by the other bar. In a window 300 wide
    // with a bar of 17, a picture 290 wide is over 283, so a vertical bar brings the horizontal
    // one too.
    bool hbar = w > outer.Width(), vbar = h > outer.Height();
    if (vbar && w < outer.Width() && w > outer.Width() - m_nVBarWidth)
        hbar = true;
    if (hbar && h < outer.Height() && h > outer.Height() - m_nHBarHeight)
        vbar = true;
    ShowScrollBar(SB_HORZ, hbar);
    ShowScrollBar(SB_VERT, vbar);
}

// Each case names a wanted position and ScrollVertTo limits it, so steps past either end need no
// check here.
void CGrfPictureWin::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    const int pos = -m_nOriginY;
    switch (nSBCode) {
    case SB_LINEUP:
        ScrollVertTo(pos - kLineStep);
        break;
    case SB_LINEDOWN:
        ScrollVertTo(pos + kLineStep);
        break;
    case SB_PAGEUP:
        ScrollVertTo(pos - kPageStep);
        break;
    case SB_PAGEDOWN:
        ScrollVertTo(pos + kPageStep);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollVertTo(static_cast<int>(nPos));
        break;
    case SB_TOP:
        ScrollVertTo(0);
        break;
    case SB_BOTTOM:
        // Larger than any limit, so the clamp turns it into the last position.
        ScrollVertTo(0x7fffffff);
        break;
    default:
        break;
    }
}

void CGrfPictureWin::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    const int pos = -m_nOriginX;
    switch (nSBCode) {
    case SB_LINELEFT:
        ScrollHorzTo(pos - kLineStep);
        break;
    case SB_LINERIGHT:
        ScrollHorzTo(pos + kLineStep);
        break;
    case SB_PAGELEFT:
        ScrollHorzTo(pos - kPageStep);
        break;
    case SB_PAGERIGHT:
        ScrollHorzTo(pos + kPageStep);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollHorzTo(static_cast<int>(nPos));
        break;
    case SB_LEFT:
        // The left end, as the top end scrolls to 0.
        ScrollHorzTo(0);
        break;
    case SB_RIGHT:
        ScrollHorzTo(0x7fffffff);
        break;
    default:
        break;
    }
}

// Looks in the resolution library and in the program itself, in the order bLibraryFirst asks for.
// The library may be absent. LoadCursor returns shared cursors, so the caller must not destroy
// them.
HCURSOR CGrfPictureWin::LoadProgramCursor(int nId, bool bLibraryFirst) {
    HCURSOR cursor = nullptr;
    HMODULE library = OVGetResolutionLibrary();
    if (bLibraryFirst && library)
        cursor = ::LoadCursor(library, MAKEINTRESOURCE(nId));
    if (!cursor)
        cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(nId));
    if (!cursor && !bLibraryFirst && library)
        cursor = ::LoadCursor(library, MAKEINTRESOURCE(nId));
    // Without the picture the system's pointer of the same meaning stands in.
    if (!cursor)
        cursor = ::LoadCursor(nullptr, nId == kSoundCursor ? IDC_WAIT : IDC_HAND);
    return cursor;
}

// Takes over pText, and null clears the status. Once posted, the string belongs to the receiver;
// if there is no main window or the post fails, it is deleted here.
void CGrfPictureWin::PostStatus(CString* pText) {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd() ||
        !main->PostMessage(WM_OV_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(pText)))
        delete pText;
}

int CGrfPictureWin::HotSpotAt(CPoint point) const {
    // While the window holds the mouse, points off the picture shown (its
    // scroll bars, the windows around it) reach it too: they hit nothing.
    CRect client;
    GetClientRect(&client);
    if (!m_pDoc || !client.PtInRect(point))
        return 0;
    // The point is turned into picture coordinates: with an origin of -100, x 30 in the window is
    // 130 in the picture. The result is a hot spot number counted from 1, with 0 for none.
    return m_pDoc->HitTestHotSpot(point.x - m_nOriginX, point.y - m_nOriginY);
}

// Sets cursor and status text for the hot spot under the mouse. While a sound plays nothing is
// touched, so the sound cursor and the capture set by OnLButtonDown stay.
void CGrfPictureWin::OnMouseMove(UINT, CPoint point) {
    if (m_bSoundPlaying || s_bSoundItem || !m_pDoc)
        return;
    m_nHotSpot = HotSpotAt(point);
    if (m_nHotSpot == 0) {
        if (CWnd::GetCapture() == this)
            ReleaseCapture();
        if (!s_bStatusCleared) {
            PostStatus(nullptr);
            s_bStatusCleared = TRUE;
        }
        return;
    }
    // With the capture held, moves outside the window still arrive. HotSpotAt gives 0 for them,
    // which releases the capture and clears the status text.
    SetCapture();
    DWORD type = 0;
    if (std::unique_ptr<CReference> ref{m_pDoc->GetHotSpotReference(m_nHotSpot)})
        type = ref->GetMediaType();
    else if (m_pDoc->GetHotSpotSound(m_nHotSpot) != 0)
        type = OV_MEDIA_SOUND;
    if (type == OV_MEDIA_ARTICLE || type == OV_MEDIA_MAP) {
        const bool article = type == OV_MEDIA_ARTICLE;
        ::SetCursor(LoadProgramCursor(article ? kArticleCursor : kMapCursor, true));
        PostStatus(new CString(article ? "Link to article" : "Link to map"));
        s_bStatusCleared = FALSE;
    } else {
        ::SetCursor(LoadProgramCursor(kHandCursor, true));
        PostStatus(nullptr);
        s_bStatusCleared = TRUE;
    }
}

// Any click first closes the text popup. While a sound plays, a click only stops it and does not
// act on the hot spot below.
void CGrfPictureWin::OnLButtonDown(UINT, CPoint point) {
    ClosePopup();
    if (m_bSoundPlaying) {
        StopSound();
        return;
    }
    if (!m_pDoc)
        return;
    const int n = HotSpotAt(point);
    if (n == 0)
        return;
    // Hot spot numbers start at 1 and the table at 0, hence n - 1. The calls for a reference,
    // sound or section take n itself.
    const GrfHotSpot* h = m_pDoc->GetHotSpot(n - 1);
    // Kind 0 opens a reference. For the other kinds a sound comes before a text, so a hot spot
    // with both only plays.
    if (h->kind == 0) {
        OpenHotSpot(n);
    } else if (const DWORD sound = m_pDoc->GetHotSpotSound(n)) {
        if (PlayHotSpotSound(sound)) {
            ::SetCursor(LoadProgramCursor(kSoundCursor, false));
            // A click anywhere then reaches this window and can stop the sound. StopSound and
            // OnMciNotify give the capture back.
            SetCapture();
        }
    } else if (const int section = m_pDoc->GetHotSpotSection(n)) {
        ShowTextPopup(section);
    }
}

// Posts the reference to the top-level window, with the window that should show it. The message is
// handled later, so the object must outlive this call.
void CGrfPictureWin::OpenHotSpot(int n) {
    std::unique_ptr<CReference> ref(m_pDoc->GetHotSpotReference(n));
    CWnd* top = GetTopLevelParent();
    if (!ref || !top)
        return;
    UINT target = 0;
    switch (ref->GetMediaType()) {
    case OV_MEDIA_ARTICLE:
    case OV_MEDIA_TABLE:
        target = idArticleWin;
        break;
    case OV_MEDIA_MAP:
        target = idAtlasWin;
        break;
    case OV_MEDIA_ANIMATION:
    case OV_MEDIA_VIDEO:
    case OV_MEDIA_PICTURE_SOUND:
    case OV_MEDIA_SIMULATION:
    case OV_MEDIA_VR:
    case OV_MEDIA_SOUND:
    case OV_MEDIA_BUBBLE:
        target = idMediaWin;
        break;
    case OV_MEDIA_PICTURE: {
        // Plain pictures go by a message of their own with a display request. The receiver takes
        // the request over; it is deleted here only if the post fails.
        auto* request = new CMediaDisplayRef(ref.get(), nullptr, FALSE);
        if (!top->PostMessage(WM_OV_OPEN_MEDIA, idMediaWin, reinterpret_cast<LPARAM>(request)))
            delete request;
        return;
    }
    default:
        return;
    }
    // Ownership passes to the receiver only when the post succeeds; otherwise ref still deletes
    // the reference.
    if (top->PostMessage(WM_OV_OPEN_REFERENCE, target, reinterpret_cast<LPARAM>(ref.get())))
        ref.release();
}

// Returns FALSE when sounds are turned off or the player cannot be made. Throws if the sound
// folder is not found.
BOOL CGrfPictureWin::PlayHotSpotSound(DWORD dwSound) {
    // This destroys the old player too, so each sound starts with a new one.
    StopSound();
    if (SoundsDisabled()) {
        OVMessageBox("Sounds have been disabled.", nullptr, MB_OK);
        return FALSE;
    }
    const std::string folder = LocateOrThrow(kSoundKind);
    CString path;
    // The file name uses the last six digits of the number: 6001234 gives AU001234.mov.
    path.Format("%sAU%06ld.mov", folder.c_str(), static_cast<long>(dwSound % 1000000));
    if (!m_pSound) {
        IFeatureApp* app = OVGetFeatureApp();
        m_pSound.reset(app ? app->MakeAudioWindow() : nullptr);
        if (!m_pSound || !m_pSound->Create(this)) {
            m_pSound.reset();
            m_bSoundPlaying = FALSE;
            return FALSE;
        }
    }
    // Play returns 0 on success. Only then do clicks and mouse moves treat the window as playing.
    if (m_pSound->Play(path) == 0)
        m_bSoundPlaying = TRUE;
    return TRUE;
}

// Can be called at any time, also when nothing plays. m_bInStop turns a call that comes back in
// while the capture or the player is being released into a no-op.
void CGrfPictureWin::StopSound() {
    if (m_bInStop)
        return;
    m_bInStop = TRUE;
    m_bSoundPlaying = FALSE;
    if (m_hWnd && CWnd::GetCapture() == this)
        ReleaseCapture();
    m_pSound.reset();
    m_bInStop = FALSE;
}

LRESULT CGrfPictureWin::OnMciNotify(WPARAM wParam, LPARAM) {
    // Only a sound that ended or failed clears the state; other notifications leave it alone. The
    // player object stays until the next StopSound.
    if (wParam == MCI_NOTIFY_SUCCESSFUL || wParam == MCI_NOTIFY_FAILURE) {
        if (CWnd::GetCapture() == this)
            ReleaseCapture();
        m_bSoundPlaying = FALSE;
    }
    return 0;
}

void CGrfPictureWin::ClosePopup() {
    m_pPopup.reset();
}

// Section numbers of texts begin at kTextSection, so the difference is the index of the text.
// Without a text or a view nothing is shown, and the previous popup is already closed by then.
void CGrfPictureWin::ShowTextPopup(int nSection) {
    ClosePopup();
    if (!m_pDoc || !m_hWnd)
        return;
    LPCTSTR text = m_pDoc->GetText(nSection - grf::kTextSection);
    const GrfHotSpot* h = m_pDoc->GetHotSpotForSection(nSection - grf::kTextSection);
    IFeatureApp* app = OVGetFeatureApp();
    std::unique_ptr<IMiniArticleView> view(app ? app->MakeMiniArticleView(TRUE) : nullptr);
    if (!text || !view)
        return;
    // Starts below the hot spot's left corner, or at the window's corner when the section has no
    // hot spot. In a 600 x 400 client, a spot with left 100 and bottom 350 gives 100..340 by
    // 350..450. That is too low, so it moves left by 240 and up by 50, to -140. Now too far left,
    // it moves right by 330 and ends at 190..430 by 300..400.
    CRect r(0, 0, 240, 100);
    if (h)
        r.OffsetRect(h->left + m_nOriginX, h->bottom + m_nOriginY);
    CRect client;
    GetClientRect(&client);
    if (r.bottom > client.bottom)
        r.OffsetRect(-r.Width(), client.bottom - r.bottom);
    if (r.left < client.left)
        r.OffsetRect(r.Width() + 90, 0);
    if (r.right > client.right)
        r.OffsetRect(client.right - r.right, 0);
    if (!view->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL, r, this, 0))
        return;
    view->SetText(CString("<P>") + text + "</P>");
    // Kept only once its window exists; on the early return above the view deletes itself with its
    // pointer.
    m_pPopup = std::move(view);
}

// Whole percent at which the picture fits both ways. 800 x 600 on a width of 2000 with 3000 left
// gives 250 and 500, so 250. The result is 0 when any size is zero or negative, as when the texts
// leave no room, and Print then leaves the picture out.
int CGrfPictureWin::PrintScale(int nPageWidth, int nHeightLeft, int nPictureWidth,
                               int nPictureHeight) {
    if (nPictureWidth <= 0 || nPictureHeight <= 0 || nPageWidth <= 0 || nHeightLeft <= 0)
        return 0;
    return std::min(nPageWidth * 100 / nPictureWidth, nHeightLeft * 100 / nPictureHeight);
}

// Prints one page: title, picture, legend, caption and note from top to bottom. The texts and the
// legend are measured first, and the picture gets the height that remains. The result is TRUE on
// each path, also after a cancelled dialog.
BOOL CGrfPictureWin::Print() {
    // Nothing to scale: no page is started for a picture that could not be read.
    if (!HasPicture() || !m_pDoc)
        return TRUE;
    CWinApp* app = AfxGetApp();
    CPrintDialog dialog(FALSE, 0, this);
    if (!app || app->DoPrintDialog(&dialog) != IDOK)
        return TRUE;
    HDC hdc = dialog.GetPrinterDC();
    if (!hdc)
        return TRUE;
    CDC dc;
    dc.Attach(hdc);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Orvalen Atlas";
    if (dc.StartDoc(&info) > 0) {
        dc.StartPage();
        const int printableWidth = dc.GetDeviceCaps(HORZRES);
        CRect page(kMarginX, kMarginY, printableWidth - kMarginX,
                   dc.GetDeviceCaps(VERTRES) - kMarginY);
        CFont titleFont, captionFont, smallFont;
        titleFont.CreatePointFont(140, "Arial", &dc);
        captionFont.CreatePointFont(100, "Arial", &dc);
        smallFont.CreatePointFont(80, "Arial", &dc);
        // DT_CALCRECT draws nothing but returns the height of the text wrapped to the page width.
        // Font and wrapping must match the later DrawText, or the heights reserved would not fit.
        auto measure = [&](const CString& text, CFont& font, UINT format) {
            CRect r(0, 0, page.Width(), 0);
            CFont* old = dc.SelectObject(&font);
            dc.DrawText(text, &r, format | DT_CALCRECT);
            dc.SelectObject(old);
            return r;
        };
        const CString title = m_pDoc->GetTitle();
        CString caption = PrintableText(m_pDoc->GetCaption()), alt, note;
        m_pDoc->GetAltCaption(&alt);
        m_pDoc->GetNoteText(&note);
        CRect titleRect =
            title.IsEmpty() ? CRect() : measure(title, titleFont, DT_WORDBREAK | DT_CENTER);
        std::unique_ptr<CDib> legend;
        CSize legendSize(0, 0);
        if (const DWORD at = m_pDoc->GetLegendPosition()) {
            std::string folder;
            // Unlike LocateOrThrow this does not throw: if the file is not found, the page is
            // printed without its legend.
            if (OVLocateDataFile(folder, kStoreKind, 1, TRUE)) {
                legend = std::make_unique<CDib>(CString(folder.c_str()) + "OV.DAT",
                                                static_cast<long>(at));
                if (legend->GetHeader() && legend->GetHeight() > 0) {
                    // Two inches less 40 dots high, with the width in proportion. At 600 dots per
                    // inch that is 1160, so a 300 x 200 legend becomes 1740 wide.
                    legendSize.cy = 2 * dc.GetDeviceCaps(LOGPIXELSY) - 40;
                    legendSize.cx = legendSize.cy * legend->GetWidth() / legend->GetHeight();
                } else {
                    legend.reset();
                }
            }
        }
        const bool useCaption = !caption.IsEmpty();
        // The alternative caption stands in for an empty caption and is set in the smaller font.
        const CString& lower = useCaption ? caption : alt;
        CRect lowerRect = lower.IsEmpty()
                              ? CRect()
                              : measure(lower, useCaption ? captionFont : smallFont, DT_WORDBREAK);
        CRect noteRect = note.IsEmpty() ? CRect() : measure(note, smallFont, DT_WORDBREAK);
        // The height still free for the picture, not a left edge. Each block takes its own height
        // plus a gap; the 200 is taken off even when there is no note.
        int left = page.Height();
        if (!title.IsEmpty())
            left -= titleRect.Height() + 40;
        if (!lower.IsEmpty())
            left -= lowerRect.Height() + 80;
        left -= noteRect.Height() + 200;
        if (legend)
            left -= legendSize.cy + 40;
        const CSize picture = GetPictureSize();
        const int scale = PrintScale(page.Width(), left, picture.cx, picture.cy);
        const CSize printed(picture.cx * scale / 100, picture.cy * scale / 100);
        int y = page.top;
        if (!title.IsEmpty()) {
            CRect r((printableWidth - titleRect.Width()) / 2, y, 0, y + titleRect.Height());
            r.right = r.left + titleRect.Width();
            CFont* old = dc.SelectObject(&titleFont);
            dc.DrawText(title, &r, DT_WORDBREAK | DT_CENTER);
            dc.SelectObject(old);
            y += titleRect.Height() + 40;
        }
        if (scale > 0) {
            m_pPicture->StretchDraw(&dc, (page.right - printed.cx) / 2, y, printed.cx, printed.cy);
            y += printed.cy + 40;
        }
        if (legend) {
            legend->StretchDraw(&dc, page.left, y, legendSize.cx, legendSize.cy);
            y += legendSize.cy + 40;
        }
        if (!lower.IsEmpty()) {
            CRect r(page.left, y, page.right, y + lowerRect.Height());
            CFont* old = dc.SelectObject(useCaption ? &captionFont : &smallFont);
            dc.DrawText(lower, &r, DT_WORDBREAK);
            dc.SelectObject(old);
            y += lowerRect.Height() + 40;
        }
        if (!note.IsEmpty()) {
            CRect r(page.left, y, page.right, y + noteRect.Height());
            CFont* old = dc.SelectObject(&smallFont);
            dc.DrawText(note, &r, DT_WORDBREAK);
            dc.SelectObject(old);
        }
        dc.EndPage();
        dc.EndDoc();
    }
    // Gives the handle back so that it is deleted once, by the call below, and not again by the
    // CDC.
    dc.Detach();
    ::DeleteDC(hdc);
    return TRUE;
}

// Drops the bytes 128 to 130 and turns a lone 13 into 13 10; a 13 already followed by 10 stays as
// it is. The bytes A, 129, B, 13, C become AB, a line break and C. Null gives an empty string.
CString CGrfPictureWin::PrintableText(LPCTSTR pszText) {
    // The style marks are for the caption pane; a paragraph end is a line break.
    CString out;
    // Read as unsigned, since a signed char would make bytes from 128 up negative and the range
    // test would never match.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText); p && *p; ++p) {
        if (*p >= 128 && *p <= 130)
            continue;
        if (*p == 13 && p[1] != 10)
            out += "\r\n";
        else
            out += static_cast<char>(*p);
    }
    out.TrimRight();
    return out;
}

CString CGrfPictureWin::CreditText(const CGrfDocument& doc) {
    CString note, alt;
    doc.GetNoteText(&note);
    doc.GetAltCaption(&alt);
    const CString joined = note + "   " + alt;
    // Only the style marks go; accented letters of the credits stay.
    CString out;
    for (int i = 0; i < joined.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(joined[i]);
        if (c < 128 || c > 130)
            out += static_cast<char>(c);
    }
    return out;
}

// Puts the picture on the clipboard with its credits in a white band below, as a bitmap and a
// palette.
void CGrfPictureWin::CopyToClipboard() {
    // The clipboard is opened last, so a return here never leaves it open. From here to
    // CloseClipboard there is no other return; a new one would have to close it first.
    if (!HasPicture() || !m_pDoc || !::OpenClipboard(m_hWnd))
        return;
    CClientDC screen(this);
    CFont font;
    LOGFONT lf{};
    // 8 points in pixels: at 96 dots per inch 8 * 96 / 72 gives 10. The minus sign asks for
    // character height rather than cell height.
    lf.lfHeight = -(8 * screen.GetDeviceCaps(LOGPIXELSY) / 72);
    std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
    font.CreateFontIndirect(&lf);
    const CString text = CreditText(*m_pDoc);
    const CSize picture = GetPictureSize();
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CFont* oldFont = mem.SelectObject(&font);
    // Measured at the picture's width less 10 and drawn below at the width less 4, so the drawn
    // text has at least the room it was measured for. A text 26 high gives a band of 30, and 26
    // remain between the margins of 2.
    CRect measured(5, 0, picture.cx - 5, 0);
    mem.DrawText(text, &measured, DT_WORDBREAK | DT_CALCRECT);
    const int band = measured.Height() + 4;
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateCompatibleBitmap(&screen, picture.cx, picture.cy + band);
    CBitmap* oldBitmap = mem.SelectObject(bitmap.get());
    // The application's colours, then the picture's.
    std::vector<PALETTEENTRY> entries;
    if (CPalette* appPalette = OVGetAppPalette()) {
        const int n = appPalette->GetEntryCount();
        entries.resize(static_cast<size_t>(n));
        appPalette->GetPaletteEntries(0, static_cast<UINT>(n), entries.data());
    }
    if (m_pPalette) {
        const int n = m_pPalette->GetEntryCount();
        const size_t at = entries.size();
        entries.resize(at + static_cast<size_t>(n));
        m_pPalette->GetPaletteEntries(0, static_cast<UINT>(n), entries.data() + at);
    }
    // At most 256 entries are kept. The picture's colours come second, so they are the ones cut
    // off.
    entries.resize(std::min<size_t>(entries.size(), 256));
    std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), logical->palPalEntry);
    auto palette = std::make_unique<CPalette>();
    palette->CreatePalette(logical);
    CPalette* oldPalette = mem.SelectPalette(palette.get(), FALSE);
    mem.RealizePalette();
    m_pPicture->Draw(&mem, 0, 0);
    mem.SelectStockObject(WHITE_BRUSH);
    mem.Rectangle(0, picture.cy, picture.cx, picture.cy + band);
    CRect textRect(2, picture.cy + 2, picture.cx - 2, picture.cy + band - 2);
    mem.SetBkMode(TRANSPARENT);
    mem.DrawText(text, &textRect, DT_WORDBREAK);
    // The old objects go back first: a bitmap still selected into a DC must not be handed to the
    // clipboard.
    mem.SelectPalette(oldPalette, FALSE);
    mem.SelectObject(oldBitmap);
    mem.SelectObject(oldFont);
    ::EmptyClipboard();
    // The clipboard owns both from here.
    ::SetClipboardData(CF_BITMAP, bitmap->Detach());
    ::SetClipboardData(CF_PALETTE, palette->Detach());
    ::CloseClipboard();
}
