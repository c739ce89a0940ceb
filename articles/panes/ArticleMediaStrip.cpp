/*
 * Shows an article's pictures and sounds as frames on a film that rolls out from under a button
 * and can be stepped frame by frame. LoadMedia stops all motion and rebuilds the film for a
 * document. A press on a step button moves one frame and starts a timer that repeats the step
 * until the mouse button is released. Both directions share m_nStepOffset, which grows by kFrame
 * per up step and runs from 0 to kFrame times the item count. Thumbnail clicks go to the parent
 * window as posted messages, while OpenMedia opens an item.
 */
#include "articles/panes/ArticleMediaStrip.h"

#include <algorithm>

#include "articles/document/ArticleDocument.h"
#include "articles/document/ArticleMediaOpen.h"
#include "articles/textpane/ArticlePaneHost.h"
#include "core/app/OVAppServices.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CArticleMediaStrip, CWnd)

BEGIN_MESSAGE_MAP(CArticleMediaStrip, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_SETFOCUS()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CArticleMediaStrip::s_bUpSound = FALSE;
// Both flags are shared by all strips. The one for up is cleared at each press and set once the
// looped sound starts, so holding the button does not restart the loop.
BOOL CArticleMediaStrip::s_bDownSound = FALSE;

namespace {

void Play(UINT nId, BOOL bLoop) {
    if (COVAppServices* app = OVGetAppServices())
        app->PlaySound(nId, bLoop);
}

void Stop(UINT nId) {
    if (COVAppServices* app = OVGetAppServices())
        app->StopSound(nId);
}

CSize BitmapSize(UINT nId, CSize fallback) {
    try {
        CDib dib(nId);
        return CSize(dib.GetWidth(), dib.GetHeight());
    } catch (CException* e) {
        e->Delete(); // the shipped size stands
        return fallback;
    }
}

} // namespace

CArticleMediaStrip::CArticleMediaStrip()
    : m_pRollTop(std::make_unique<CRollOverButton>()), m_pDown(std::make_unique<CDibButton>()),
      m_pUp(std::make_unique<CDibButton>()) {
    // Without a feature app there is no film, so the methods below test m_pFilm before using it.
    if (IFeatureApp* app = OVGetFeatureApp())
        m_pFilm.reset(app->MakeFilmStrip());
    // The member's present value is passed as the fallback, so an image that cannot be loaded
    // leaves the size as it was.
    m_sizeRollTop = BitmapSize(608, m_sizeRollTop);
    m_sizeButton = BitmapSize(611, m_sizeButton);
    const int R = m_sizeRollTop.cx, H = m_sizeRollTop.cy;
    const int B = m_sizeButton.cx, h = m_sizeButton.cy;
    // From left to right stand down, roll top and up, with gaps of two pixels, the step buttons
    // centred on the height of the top. With a top of 100 by 20 and buttons of 16 by 10, down
    // spans 0 to 16, the top 18 to 118 and up 120 to 136, both buttons from 5 to 15 vertically.
    m_rcRollTop.SetRect(B + 2, 0, B + 2 + R, H);
    m_rcDown.SetRect(0, (H - h) / 2, B, (H - h) / 2 + h);
    m_rcUp.SetRect(B + 4 + R, (H - h) / 2, B + 4 + R + B, (H - h) / 2 + h);
}

CArticleMediaStrip::~CArticleMediaStrip() {
    // The children go before the strip's window, which is destroyed here while the object is still
    // a CArticleMediaStrip and its own handlers serve the last messages.
    m_pFilm.reset();
    m_pUp.reset();
    m_pDown.reset();
    m_pRollTop.reset();
    DestroyWindow();
}

BOOL CArticleMediaStrip::Create(CWnd* pParent, const RECT& rect) {
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)),
                        "Article Media", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                        pParent, 0);
}

CArticleDocument* CArticleMediaStrip::Document() const {
    CWnd* parent = GetParent();
    auto* host = parent ? dynamic_cast<IArticlePaneHost*>(parent) : nullptr;
    return host ? host->GetDocument() : nullptr;
}

int CArticleMediaStrip::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    constexpr DWORD kTop = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW;
    if (m_pRollTop->Create("Film Roll Top", kTop, m_rcRollTop, this, kRollTopId)) {
        m_pRollTop->LoadImages(608, 603, 603, 607, 0, 0, 603, 607);
        m_pRollTop->SetRollOverBitmap(340);
        m_pRollTop->SizeToContent();
        // SizeToContent may change the size, so the button is put back on the rectangle worked out
        // in the constructor.
        m_pRollTop->MoveWindow(&m_rcRollTop, FALSE);
        m_pRollTop->ShowWindow(SW_SHOWNA);
    }
    // A film whose window cannot be made is dropped at once, so that later code may use GetWnd()
    // whenever m_pFilm is set.
    if (m_pFilm && !m_pFilm->Create(this, m_sizeButton.cx + 4, m_sizeRollTop.cy + 1))
        m_pFilm.reset();
    struct Step {
        CDibButton* button;
        const char* name;
        UINT id;
        UINT images[4];
        const CRect& rect;
    };
    const Step steps[] = {
        {m_pDown.get(), "Film Scroll Down", kScrollDownId, {612, 602, 0, 335}, m_rcDown},
        {m_pUp.get(), "Film Scroll up", kScrollUpId, {613, 611, 0, 336}, m_rcUp}};
    for (const Step& s : steps) {
        if (!s.button->Create(s.name, WS_CHILD | WS_CLIPSIBLINGS | BS_OWNERDRAW, s.rect, this,
                              s.id))
            continue;
        s.button->LoadImages(s.images[0], s.images[1], s.images[2], s.images[3]);
        s.button->SizeToContent();
        s.button->MoveWindow(&s.rect, FALSE);
        s.button->EnableWindow(FALSE);
        s.button->ShowWindow(SW_HIDE);
        // The strip's OnLButtonDown tests the rectangles of both step buttons itself, so presses
        // on them have to arrive there.
        s.button->SetForwardMouse();
    }
    ShowWindow(SW_SHOWNA);
    if (m_pFilm)
        m_pFilm->GetWnd()->ShowWindow(SW_SHOWNA);
    return 0;
}

void CArticleMediaStrip::KillRepeatTimer() {
    // The id is cleared even when the window is gone; 0 means no timer, so a second call does
    // nothing.
    if (m_nRepeatTimer && m_hWnd)
        KillTimer(m_nRepeatTimer);
    m_nRepeatTimer = 0;
}

void CArticleMediaStrip::LoadMedia(CArticleDocument* pDoc) {
    // Sound, flags and timer are reset before the frames go, so that no pending repeat steps a
    // film that is being rebuilt.
    Stop(kRollingSound);
    m_nRepeat = 0;
    m_bScrollingUp = m_bScrollingDown = FALSE;
    KillRepeatTimer();
    m_nStepOffset = 0;
    if (m_pRollTop->m_hWnd) {
        m_pRollTop->EnableWindow(FALSE);
        m_pRollTop->SetCheck(FALSE);
    }
    for (CDibButton* b : {m_pDown.get(), m_pUp.get()})
        if (b->m_hWnd) {
            b->EnableWindow(FALSE);
            b->ShowWindow(SW_HIDE);
        }
    // Stays 0 until the frames are in place, which also puts the limit for up steps at 0.
    m_nItems = 0;
    if (!m_pFilm || !m_hWnd)
        return;
    IFilmStrip& film = *m_pFilm;
    film.KillRollTimer();
    film.GetWnd()->ShowWindow(SW_HIDE);
    film.SetRollBottomImages(610, 609, 0, 338);
    film.RemoveAllFrames();
    const int n = ArticleMediaItemCount(pDoc);
    const int H = m_sizeRollTop.cy, bottom = film.GetRollBottomHeight();
    CRect client;
    GetClientRect(&client);
    if (n > 0) {
        // The array belongs to the caller and may be null; both cases are covered by the
        // unique_ptr and the test in the loop.
        std::unique_ptr<CStringArray> captions(pDoc->GetMediaCaptions());
        SetWindowPos(nullptr, 0, 0, client.Width(), H + kFrame * n + 1 + bottom,
                     SWP_NOMOVE | SWP_NOZORDER);
        // The film is at least as wide as a thumbnail and centred. With a client width of 120 and
        // a film width of 100, left is 10 and the rectangle runs from 9 to 110.
        const int fw = std::max(film.GetFrameWidth(), static_cast<int>(kThumbWidth));
        const int left = (static_cast<int>(client.Width()) - fw) / 2;
        m_rcFrame.SetRect(left - 1, H + 1, left + fw, H + 1 + kFrame * n + bottom);
        film.GetWnd()->MoveWindow(&m_rcFrame, FALSE);
        IMediaRecordReader* records =
            OVGetFeatureApp() ? OVGetFeatureApp()->GetMediaRecordReader() : nullptr;
        // Measured only after the move, since the thumbnails are centred in this width.
        CRect filmClient;
        film.GetWnd()->GetClientRect(&filmClient);
        for (int k = 0; k < n; ++k) {
            const long rin = pDoc->GetMediaRin(k);
            // There may be fewer captions than items; the rest get an empty one.
            const CString caption =
                captions && k < captions->GetSize() ? captions->GetAt(k) : CString();
            CDib* picture = nullptr;
            BOOL recordRead = TRUE;
            try {
                if (IsSoundRin(rin)) {
                    picture = new CDib(kSoundThumbnail);
                } else if (records) {
                    std::unique_ptr<CReference> ref(
                        CReferenceFactory().CreateReference(rin, caption, 0));
                    CString unused;
                    if (ref && !records->ReadMediaRecord(ref.get(), &unused, &picture))
                        picture = nullptr;
                }
            } catch (CUserException* e) {
                // The reader refused the disc: the filling ends here; what
                // was made stays.
                e->Delete();
                // The picture may have been made before the exception came, and deleting null does
                // no harm. This handler has to stand before the one for CException, its base
                // class, which would otherwise catch the refusal too.
                delete picture;
                return;
            } catch (CException* e) {
                // A record that cannot be read at all: the frame stays, empty,
                // and the film still rolls.
                e->Delete();
                delete picture;
                // Cleared because the thumbnail below still receives this pointer.
                picture = nullptr;
                recordRead = FALSE;
            }
            // Told for each item that gave no picture without an exception, including when there
            // is no reader or no reference; a record that threw is passed over silently.
            if (!picture && recordRead)
                AfxMessageBox(kNoPictureMessage, MB_OK);
            auto thumb = std::make_unique<CMediaListThumbnail>(picture, 0, k);
            if (!film.AddFrame(thumb.get(), kThumbWidth, kFrame))
                continue;
            // The film keeps the thumbnail once AddFrame has accepted it, so ownership is released
            // only here; a refused one is deleted by the unique_ptr.
            CMediaListThumbnail* t = thumb.release();
            const int x = (static_cast<int>(filmClient.Width()) - kThumbWidth) / 2;
            if (t->Create(
                    "Media List Thumbnail", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW,
                    CRect(x, kFrame * k, x + kThumbWidth, kFrame * k + kFrame), film.GetWnd(), 0))
                t->LoadImages(605, 605, 0, 0);
        }
        m_nItems = n;
    }
    // Sent to the bottom of the z-order, behind its sibling windows, without moving or taking
    // activation.
    SetWindowPos(&CWnd::wndBottom, 0, 0, client.Width(), m_rcFrame.Height() + H,
                 SWP_NOMOVE | SWP_NOACTIVATE);
    if (n > 0)
        film.GetWnd()->MoveWindow(&m_rcFrame, FALSE);
    film.SetRollBottomRect(CRect(0, 0, film.GetFrameWidth(), bottom));
    ShowWindow(SW_SHOWNA);
    CWnd* rollBottom = film.GetRollBottomButton();
    if (n > 0) {
        EnableWindow(TRUE);
        m_pRollTop->EnableWindow(TRUE);
        // The film's frames stand above its bottom button, out of sight.
        film.ArrangeFrames();
        film.GetWnd()->ShowWindow(SW_SHOWNA);
        if (rollBottom)
            rollBottom->ShowWindow(SW_SHOWNA);
    } else {
        EnableWindow(FALSE);
        if (rollBottom)
            rollBottom->ShowWindow(SW_HIDE);
    }
    Invalidate(FALSE);
}

void CArticleMediaStrip::EnableScrollUp(BOOL bEnable, BOOL bShow) {
    if (!m_pUp->m_hWnd)
        return;
    // Showing and enabling are separate: a button may be visible yet disabled when no step is
    // possible.
    m_pUp->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    // Up moves the unrolled film to its later frames.
    const BOOL unrolled = m_pFilm && m_pFilm->GetRollState().bAtBottom;
    m_pUp->EnableWindow(bEnable && unrolled && m_nStepOffset < kFrame * m_nItems);
}

void CArticleMediaStrip::EnableScrollDown(BOOL bEnable, BOOL bShow) {
    if (!m_pDown->m_hWnd)
        return;
    m_pDown->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    // Needs no look at the roll state: a film with no step taken has nothing to go back to.
    m_pDown->EnableWindow(bEnable && m_nStepOffset > 0);
}

void CArticleMediaStrip::CheckRollTop() {
    if (m_pRollTop->m_hWnd)
        m_pRollTop->SetCheck(TRUE);
}

void CArticleMediaStrip::UpdateRollBottom() {
    if (!m_pFilm)
        return;
    // The bottom button has one pair of images for the unstepped film and another once any step
    // has been taken.
    if (m_nStepOffset == 0)
        m_pFilm->SetRollBottomImages(334, 337, 0, 338);
    else
        m_pFilm->SetRollBottomImages(610, 609, 0, 338);
    if (CWnd* b = m_pFilm->GetRollBottomButton()) {
        b->EnableWindow(TRUE);
        b->Invalidate(FALSE);
    }
}

void CArticleMediaStrip::UpdateStepButtons() {
    m_pUp->ShowWindow(SW_SHOWNA);
    // With 3 items the offset takes the values 0, 1, 2 and 3 times kFrame: up ends at the last,
    // down at the first.
    m_pUp->EnableWindow(m_nStepOffset < kFrame * m_nItems);
    m_pDown->ShowWindow(SW_SHOWNA);
    m_pDown->EnableWindow(m_nStepOffset > 0);
}

void CArticleMediaStrip::ScrollOneFrameUp() {
    // While the button is held, ticks that come after the limit is reached end here, because
    // UpdateStepButtons has disabled the button.
    if (!m_pFilm || m_nStepOffset >= kFrame * m_nItems || !m_pUp->IsWindowEnabled())
        return;
    IFilmStrip::State& state = m_pFilm->GetRollState();
    state.nDirection = 0;
    // The offset is tested before it grows, so the first step from 0 leaves the sprocket as it is
    // and the second flips it.
    if (m_nStepOffset >= kFrame)
        state.bSprocket = !state.bSprocket;
    if (!s_bUpSound && m_nRepeat >= 1) {
        Play(kRollingSound, TRUE);
        s_bUpSound = TRUE;
    } else if (!m_bScrollingUp) {
        Stop(kRollingSound);
    }
    // On the first step of a press the flag is not yet set, so a roll still under way is stopped
    // then and not at each repeat.
    if (!m_bScrollingUp)
        m_pFilm->KillRollTimer();
    m_pFilm->StepFilm(-kFrame);
    m_nStepOffset += kFrame;
    UpdateStepButtons();
    UpdateRollBottom();
}

void CArticleMediaStrip::ScrollOneFrameDown() {
    if (!m_pFilm || m_nStepOffset <= 0 || !m_pDown->IsWindowEnabled())
        return;
    IFilmStrip::State& state = m_pFilm->GetRollState();
    state.nDirection = 1;
    // At the press m_bScrollingDown is still FALSE, so the first step stops the sound and flips
    // the sprocket; the loop begins with the first repeat.
    if (!s_bDownSound && m_bScrollingDown) {
        Play(kRollingSound, TRUE);
        s_bDownSound = TRUE;
    } else {
        Stop(kRollingSound);
        state.bSprocket = !state.bSprocket;
    }
    // Every repeated step starts the looped sound anew.
    if (m_bScrollingDown)
        s_bDownSound = FALSE;
    m_pFilm->KillRollTimer();
    m_pFilm->StepFilm(kFrame);
    m_nStepOffset -= kFrame;
    UpdateStepButtons();
    UpdateRollBottom();
}

void CArticleMediaStrip::OnLButtonDown(UINT, CPoint point) {
    s_bUpSound = FALSE;
    m_nRepeat = 0;
    BOOL stepping = FALSE;
    if (m_rcUp.PtInRect(point) && m_pUp->m_hWnd && m_pUp->IsWindowEnabled()) {
        m_nRepeat = 1;
        ScrollOneFrameUp();
        // Set after the step on purpose: ScrollOneFrameUp takes a set flag to mean a repeat.
        m_bScrollingUp = TRUE;
        stepping = TRUE;
    } else if (m_rcDown.PtInRect(point) && m_pDown->m_hWnd && m_pDown->IsWindowEnabled()) {
        m_nRepeat = 1;
        ScrollOneFrameDown();
        m_bScrollingDown = TRUE;
        stepping = TRUE;
    }
    if (stepping) {
        // The id comes from the low 16 bits of the window handle plus 1280: a handle of 0x20500
        // gives 0x0A00. If SetTimer fails, m_nRepeatTimer is 0 and the press makes its single step
        // only.
        const UINT id = static_cast<UINT>((reinterpret_cast<uintptr_t>(m_hWnd) + 1280) & 0xFFFF);
        m_nRepeatTimer = static_cast<UINT>(SetTimer(id, kRepeatPeriod, nullptr));
    }
}

void CArticleMediaStrip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != m_nRepeatTimer || m_nRepeatTimer == 0) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // Whichever direction is active puts the counter back to 1, so it stays at the value
    // ScrollOneFrameUp asks for.
    --m_nRepeat;
    if (m_bScrollingUp) {
        m_nRepeat = 1;
        ScrollOneFrameUp();
    } else if (m_bScrollingDown) {
        m_nRepeat = 1;
        ScrollOneFrameDown();
    }
}

void CArticleMediaStrip::OnLButtonUp(UINT, CPoint) {
    // A release that ends no stepping must not play the stop sound.
    if (!m_bScrollingUp && !m_bScrollingDown)
        return;
    Stop(kRollingSound);
    Play(kStopSound, FALSE);
    m_bScrollingUp = m_bScrollingDown = FALSE;
    KillRepeatTimer();
}

void CArticleMediaStrip::OnRollTop() {
    if (!m_pFilm)
        return;
    IFilmStrip& film = *m_pFilm;
    // A click while the film is rolling brings that roll to its end instead of starting another.
    if (film.GetTimerId() != 0) {
        film.FinishScroll();
        return;
    }
    m_bScrollingUp = m_bScrollingDown = FALSE;
    KillRepeatTimer();
    film.KillRollTimer();
    Stop(kRollingSound);
    CheckRollTop();
    m_nStepOffset = 0;
    const IFilmStrip::State& state = film.GetRollState();
    // Out when it is in, in when it is out or stopped part way.
    if (state.nDirection == -1 || state.bAtTop)
        film.RollDown();
    else
        film.RollUp();
}

BOOL CArticleMediaStrip::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only the control id is compared, so any notification from this button counts as a click.
    if (LOWORD(wParam) == kRollTopId) {
        OnRollTop();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CArticleMediaStrip::OnThumbnailClick(int nIndex) {
    // The film is brought to rest first, whether or not the index turns out to be valid.
    if (m_pFilm)
        m_pFilm->FinishScroll();
    CArticleDocument* doc = Document();
    if (!doc || nIndex < 0 || nIndex >= ArticleMediaItemCount(doc))
        return;
    const long rin = doc->GetMediaRin(nIndex);
    // Posted, so the parent acts after this click handler has returned; 4 marks a sound and 1 any
    // other item.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_OV_PANE_ITEM, IsSoundRin(rin) ? 4 : 1, nIndex);
}

void CArticleMediaStrip::OpenMedia(int nIndex) {
    CArticleDocument* doc = Document();
    if (!doc || nIndex < 0 || nIndex >= ArticleMediaItemCount(doc))
        return;
    const long rin = doc->GetMediaRin(nIndex);
    CWnd* parent = GetParent();
    if (IsSoundRin(rin)) {
        if (parent) {
            // Sent, then posted: the parent has finished with the item before it gets the message
            // carrying the sound's number.
            parent->SendMessage(WM_OV_PANE_ITEM, 4, nIndex);
            parent->PostMessage(WM_OV_PANE_SOUND, 0, rin);
        }
        return;
    }
    CReference* ref = nullptr;
    try {
        ref = CReferenceFactory().CreateReference(rin, "", 0);
    } catch (CException* e) {
        e->Delete(); // a number that makes no reference opens nothing
    }
    if (ref)
        OpenArticleItem(this, ref, doc, TRUE);
}

void CArticleMediaStrip::CancelScroll() {
    if (m_pFilm)
        m_pFilm->CancelScroll();
}

void CArticleMediaStrip::FinishScroll() {
    if (m_pFilm)
        m_pFilm->FinishScroll();
}

void CArticleMediaStrip::OnPaint() {
    CPaintDC dc(this);
    // PALETTEINDEX refers to the palette selected in the device context, so the selector has to
    // come before the fill.
    CFullPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, PALETTEINDEX(30));
}

void CArticleMediaStrip::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Changes the z-order alone; with SWP_NOSIZE the call does not bring another WM_SIZE back into
    // this handler.
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CArticleMediaStrip::OnClose() {
    // Taken before Default(), which destroys the window; afterwards it has no parent to ask for.
    CWnd* parent = GetParent();
    Default();
    if (parent && parent->m_hWnd) {
        parent->Invalidate(FALSE);
        parent->SetFocus();
    }
}

void CArticleMediaStrip::OnSetFocus(CWnd*) {
    // The strip does not keep the focus, so keys go to the film whenever it has a window.
    if (m_pFilm && m_pFilm->GetWnd()->m_hWnd)
        m_pFilm->GetWnd()->SetFocus();
}

void CArticleMediaStrip::OnShowWindow(BOOL, UINT) {
    // Swallowed: the strip shows as the article window places it.
}
