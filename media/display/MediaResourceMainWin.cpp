/*
 * Shows one media item at a time under a row of buttons, with its title above and its caption
 * below or in a pane. A request enters through OnOpenMedia or OnRestoreState, passes OpenRequest
 * and the frame, and comes back through OnOpenReference to ShowMediaItem, which clears the old
 * item, opens the record and builds the new window. Sounds and movies are only prepared there;
 * PlayPending starts them once the window is on view. The picture window works on the document in
 * m_pDoc, so it has to let go of it before the document is replaced.
 */
#include "media/display/MediaResourceMainWin.h"

#include <algorithm>

#include "core/app/OVAppServices.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/data/Rin.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "media/display/MediaMessages.h"
#include "media/grf/GrfDocument.h"
#include "media/panes/MediaCaptionWin.h"
#include "media/panes/MediaListTab.h"
#include "media/panes/MediaSlidingSelector.h"
#include "media/picture/GrfPictureWin.h"
#include "platform/mm/mci_notify.h"
#include "ui/dib/Dib.h"
#include "ui/info/InfoWnd.h"

IMPLEMENT_DYNAMIC(CMediaResourceMainWin, CPaletteMainWin)

BOOL CMediaResourceMainWin::s_bShownInRun = FALSE;
// Set when ShowMediaItem has prepared a sound; cleared by PlayPending when it starts the sound, or
// by ShowMediaItem for a picture without sound.
BOOL CMediaResourceMainWin::s_bSoundWaiting = FALSE;
// Above zero while the picture window was made for a sound. RemoveItemWindow then keeps that
// window for a following sound instead of having it made again.
int CMediaResourceMainWin::s_nSoundCount = 0;
BOOL CMediaResourceMainWin::s_bImagesLoaded = FALSE;

namespace {

constexpr int kSoundCursor = 261;
constexpr UINT kNoteMarkerBitmap = 239;
constexpr int kBackgroundIndex = 30;
const COLORREF kFrameColour = PALETTERGB(80, 40, 68);
const COLORREF kWelcomeColour = PALETTERGB(41, 140, 57);
// Texts on the window's dark ground: the light colour of the picture window.
const COLORREF kTextColour = PALETTERGB(240, 232, 227);

// One row for each screen size class. The values fill MediaLayout in its declared order, so a
// field moved there has to be moved in all three rows.
const MediaLayout kLayouts[3] = {
    {19,
     16,
     8,
     115,
     195,
     205,
     232,
     225,
     13,
     {564, 630},
     {471, 563},
     {380, 470},
     {315, 379},
     {225, 314},
     {0, 0},
     225},
    {19,
     20,
     10,
     151,
     195,
     205,
     297,
     254,
     31,
     {690, 790},
     {585, 689},
     {465, 584},
     {377, 464},
     {254, 376},
     {143, 253},
     252},
    {19,
     26,
     13,
     202,
     232,
     242,
     401,
     320,
     29,
     {888, 1014},
     {756, 887},
     {603, 755},
     {483, 602},
     {320, 482},
     {170, 319},
     320},
};

// The seven buttons in the order they are made, with their images.
struct ButtonSpec {
    UINT id;
    LPCTSTR text;
    UINT up, selected, disabled, altUp, rollOver;
};
// m_buttons uses the same index as this table, and GetButton turns an id into that index, so both
// keep one order. The count 7 stands in the loops of OnCreate, LayOut and GetButton as well.
const ButtonSpec kButtons[7] = {
    {ID_MEDIA_INSTRUCTIONS, "MR Instructions button", 7468, 7465, 7469, 7466, 7467},
    {ID_MEDIA_CAPTION, "MR Caption button", 7427, 7424, 7428, 7425, 7426},
    {ID_MEDIA_GOTO_ARTICLE, "MR Goto Article button", 7453, 7450, 7454, 7451, 7452},
    {ID_MEDIA_BROWSE, "MR Browse Media button", 7412, 7409, 7413, 7410, 7411},
    {ID_MEDIA_OVERLAY, "MR Overlay button", 7484, 7481, 7485, 7482, 7483},
    {ID_MEDIA_ENLARGE, "MR Enlarge button", 8281, 8278, 8282, 8279, 8280},
    {ID_MEDIA_REDUCE, "MR Reduce button", 8286, 8283, 8287, 8284, 8285},
};

// Enlarge and Reduce both take the default branch and share one slot, which works because
// ShowMovieSizeButton shows one of them at a time.
MediaLayout::Slot SlotFor(const MediaLayout& l, UINT id) {
    switch (id) {
    case ID_MEDIA_INSTRUCTIONS:
        return l.instructions;
    case ID_MEDIA_CAPTION:
        return l.caption;
    case ID_MEDIA_GOTO_ARTICLE:
        return l.gotoArticle;
    case ID_MEDIA_BROWSE:
        return l.browse;
    case ID_MEDIA_OVERLAY:
        return l.overlay;
    default:
        return l.enlarge;
    }
}

// Both ends are exclusive: 6000000 to 6999999 are sounds.
bool IsSoundRin(long rin) {
    return rin > 5999999 && rin < 7000000;
}

bool IsMovieType(DWORD type) {
    return type == OV_MEDIA_ANIMATION || type == OV_MEDIA_VIDEO || type == OV_MEDIA_VR;
}

// The caption as one line of plain text.
CString PlainCaption(LPCTSTR text) {
    CString out = CGrfPictureWin::PrintableText(text);
    out.Replace("\r\n", " ");
    return out;
}

const char kQuicktimeMovieError[] =
    "An error has occurred while attempting to play a Quicktime\nmovie.  If this error persists, "
    "please reinstall the\nOrvalen Multimedia Encyclopedia to ensure that you\nhave the correct "
    "version of Quicktime installed.\n";
const char kQuicktimeAudioError[] =
    "An error has occurred while attempting to play a Quicktime\naudio file.  If this error "
    "persists, please reinstall the\nOrvalen Multimedia Encyclopedia to ensure that you\nhave "
    "the correct version of Quicktime installed.\n";

} // namespace

// A class out of range takes the nearest row: -1 gives row 0 and 5 gives row 2.
const MediaLayout& MediaLayout::For(int nClass) {
    return kLayouts[std::clamp(nClass, 0, 2)];
}

BEGIN_MESSAGE_MAP(CMediaResourceMainWin, CPaletteMainWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_SETCURSOR()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_MESSAGE(WM_OV_OPEN_REFERENCE, OnOpenReference)
ON_MESSAGE(WM_OV_OPEN_MEDIA, OnOpenMedia)
ON_MESSAGE(WM_OV_RESTORE_STATE, OnRestoreState)
ON_MESSAGE(WM_OV_WHICH_DISC, OnWhichDisc)
ON_MESSAGE(WM_OV_DISC_CHANGE, OnDiscChange)
ON_MESSAGE(WM_OV_STOP, OnStopMessage)
ON_MESSAGE(WM_OV_REMOVE_MOVIE, OnRemoveMovie)
ON_MESSAGE(WM_OV_OPTIONS_CHANGED, OnOptionsChanged)
ON_MESSAGE(WM_OV_MOVIE_NOTICE, OnAnswerZero)
ON_MESSAGE(WM_OV_MOVIE_QUERY, OnAnswerZero)
ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
ON_COMMAND(ID_MEDIA_GOTO_ARTICLE, OnGotoArticle)
ON_COMMAND(ID_MEDIA_ENLARGE, OnEnlarge)
ON_COMMAND(ID_MEDIA_REDUCE, OnReduce)
ON_COMMAND(ID_MEDIA_BROWSE, OnBrowseButton)
ON_COMMAND(ID_MEDIA_CAPTION, OnCaptionButton)
ON_COMMAND(ID_MEDIA_OVERLAY, OnOverlayButton)
ON_COMMAND(ID_MEDIA_INSTRUCTIONS, OnInstructionsButton)
ON_MESSAGE(WM_OV_INFO_SHOWN, OnPaneState)
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_OV_STICKY_NOTE, OnStickyNote)
ON_MESSAGE(WM_STICKY_NOTEINFO, OnStickyNoteInfo)
ON_COMMAND(ID_MEDIA_NOTE_ICON, OnNoteCommand)
ON_COMMAND(ID_MEDIA_OPEN_NOTE, OnNoteCommand)
END_MESSAGE_MAP()

CMediaResourceMainWin::CMediaResourceMainWin(IMediaItemMaker* pMaker) : m_pMaker(pMaker) {
    // Clamped here too, because LayOut uses m_nClass as an index into kRoom without going through
    // MediaLayout::For.
    if (COVAppServices* app = OVGetAppServices())
        m_nClass = std::clamp(app->GetScreenSizeClass(), 0, 2);
}

// The picture forgets the document before either is destroyed, the item made over the document
// goes before it too, and the children go while this window still exists.
CMediaResourceMainWin::~CMediaResourceMainWin() {
    EndSound();
    if (m_pPicture)
        m_pPicture->ReleaseDocument();
    m_pItem.reset();
    m_pPicture.reset();
    m_pDoc.reset();
    m_pListTab.reset();
    m_pInfo.reset();
    m_pOverlayTab.reset();
    m_pCaption.reset();
    m_pSelector.reset();
    m_pNotes.reset();
    for (auto& b : m_buttons)
        b.reset();
    // Called here, not left to the base class, so that messages sent during the destruction still
    // find this class's handlers.
    DestroyWindow();
}

// These statics outlive a window object, so a second run in the same process would start with the
// first one's sound series and would skip the welcome page.
void CMediaResourceMainWin::ResetRunState() {
    s_bShownInRun = FALSE;
    s_bSoundWaiting = FALSE;
    s_nSoundCount = 0;
}

BOOL CMediaResourceMainWin::Create(const RECT& rect, CWnd* pParent) {
    return COVMainWin::Create(nullptr, "Main Media Resource Window", rect, pParent, kWindowId);
}

// Gives null for an unknown id and for a button not made yet or already reset, which is why
// callers test the result.
CRollOverButton* CMediaResourceMainWin::GetButton(UINT nId) {
    for (int i = 0; i < 7; ++i)
        if (kButtons[i].id == nId)
            return m_buttons[i].get();
    return nullptr;
}

// Returning -1 makes the creation of the window fail, and only a button can cause it here; missing
// panes or notes leave their pointers null and the window works on without them. The squares given
// to the buttons hold until LayOut places them.
int CMediaResourceMainWin::OnCreate(LPCREATESTRUCT) {
    const MediaLayout& l = MediaLayout::For(m_nClass);
    for (int i = 0; i < 7; ++i) {
        m_buttons[i] = std::make_unique<CRollOverButton>();
        const CRect square(i * l.buttonRow, 0, (i + 1) * l.buttonRow, l.buttonRow);
        if (!m_buttons[i]->Create(kButtons[i].text,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                      BS_OWNERDRAW,
                                  square, this, kButtons[i].id))
            return -1;
    }
    // With these two flags set so, the next LayOut loads the button images and moves the buttons
    // to their slots, once.
    m_bButtonsMade = TRUE;
    m_bButtonsPlaced = FALSE;
    // Without its panes the window still shows items; their buttons stay off.
    if (!CreatePanes()) {
        m_pListTab.reset();
        m_pInfo.reset();
        m_pOverlayTab.reset();
        m_pCaption.reset();
        m_pSelector.reset();
    }
    m_rcTitleBand.SetRect(l.titleLeft, l.buttonRow + 11, l.overlay.right,
                          l.buttonRow + 11 + l.titleBand);
    // Hidden and out of the way; it shows only its modal note dialog.
    IFeatureApp* app = OVGetFeatureApp();
    // m_pNotes stays null when there is no application, no topic or a failed Create, so later uses
    // have to test it.
    m_pNotes.reset(app ? app->MakeStickyNoteTopic() : nullptr);
    if (m_pNotes && m_pNotes->Create(this)) {
        m_pNotes->GetWnd()->ShowWindow(SW_HIDE);
        m_pNotes->GetWnd()->MoveWindow(-1000, -1000, 1, 1, FALSE);
    } else {
        m_pNotes.reset();
    }
    return 0;
}

void CMediaResourceMainWin::OnSize(UINT, int cx, int cy) {
    LayOut(cx, cy);
}

void CMediaResourceMainWin::LayOut(int cx, int cy) {
    // A size of -1, -1 asks for the last size again; clearing m_lastSize keeps the equal-size test
    // below from ending the call. Relayout gets the same effect with another value.
    if (cx == -1 && cy == -1) {
        cx = m_lastSize.cx;
        cy = m_lastSize.cy;
        m_lastSize = CSize(-1, -1);
    }
    if (cx < 0 || cy < 0 || CSize(cx, cy) == m_lastSize || !m_hWnd)
        return;
    m_lastSize = CSize(cx, cy);
    const MediaLayout& l = MediaLayout::For(m_nClass);
    if (m_bButtonsMade && !m_bButtonsPlaced) {
        for (int i = 0; i < 7; ++i) {
            const ButtonSpec& face = kButtons[i];
            CRollOverButton* b = m_buttons[i].get();
            // In class 0 the movie size buttons stay hidden and unplaced; in the other classes
            // they are placed hidden and wait for ShowMovieSizeButton.
            const bool movieSize = face.id == ID_MEDIA_ENLARGE || face.id == ID_MEDIA_REDUCE;
            if (movieSize && m_nClass == 0) {
                b->ShowWindow(SW_HIDE);
                continue;
            }
            b->LoadImages(face.up, face.selected, 0, face.disabled, face.altUp);
            b->SetRollOverBitmap(face.rollOver);
            b->SizeToContent();
            b->SetCheck(FALSE);
            const MediaLayout::Slot slot = SlotFor(l, face.id);
            b->SetWindowPos(nullptr, slot.left, 10, slot.right - slot.left, l.buttonRow,
                            SWP_NOZORDER | SWP_NOACTIVATE |
                                (movieSize ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
            // The caption button also needs a document, and the overlay button an item with
            // overlays. A window laid out before its first item has neither, so both start off.
            const bool hasPane = face.id == ID_MEDIA_BROWSE         ? m_pListTab != nullptr
                                 : face.id == ID_MEDIA_CAPTION      ? m_pCaption && m_pDoc
                                 : face.id == ID_MEDIA_INSTRUCTIONS ? m_pInfo != nullptr
                                 : face.id == ID_MEDIA_OVERLAY
                                     ? m_pOverlayTab != nullptr && m_bHasOverlays
                                     : true;
            if (face.id != ID_MEDIA_GOTO_ARTICLE && !movieSize && !hasPane)
                b->EnableWindow(FALSE);
        }
        s_bImagesLoaded = TRUE;
        m_bButtonsPlaced = TRUE;
        if (CRollOverButton* b = GetButton(ID_MEDIA_GOTO_ARTICLE))
            b->EnableWindow(m_bItemShown && m_pDoc);
    }
    static const int kRoom[3] = {13, 31, 29};
    const int room = kRoom[m_nClass];
    // The 28 leaves 14 pixels on each side, the margin that fallback uses below. In a window 640
    // wide 612 are available. A very small window can make the result negative, so the size
    // calculations get at least 1.
    m_available = CSize(cx - 28, cy - (l.titleBand + l.buttonRow + 35) - 8 - room);
    const int top0 = l.MediaTop();
    const int left0 = l.instructions.left;
    if (m_pPicture && m_pPicture->m_hWnd) {
        const CSize size =
            m_pPicture->CalcWindowSize(std::max(m_available.cx, 1), std::max(m_available.cy, 1));
        int left, top = top0;
        // Used when the picture does not fit to the right of left0: if it still fits the window it
        // is set against the right margin, else against the left one. With cx 640 a picture 600
        // wide starts at 26, one of 620 at 14.
        auto fallback = [&]() { return size.cx <= m_available.cx ? cx - 14 - size.cx : 14; };
        if (m_nClass == 0) {
            left = size.cx <= m_available.cx - left0 ? left0 : fallback();
        } else {
            if (size.cy <= m_available.cy)
                top = std::max(top0, (cy + top0 - 4 - size.cy - room) / 2);
            // Centres the picture between left0 - 4 and the right edge: with cx 1000, left0 300
            // and a width of 400 it starts at 448. The vertical centring above does not rise over
            // top0.
            left = size.cx <= m_available.cx - left0 ? (cx + left0 - 4 - size.cx) / 2 : fallback();
        }
        m_rcMedia.SetRect(left, top, left + size.cx, top + size.cy);
        m_pPicture->MoveWindow(&m_rcMedia, TRUE);
        m_rcCaptionLine.SetRect(left, m_rcMedia.bottom + 10, m_rcMedia.right,
                                m_rcMedia.bottom + 35);
    } else if (m_pItem && m_pItem->GetWnd() && m_pItem->GetWnd()->m_hWnd) {
        const CSize size =
            m_pItem->CalcSize(std::max(m_available.cx, 1), std::max(m_available.cy, 1));
        // An item too wide for the space right of left0 begins at left0 and runs on to the right;
        // its top is not centred, unlike a picture's.
        const int left = std::max(left0, (cx + left0 - size.cx) / 2);
        m_rcMedia.SetRect(left, top0, left + size.cx, top0 + size.cy);
        m_pItem->GetWnd()->MoveWindow(&m_rcMedia, TRUE);
        m_rcCaptionLine.SetRect(left, m_rcMedia.bottom + 10, m_rcMedia.right,
                                m_rcMedia.bottom + 35);
    }
    if (m_pDoc)
        PlaceNoteMarker();
    // The title is fitted after the placing, since its band begins at the media's left edge.
    CClientDC dc(this);
    FitTitle(&dc);
    Invalidate(TRUE);
    UpdateWindow();
}

void CMediaResourceMainWin::PlaceNoteMarker() {
    const MediaLayout& l = MediaLayout::For(m_nClass);
    // A movie has a size button on view, so the marker moves to the left of that button's slot.
    const bool movie = m_pItem && m_pDoc && IsMovieType(m_pDoc->GetMediaType());
    if (m_nClass == 0) {
        const int right = l.instructions.left - 2;
        m_rcNoteMarker.SetRect(right - 20, 10, right, 10 + 14);
    } else {
        const int right = (movie ? l.enlarge.left : l.instructions.left) - 16;
        m_rcNoteMarker.SetRect(right - 26, 10, right, 10 + 17);
    }
}

void CMediaResourceMainWin::SetNoteTopic() {
    if (m_pNotes && m_pDoc) {
        // The topic is the record's number with an empty text, here and in RefreshNoteMarker, so
        // both ask for the same note.
        const CReference topic(m_pDoc->GetRin(), "");
        m_pNotes->SetTopic(m_pDoc->GetTitle(), &topic);
    }
    RefreshNoteMarker();
}

// Asks the notes afresh and repaints at once; without notes or a document there is no marker.
void CMediaResourceMainWin::RefreshNoteMarker() {
    BOOL exists = FALSE;
    if (m_pNotes && m_pDoc) {
        const CReference topic(m_pDoc->GetRin(), "");
        exists = m_pNotes->FindNoteIndex(&topic) >= 0;
    }
    m_bNoteExists = exists;
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

LRESULT CMediaResourceMainWin::OnStickyNoteInfo(WPARAM wParam, LPARAM) {
    // Acts only on a change, comparing both sides as truth values because wParam may be any
    // nonzero number. RefreshNoteMarker then looks the note up itself and does not rely on wParam.
    if ((wParam != 0) != (m_bNoteExists != FALSE)) {
        RefreshNoteMarker();
        Relayout();
    }
    return 0;
}

LRESULT CMediaResourceMainWin::OnStickyNote(WPARAM, LPARAM) {
    OnNoteCommand();
    return 0;
}

void CMediaResourceMainWin::OnNoteCommand() {
    // Posted, not sent, so the modal note dialog opens after the click or command that asked for
    // it has been dealt with.
    if (m_pNotes && m_pNotes->GetWnd()->m_hWnd)
        m_pNotes->GetWnd()->PostMessage(WM_STICKY_DISPLAYNOTE, static_cast<WPARAM>(-1), 0);
}

void CMediaResourceMainWin::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bNoteExists && m_pDoc && m_rcNoteMarker.PtInRect(point))
        OnNoteCommand();
    CPaletteMainWin::OnLButtonUp(nFlags, point);
}

int CMediaResourceMainWin::TitleLeft() const {
    const MediaLayout& l = MediaLayout::For(m_nClass);
    // The title lines up with the media, but does not start farther left than titleLeft.
    return m_rcMedia.IsRectEmpty() ? l.instructions.left
                                   : std::max<int>(m_rcMedia.left, l.titleLeft);
}

// Finds the largest size tried at which the title fits in one of three ways, and leaves size and
// mode for OnPaint: 0 is one line in the band, 1 is one line from x = 10, 2 is several lines
// within the band's height. OnPaint draws mode -1, where nothing fitted, like mode 0.
void CMediaResourceMainWin::FitTitle(CDC* pDC) {
    if (m_strTitle.IsEmpty())
        return;
    const MediaLayout& l = MediaLayout::For(m_nClass);
    // The band reaches the title's drawing edge, the right of the button row.
    CRect band(TitleLeft(), 2 * l.buttonRow + 10, l.overlay.right,
               2 * l.buttonRow + 10 + l.titleBand);
    auto modeAt = [&](int size) {
        CFont font;
        font.CreatePointFont(size, "Arial", pDC);
        CFont* old = pDC->SelectObject(&font);
        int mode = -1;
        CRect r = band;
        pDC->DrawText(m_strTitle, &r, DT_SINGLELINE | DT_CALCRECT);
        if (r.Width() <= band.Width()) {
            mode = 0;
        } else {
            CRect wide(10, band.top, band.right, band.bottom);
            r = wide;
            pDC->DrawText(m_strTitle, &r, DT_SINGLELINE | DT_CALCRECT);
            if (r.Width() <= wide.Width()) {
                mode = 1;
            } else {
                r = band;
                pDC->DrawText(m_strTitle, &r, DT_WORDBREAK | DT_CALCRECT);
                if (r.Height() <= band.Height())
                    mode = 2;
            }
        }
        // The font has to be out of the DC before its destructor deletes it.
        pDC->SelectObject(old);
        return mode;
    };
    pDC->SetBkMode(TRANSPARENT);
    // A size already found is kept and only the mode is worked out again; setting m_nTitleSize to
    // 0 along with a new title starts the search afresh.
    if (m_nTitleSize != 0) {
        m_nTitleMode = modeAt(m_nTitleSize);
        return;
    }
    int size = 160;
    // Sizes are tenths of a point: 16 points, then down by 0.3. The last one tried is 103, because
    // 103 - 3 reaches 100, and it is kept even if the title does not fit.
    for (;; size -= 3) {
        const int mode = modeAt(size);
        if (mode >= 0 || size - 3 <= 100) {
            m_nTitleMode = mode;
            break;
        }
    }
    m_nTitleSize = size;
}

void CMediaResourceMainWin::OnPaint() {
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    RealizePalette(&dc, FALSE, FALSE);
    CBrush background(PALETTEINDEX(kBackgroundIndex));
    dc.FillRect(&clip, &background);
    const MediaLayout& l = MediaLayout::For(m_nClass);
    CWnd* item = m_pPicture && m_pPicture->m_hWnd ? static_cast<CWnd*>(m_pPicture.get())
                 : m_pItem                        ? m_pItem->GetWnd()
                                                  : nullptr;
    if (item && item->m_hWnd && item->IsWindowVisible()) {
        CRect r;
        item->GetWindowRect(&r);
        ScreenToClient(&r);
        // Grown by one pixel, the frame falls on this window around the child and is not covered
        // by it.
        r.InflateRect(1, 1);
        CBrush frame(kFrameColour);
        dc.FrameRect(&r, &frame);
    }
    if (m_bNoteExists && m_pDoc && !m_rcNoteMarker.IsRectEmpty()) {
        try {
            CDib marker;
            marker.LoadResource(kNoteMarkerBitmap);
            if (m_nClass == 0)
                marker.StretchDraw(&dc, m_rcNoteMarker.left, m_rcNoteMarker.top, 21, 16);
            else
                marker.Draw(&dc, m_rcNoteMarker.left, m_rcNoteMarker.top);
        } catch (CResourceException* e) {
            // Without its bitmap the marker is left out and painting goes on.
            e->Delete();
        }
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextColour);
    // Title and caption are painted together: without a document, a title and a fitted size
    // neither appears.
    if (m_pDoc && m_nTitleSize > 0 && !m_strTitle.IsEmpty()) {
        CFont font;
        font.CreatePointFont(m_nTitleSize, "Times New Roman", &dc);
        CFont* old = dc.SelectObject(&font);
        const int left = m_nTitleMode == 1 ? 10 : TitleLeft();
        // The band hangs above the media, so it moves along when LayOut centres a picture.
        CRect r(left, m_rcMedia.top - 2 - l.titleBand, l.overlay.right, m_rcMedia.top - 2);
        const UINT format = m_nTitleMode == 1   ? DT_VCENTER | DT_SINGLELINE | DT_RIGHT
                            : m_nTitleMode == 2 ? DT_WORDBREAK
                                                : DT_VCENTER | DT_SINGLELINE;
        dc.DrawText(m_strTitle, &r, format);
        dc.SelectObject(old);
        const CString caption = PlainCaption(m_pDoc->GetCaption());
        if (m_pCaption && m_pCaption->m_hWnd) {
            // A one-line caption is the pane's to draw; a longer one is in the pane.
            if (m_pCaption->IsSingleLine() && m_bCaptionShown)
                m_pCaption->ShowCaption(0, &dc);
        } else if (!caption.IsEmpty() && !m_rcCaptionLine.IsRectEmpty()) {
            CFont small;
            small.CreatePointFont(90, "Arial", &dc);
            old = dc.SelectObject(&small);
            CRect line(m_rcCaptionLine.left, m_rcCaptionLine.top,
                       std::max<int>(m_rcCaptionLine.right, l.overlay.right),
                       m_rcCaptionLine.bottom);
            dc.DrawText(caption, &line, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
            dc.SelectObject(old);
        }
    }
    if (m_bWelcome) {
        const int shadow = m_nClass == 0 ? 1 : 2;
        int x = l.instructions.left, y = 10 + l.titleBand + l.buttonRow + l.gap;
        CFont small, big, body;
        small.CreateFont(18, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        big.CreateFont(50, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        body.CreatePointFont(100, "Arial", &dc);
        CFont* old = dc.SelectObject(&small);
        dc.SetTextColor(kTextColour);
        CRect r(x, y, m_lastSize.cx - 10, y + 20);
        dc.DrawText(" WELCOME TO THE", &r, DT_SINGLELINE);
        y += 20;
        dc.SelectObject(&big);
        const CString heading = "Media Resource\nViewing Area ";
        // The heading is drawn twice, first in black one or two pixels up and to the left, then in
        // green at x, y, which leaves a dark edge behind the letters.
        CRect h(x - shadow, y - shadow, m_lastSize.cx - 10, y + 110);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(heading, &h, 0);
        dc.SetTextColor(kWelcomeColour);
        h.OffsetRect(shadow, shadow);
        dc.DrawText(heading, &h, 0);
        y += 115;
        dc.SelectObject(&body);
        dc.SetTextColor(kTextColour);
        const char* const pieces[] = {
            "Browse Media makes it possible for you to sample media from the Orvalen's resources. ",
            "Scroll the list of all the media on the Disc and select an item to view, or select \"",
            "Current.\"\n",
            "\"Current\" ",
            "is appropriate to use when you arrive at ",
            "Browse Media from a content area rather than from the main menu. "};
        CString text;
        for (const char* piece : pieces)
            text += piece;
        CRect p(x, y, std::min<int>(m_lastSize.cx - 20, x + 520), m_lastSize.cy - 10);
        dc.DrawText(text, &p, DT_WORDBREAK);
        dc.SelectObject(old);
    }
}

void CMediaResourceMainWin::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    if (CRollOverButton* b = GetButton(ID_MEDIA_GOTO_ARTICLE)) {
        b->SetCheck(FALSE);
        b->EnableWindow(bShow && m_bItemShown && m_pDoc);
    }
    // Hiding ends playback and the welcome page, so coming back does not show the page unless
    // ShowHome sets it again.
    if (!bShow) {
        m_bWelcome = FALSE;
        StopMedia();
    }
}

HCURSOR CMediaResourceMainWin::SoundCursor() {
    HCURSOR cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kSoundCursor));
    // The program's own resources come first, then the resolution library's; null means that
    // neither has the cursor, and both callers test for it.
    if (!cursor)
        if (HMODULE library = OVGetResolutionLibrary())
            cursor = ::LoadCursor(library, MAKEINTRESOURCE(kSoundCursor));
    return cursor;
}

BOOL CMediaResourceMainWin::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // TRUE tells Windows that the cursor is set, so the class cursor does not replace it while the
    // sound plays.
    if (m_bSoundPlaying) {
        HCURSOR cursor = SoundCursor();
        if (!cursor)
            return FALSE;
        ::SetCursor(cursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CMediaResourceMainWin::ProfileIsYes(LPCTSTR pszKey) {
    // A missing key or no application leaves the value empty and so counts as no; Y and y count as
    // yes, but a longer word such as "yes" does not.
    CString value;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, "Orvalen 2001", pszKey, "");
    return value.CompareNoCase("y") == 0;
}

LRESULT CMediaResourceMainWin::OnOpenMedia(WPARAM wParam, LPARAM lParam) {
    return OpenRequest(wParam, reinterpret_cast<CMediaDisplayRef*>(lParam));
}

LRESULT CMediaResourceMainWin::OnRestoreState(WPARAM, LPARAM lParam) {
    auto* state = dynamic_cast<CMediaDisplayRef*>(reinterpret_cast<COVStateObj*>(lParam));
    if (!state) {
        // A state of another kind is not passed on, and since the message handed it over it is
        // deleted here.
        delete reinterpret_cast<COVStateObj*>(lParam);
        return FALSE;
    }
    return OpenRequest(kMediaFromHistory, state);
}

// Takes over pState. A refusal frees it and clears m_pState; where it throws, it throws a user
// exception, which the handler below turns into FALSE without a report. On success the state goes
// to the frame's history. A null state shows the welcome page if no item has been shown in this
// run, and otherwise just brings the window up as it stands.
BOOL CMediaResourceMainWin::OpenRequest(WPARAM wParam, CMediaDisplayRef* pState) {
    IFeatureFrame* frame = OVGetFrame();
    CWnd* top = GetTopLevelParent();
    if (!pState) {
        if (!s_bShownInRun)
            ShowHome();
        if (frame)
            frame->ShowMainWin(kWindowId, FALSE);
        return FALSE;
    }
    try {
        m_pState = pState;
        CReference* ref = pState->GetReference();
        if (!ref) {
            delete pState;
            m_pState = nullptr;
            return FALSE;
        }
        if (static_cast<int>(wParam) == kMediaReplaceInPlace) {
            // A clone, because ReplacePicture deletes the reference it gets while the state keeps
            // its own.
            if (!ReplacePicture(ref->Clone())) {
                delete pState;
                m_pState = nullptr;
                AfxThrowUserException();
            }
            pState->SetText(m_pDoc->GetTitle());
            // If the message cannot be posted, nobody else will free the state.
            if (!top || !top->PostMessage(WM_OV_PUSH_STATE, 0, reinterpret_cast<LPARAM>(pState)))
                delete pState;
            m_pState = nullptr;
            return TRUE;
        }
        const DWORD type = ref->GetMediaType();
        // The profile settings are tested before the old item is touched, so a refused request
        // leaves that item on view and playing.
        if ((IsMovieType(type) || type == OV_MEDIA_SIMULATION || type == OV_MEDIA_FURTHER) &&
            ProfileIsYes("DVA")) {
            OVMessageBox("Videos have been disabled.", nullptr, MB_OK);
            delete pState;
            m_pState = nullptr;
            AfxThrowUserException();
        }
        if ((type == OV_MEDIA_SOUND || type == OV_MEDIA_PICTURE_SOUND) && ProfileIsYes("DSC")) {
            OVMessageBox("Sounds have been disabled.", nullptr, MB_OK);
            delete pState;
            m_pState = nullptr;
            AfxThrowUserException();
        }
        CWaitCursor wait;
        // ShowMediaItem deletes the reference it is given, and ref is still needed below for the
        // comparison.
        CReference* request = ref->Clone();
        // Through the frame, which brings the item's disc first.
        const LRESULT shown = top ? top->SendMessage(WM_OV_OPEN_REFERENCE, kWindowId,
                                                     reinterpret_cast<LPARAM>(request))
                                  : OnOpenReference(kWindowId, reinterpret_cast<LPARAM>(request));
        if (!shown) {
            delete pState;
            m_pState = nullptr;
            AfxThrowUserException();
        }
        // The record opened can have another number than the one asked for. The state then takes
        // the record's own reference, so going back in the history opens what was really shown.
        if (m_pDoc && m_pDoc->GetReference() && m_pDoc->GetReference()->GetRin() != ref->GetRin())
            pState->SetReference(m_pDoc->GetReference());
        if (m_pDoc)
            pState->SetText(m_pDoc->GetTitle());
        // The keep flag holds for one opening: it saves the current media list from being replaced
        // and is then cleared, so a later return from the history can bring the state's own list.
        if (!pState->GetKeepList())
            TakeMediaList(pState->GetMediaList());
        pState->SetKeepList(FALSE);
        m_pState = nullptr;
        const WPARAM how = wParam == kMediaFromHistory ? kMediaFromHistory : 0;
        // The frame's history owns the state from here.
        if (top)
            top->SendMessage(WM_OV_PUSH_STATE, how, reinterpret_cast<LPARAM>(pState));
        else
            delete pState;
        if (frame)
            frame->ShowMainWin(kWindowId, FALSE);
        // Playback waits until the state has been pushed and the window brought up; had the window
        // been hidden in between, StopMedia would have cancelled a prepared movie.
        PlayPending();
        return TRUE;
    } catch (CException* e) {
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        e->Delete();
        return FALSE;
    }
}

void CMediaResourceMainWin::ShowHome() {
    ShowWindow(SW_SHOWNOACTIVATE);
    // Without the media list there is nothing to browse: the welcome text says what is here.
    ShowMediaItem(nullptr);
    // The null item above has cleared the media, the title and the panes; this flag makes OnPaint
    // draw the text until an item opens or the window is hidden.
    m_bWelcome = TRUE;
    m_bCanPrint = FALSE;
    ShowListHome(1);
    Invalidate(TRUE);
}

LRESULT CMediaResourceMainWin::OnOpenReference(WPARAM, LPARAM lParam) {
    auto* ref = reinterpret_cast<CReference*>(lParam);
    if (!ref)
        return FALSE;
    return ShowMediaItem(ref);
}

// Clears the item, and leaves a picture window standing only between two sounds. The first sound
// makes the window and raises s_nSoundCount to 1, a second one finds it there and reuses it, and a
// following picture without sound destroys it and brings the count back to 0. The document goes
// last, after the windows that work on it.
void CMediaResourceMainWin::RemoveItemWindow(BOOL bNextIsSound) {
    m_bPaused = FALSE;
    if (m_pItem) {
        if (CWnd* w = m_pItem->GetWnd(); w && w->m_hWnd)
            w->ShowWindow(SW_HIDE);
        m_pItem.reset();
        if (CRollOverButton* b = GetButton(ID_MEDIA_ENLARGE))
            b->ShowWindow(SW_HIDE);
        if (CRollOverButton* b = GetButton(ID_MEDIA_REDUCE))
            b->ShowWindow(SW_HIDE);
        Invalidate(TRUE);
    }
    if (m_pPicture && !(bNextIsSound && s_nSoundCount > 0)) {
        if (m_pPicture->m_hWnd)
            m_pPicture->ShowWindow(SW_HIDE);
        m_pPicture.reset();
        if (s_nSoundCount > 0)
            --s_nSoundCount;
        Invalidate(TRUE);
    }
    // A picture window kept for the next sound forgets the record before it goes.
    if (m_pPicture)
        m_pPicture->ReleaseDocument();
    m_pDoc.reset();
}

// Owns pRef from the first line, whatever the outcome. The old item is cleared before the new
// record is opened, so after a failure the old item is not on view either. A null reference does
// the clearing and then ends in FALSE, which ShowHome relies on.
BOOL CMediaResourceMainWin::ShowMediaItem(CReference* pRef) {
    std::unique_ptr<CReference> ref(pRef);
    std::unique_ptr<CGrfDocument> doc;
    try {
        CWaitCursor wait;
        StopMedia();
        m_strTitle.Empty();
        m_nTitleSize = 0;
        m_bItemShown = FALSE;
        if (CRollOverButton* b = GetButton(ID_MEDIA_GOTO_ARTICLE))
            b->EnableWindow(FALSE);
        RemoveItemWindow(ref && IsSoundRin(ref->GetRin()));
        ForgetItemPanes();
        m_pGroup.reset();
        m_pOverlays.reset();
        m_bHasOverlays = FALSE;
        if (!ref)
            AfxThrowUserException();
        doc = std::make_unique<CGrfDocument>();
        if (!doc->Open(ref.get(), FALSE))
            AfxThrowUserException();
        const DWORD type = ref->GetMediaType();
        const long rin = doc->GetRin();
        const bool sound = IsSoundRin(rin);
        bool newPicture = false;
        if (type == OV_MEDIA_SIMULATION || type == OV_MEDIA_BUBBLE) {
            // Made far outside the window and placed later by LayOut, which asks the item for its
            // size.
            m_pItem.reset(
                m_pMaker ? m_pMaker->MakeItemWindow(type, *doc, this, CRect(-10000, -10000, 0, 0))
                         : nullptr);
            if (!m_pItem) {
                // With a maker present the maker has already explained the refusal, so this
                // message is for the case without one.
                if (!m_pMaker)
                    OVMessageBox(type == OV_MEDIA_SIMULATION
                                     ? "This simulation cannot be shown in this edition."
                                     : "This bubble view cannot be shown in this edition.",
                                 nullptr, MB_OK | MB_ICONEXCLAMATION);
                AfxThrowUserException();
            }
        } else if (!IsMovieType(type)) {
            if (sound) {
                std::string folder;
                if (!OVLocateDataFile(folder, 6, 1, TRUE))
                    AfxThrowUserException();
                m_strSoundPath = CString(folder.c_str()) + CGrfDocument::SoundFileName(rin);
            }
            if (!sound) {
                s_bSoundWaiting = FALSE;
                s_nSoundCount = 0;
            }
            if (!m_pPicture) {
                // Held in a local until Create succeeds, so m_pPicture is not left with a window
                // that failed.
                auto picture =
                    std::make_unique<CGrfPictureWin>(PALETTERGB(240, 232, 227), kFrameColour);
                if (!picture->Create(this, m_available, doc.get(), FALSE, FALSE))
                    AfxThrowUserException();
                m_pPicture = std::move(picture);
                newPicture = true;
                if (sound)
                    ++s_nSoundCount;
            }
            if (sound) {
                m_pPicture->SetDocument(doc.get(), TRUE);
                if (s_bSoundWaiting)
                    m_pPicture->ValidateRect(nullptr);
                s_bSoundWaiting = TRUE;
            }
        }
        // Moving the pointer leaves the document at the same address, so what the item or picture
        // window was given above stays valid. From here the layout and the panes can use m_pDoc.
        m_pDoc = std::move(doc);
        m_bItemShown = TRUE;
        m_bWelcome = FALSE;
        s_bShownInRun = TRUE;
        UpdateToolkit();
        if (CRollOverButton* b = GetButton(ID_MEDIA_GOTO_ARTICLE))
            b->EnableWindow(!CRin(rin).IsOnline());
        m_pGroup.reset(m_pDoc->GetGroupReferences());
        m_pOverlays.reset(m_pDoc->GetOverlayReferences());
        m_bHasOverlays = m_pOverlays != nullptr;
        m_strTitle = m_pDoc->GetTitle();
        UpdatePalette();
        Relayout();
        ShowItemPanes(rin);
        SetNoteTopic();
        if (IsWindowVisible()) {
            if (m_pPicture && (newPicture || !m_pPicture->IsWindowVisible())) {
                RealizePalette(nullptr, FALSE, FALSE);
                // At the bottom of the child order the picture cannot cover a button or pane that
                // overlaps it.
                m_pPicture->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0,
                                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
                m_pPicture->ShowWindow(SW_SHOW);
            } else if (m_pItem && m_pItem->GetWnd()) {
                m_pItem->GetWnd()->ShowWindow(SW_SHOW);
            }
        } else if (m_pPicture) {
            m_pPicture->ShowWindow(SW_SHOW);
        }
        // Movies get their window last, when Relayout has worked out m_available for MovieRect. If
        // it cannot be made, MakeMovie tells the reader and the item still counts as shown.
        if (IsMovieType(m_pDoc->GetMediaType()))
            MakeMovie(m_nClass != 0);
        Invalidate(TRUE);
        UpdateWindow();
        return TRUE;
    } catch (CException* e) {
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        e->Delete();
        m_bItemShown = FALSE;
        // doc is declared outside the try, so the record is still alive here; the picture forgets
        // it before it is destroyed at the return.
        if (m_pPicture && !m_pDoc)
            m_pPicture->ReleaseDocument();
        m_bNoteExists = FALSE;
        Invalidate(TRUE);
        return FALSE;
    }
}

// Swaps the record under the existing picture window and owns pRef. The old document is gone
// before the new one is opened, so after FALSE there is no document.
BOOL CMediaResourceMainWin::ReplacePicture(CReference* pRef) {
    std::unique_ptr<CReference> ref(pRef);
    if (m_pPicture)
        m_pPicture->ReleaseDocument();
    m_pDoc.reset();
    auto doc = std::make_unique<CGrfDocument>();
    if (!doc->Open(ref.get(), FALSE) || !m_pPicture)
        return FALSE;
    m_pDoc = std::move(doc);
    m_pPicture->SetDocument(m_pDoc.get(), TRUE);
    m_strTitle = m_pDoc->GetTitle();
    m_nTitleSize = 0;
    Relayout();
    RefreshNoteMarker();
    RefreshCaption();
    m_pPicture->Invalidate(FALSE);
    m_pPicture->ShowWindow(SW_SHOW);
    return TRUE;
}

// Works on the group that ShowMediaItem read and does not replace it, so the same indexes stay
// good for further calls. An index outside the list or a missing picture window changes nothing.
BOOL CMediaResourceMainWin::ShowGroupPicture(int nIndex) {
    if (!m_pGroup || nIndex < 0 || nIndex >= m_pGroup->GetCount() || !m_pPicture)
        return FALSE;
    std::unique_ptr<CReference> ref(m_pGroup->GetAt(nIndex)->Clone());
    CWaitCursor wait;
    m_pPicture->ReleaseDocument();
    m_pDoc.reset();
    auto doc = std::make_unique<CGrfDocument>();
    if (!doc->Open(ref.get(), FALSE))
        return FALSE;
    m_pDoc = std::move(doc);
    try {
        m_pPicture->SetDocument(m_pDoc.get(), FALSE);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    m_strTitle = m_pDoc->GetTitle();
    m_nTitleSize = 0;
    UpdatePalette();
    Relayout();
    SetNoteTopic();
    RefreshCaption();
    m_pPicture->ShowWindow(SW_SHOW);
    return TRUE;
}

// A large movie asks for 512 by 384, a small one for 256 by 192. Each side is cut on its own: with
// 480 by 300 available the large one becomes 480 by 300. A side without a positive room is not
// cut.
CRect CMediaResourceMainWin::MovieRect(BOOL bLarge) const {
    const MediaLayout& l = MediaLayout::For(m_nClass);
    const int top0 = l.MediaTop();
    CRect r = bLarge ? CRect(l.movieLeft, top0, l.movieLeft + 512, top0 + 384)
                     : CRect(l.movieLeft, top0, l.movieLeft + 256, top0 + 192);
    // Cut to the room, the movie is scaled to fit with its bar whole.
    if (m_available.cx > 0 && r.Width() > m_available.cx)
        r.right = r.left + m_available.cx;
    if (m_available.cy > 0 && r.Height() > m_available.cy)
        r.bottom = r.top + m_available.cy;
    return r;
}

BOOL CMediaResourceMainWin::MakeMovie(BOOL bLarge) {
    m_pItem.reset(m_pMaker && m_pDoc ? m_pMaker->MakeItemWindow(m_pDoc->GetMediaType(), *m_pDoc,
                                                                this, MovieRect(bLarge))
                                     : nullptr);
    if (!m_pItem) {
        for (UINT id : {ID_MEDIA_ENLARGE, ID_MEDIA_REDUCE})
            if (CRollOverButton* b = GetButton(id))
                b->ShowWindow(SW_HIDE);
        OVMessageBox(kQuicktimeMovieError, "OV2001 - Quicktime Error", MB_OK);
        return FALSE;
    }
    m_bMovieLarge = bLarge;
    if (CRollOverButton* b = GetButton(ID_MEDIA_GOTO_ARTICLE))
        b->EnableWindow(TRUE);
    LoadMoviePalette();
    Relayout();
    CWnd* w = m_pItem->GetWnd();
    w->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    w->ShowWindow(SW_SHOW);
    w->Invalidate(FALSE);
    ShowMovieSizeButton();
    // Marks the movie as prepared; PlayPending does the starting, and StopMedia withdraws the
    // mark.
    m_bReadyToPlay = TRUE;
    return TRUE;
}

void CMediaResourceMainWin::ShowMovieSizeButton() {
    if (m_nClass == 0)
        return;
    CRollOverButton* enlarge = GetButton(ID_MEDIA_ENLARGE);
    CRollOverButton* reduce = GetButton(ID_MEDIA_REDUCE);
    if (enlarge)
        enlarge->ShowWindow(m_bMovieLarge ? SW_HIDE : SW_SHOWNA);
    if (reduce)
        reduce->ShowWindow(m_bMovieLarge ? SW_SHOWNA : SW_HIDE);
}

void CMediaResourceMainWin::LoadMoviePalette() {
    // An item that offers its own palette is served by UpdatePalette; the file is the way for the
    // others.
    if (!m_pItem || m_pItem->GetPalette())
        return;
    const CString file = m_pItem->GetPaletteFile();
    if (file.IsEmpty())
        return;
    LoadPalette(nullptr, nullptr, file, FALSE);
    RealizePalette(nullptr, FALSE, FALSE);
}

void CMediaResourceMainWin::OnEnlarge() {
    ResizeMovie(TRUE);
}

void CMediaResourceMainWin::OnReduce() {
    ResizeMovie(FALSE);
}

void CMediaResourceMainWin::ResizeMovie(BOOL bLarge) {
    if (!m_pItem || !m_pDoc || !IsMovieType(m_pDoc->GetMediaType()) || m_nClass == 0)
        return;
    StopMedia();
    // The movie window is not stretched: the item is dropped and MakeMovie builds a new one at the
    // other size.
    m_pItem.reset();
    Invalidate(TRUE);
    // The button pressed goes; the other one shows checked.
    if (MakeMovie(bLarge))
        if (CRollOverButton* b = GetButton(bLarge ? ID_MEDIA_REDUCE : ID_MEDIA_ENLARGE))
            b->SetCheck(TRUE);
}

void CMediaResourceMainWin::Relayout() {
    const CSize size = m_lastSize;
    if (size.cx < 0 || size.cy < 0)
        return;
    // A value that no real size can equal makes LayOut do the full pass. The guard above leaves
    // out a window that has had no size yet.
    m_lastSize = CSize(-2, -2);
    LayOut(size.cx, size.cy);
}

void CMediaResourceMainWin::UpdatePalette() {
    // CreatePalette hands over a new palette, so it is deleted here after loading. With an item
    // window present the picture's palette is not loaded.
    CPalette* source = m_pPicture ? m_pPicture->CreatePalette() : nullptr;
    if (source) {
        if (!m_pItem)
            LoadPalette(source, nullptr, CString(), FALSE);
        delete source;
    } else if (m_pItem) {
        if (CPalette* item = m_pItem->GetPalette())
            LoadPalette(item, nullptr, CString(), FALSE);
    }
}

void CMediaResourceMainWin::UpdateToolkit() {
    m_bCanPrint = m_pDoc && m_pDoc->CanPrint() && !ProfileIsYes("DGP");
}

BOOL CMediaResourceMainWin::OnQueryNewPalette() {
    // For a movie the palette file is loaded again and the base class is not asked.
    if (!m_pItem || !m_pDoc || !IsMovieType(m_pDoc->GetMediaType()))
        return CPaletteMainWin::OnQueryNewPalette();
    LoadMoviePalette();
    return TRUE;
}

void CMediaResourceMainWin::OnPaletteChanged(CWnd* pFocusWnd) {
    CPaletteMainWin::OnPaletteChanged(pFocusWnd);
}

// Answers with the disc in the low word and a kind number in the high word: a video on disc 2
// gives 0x00030002. The reference passed in comes first, then the item on view; with neither the
// answer is 1 and 1. The kind for sounds, 6, is the number ShowMediaItem gives to
// OVLocateDataFile.
LRESULT CMediaResourceMainWin::OnWhichDisc(WPARAM, LPARAM lParam) {
    int disc = 1;
    DWORD type = 0;
    if (auto* ref = reinterpret_cast<CReference*>(lParam)) {
        disc = ref->GetDiscNumber();
        type = ref->GetMediaType();
    } else if (m_pDoc) {
        disc = m_pDoc->GetDiscNumber();
        type = m_pDoc->GetMediaType();
    } else {
        return MAKELONG(1, 1);
    }
    int kind = 0;
    switch (type) {
    case OV_MEDIA_ARTICLE:
    case OV_MEDIA_PICTURE:
    case OV_MEDIA_MAP:
    case OV_MEDIA_TABLE:
        kind = 11;
        break;
    case OV_MEDIA_ANIMATION:
        kind = 4;
        break;
    case OV_MEDIA_VIDEO:
    case OV_MEDIA_VR:
        kind = 3;
        break;
    case OV_MEDIA_SOUND:
    case OV_MEDIA_PICTURE_SOUND:
        kind = 6;
        break;
    case OV_MEDIA_SIMULATION:
        kind = 10;
        break;
    case OV_MEDIA_BUBBLE:
        kind = 5;
        break;
    case OV_MEDIA_FURTHER:
    case OV_MEDIA_MINI_ARTICLE:
    case OV_MEDIA_POPUP:
        kind = 15;
        break;
    default:
        // A type not listed throws, so a new media type needs a case here.
        AfxThrowNotSupportedException();
    }
    return MAKELONG(disc, kind);
}

LRESULT CMediaResourceMainWin::OnDiscChange(WPARAM wParam, LPARAM lParam) {
    if (!m_pDoc)
        return 0;
    // The item's own disc with a nonzero lParam means that it is back; any other combination stops
    // playback and pauses the item. m_bPaused keeps a second such message from closing the item
    // again.
    if (m_pDoc->GetDiscNumber() == static_cast<int>(wParam) && lParam) {
        // Its disc is back: what let go of its file opens it again.
        if (m_bPaused && m_pItem) {
            m_pItem->ReopenFromDisc();
            Relayout();
            if (CWnd* w = m_pItem->GetWnd(); w && w->m_hWnd)
                w->Invalidate(FALSE);
        }
        m_bPaused = FALSE;
        return 0;
    }
    StopMedia();
    if (m_pItem && !m_bPaused)
        m_pItem->CloseForDisc();
    m_bPaused = TRUE;
    return 0;
}

// TRUE means that an item window was stopped; pictures and sounds give FALSE. Clearing
// m_bReadyToPlay keeps PlayPending from starting a movie that was stopped before it began.
BOOL CMediaResourceMainWin::StopMedia() {
    if (m_pPicture)
        m_pPicture->StopSound();
    if (m_pItem) {
        m_pItem->Stop();
        m_bReadyToPlay = FALSE;
        return TRUE;
    }
    EndSound();
    return FALSE;
}

LRESULT CMediaResourceMainWin::OnStopMessage(WPARAM, LPARAM) {
    return StopMedia();
}

LRESULT CMediaResourceMainWin::OnRemoveMovie(WPARAM, LPARAM) {
    if (!m_pItem || !IsMovieType(m_pDoc ? m_pDoc->GetMediaType() : 0))
        return FALSE;
    // Only the window goes; the document, title and caption stay.
    m_pItem.reset();
    for (UINT id : {ID_MEDIA_ENLARGE, ID_MEDIA_REDUCE})
        if (CRollOverButton* b = GetButton(id))
            b->ShowWindow(SW_HIDE);
    Invalidate(TRUE);
    return TRUE;
}

LRESULT CMediaResourceMainWin::OnOptionsChanged(WPARAM, LPARAM) {
    UpdateToolkit();
    return 0;
}

LRESULT CMediaResourceMainWin::OnAnswerZero(WPARAM, LPARAM) {
    return 0;
}

void CMediaResourceMainWin::PlayPending() {
    // A waiting sound comes first. Its flag is cleared before ToggleSound, so one that fails is
    // not tried again on the next call.
    if (!s_bSoundWaiting) {
        if (m_bReadyToPlay && m_pItem) {
            m_pItem->Play();
            m_bReadyToPlay = FALSE;
        }
        return;
    }
    s_bSoundWaiting = FALSE;
    try {
        ToggleSound();
    } catch (CException* e) {
        e->Delete();
    }
}

void CMediaResourceMainWin::ToggleSound() {
    // A call while a sound window exists ends that sound and starts nothing.
    if (m_pSound) {
        EndSound();
        return;
    }
    IFeatureApp* app = OVGetFeatureApp();
    m_pSound.reset(app ? app->MakeAudioWindow() : nullptr);
    if (!m_pSound || !m_pSound->Create(this)) {
        m_pSound.reset();
        OVMessageBox(kQuicktimeAudioError, "OV99 - Quicktime Error", MB_OK);
        return;
    }
    // Set at once, since OnSetCursor is not asked until the mouse moves.
    if (HCURSOR cursor = SoundCursor())
        ::SetCursor(cursor);
    // Play answers 0 on success; the flag then gives OnSetCursor the sound cursor until EndSound.
    m_bSoundPlaying = m_pSound->Play(m_strSoundPath) == 0;
}

void CMediaResourceMainWin::EndSound() {
    // This may run with no sound and from the destructor, hence the test of m_hWnd.
    if (m_hWnd && CWnd::GetCapture() == this)
        ReleaseCapture();
    m_bSoundPlaying = FALSE;
    m_pSound.reset();
}

LRESULT CMediaResourceMainWin::OnMciNotify(WPARAM wParam, LPARAM) {
    // Other notices, such as aborted or superseded, leave the sound window in place.
    if (wParam == MCI_NOTIFY_SUCCESSFUL || wParam == MCI_NOTIFY_FAILURE)
        EndSound();
    return 0;
}

void CMediaResourceMainWin::OnGotoArticle() {
    if (!m_pDoc)
        return;
    // The reference belongs to this method until PostMessage accepts it; only then is it released
    // to the receiver. If the article folder is not found, it is deleted here and nothing opens.
    std::unique_ptr<CReference> ref(m_pDoc->CreateReference());
    if (CRollOverButton* b = GetButton(ID_MEDIA_GOTO_ARTICLE))
        b->SetCheck(TRUE);
    std::string folder;
    CWnd* top = GetTopLevelParent();
    if (ref && top && OVLocateDataFile(folder, 11, 1, TRUE))
        if (top->PostMessage(WM_OV_OPEN_REFERENCE, idArticleWin,
                             reinterpret_cast<LPARAM>(ref.get())))
            ref.release();
}

void CMediaResourceMainWin::Print() {
    if (m_pPicture)
        m_pPicture->Print();
    else
        OVMessageBox("Print Button Pressed", nullptr, MB_OK);
}

void CMediaResourceMainWin::Copy() {
    // A visible caption pane with text to copy wins over the picture. OnUpdateCopy repeats the
    // same two conditions, so a change here belongs there too.
    if (m_pCaption && m_pCaption->IsWindowVisible() && m_pCaption->HasCopyText()) {
        m_pCaption->CopyCaption();
        return;
    }
    if (m_pDoc && m_pDoc->CanCopy() && m_pPicture)
        m_pPicture->CopyToClipboard();
}

void CMediaResourceMainWin::OnUpdateCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable((m_pCaption && m_pCaption->IsWindowVisible() && m_pCaption->HasCopyText()) ||
                   (m_pDoc && m_pDoc->CanCopy() && m_pPicture));
}

void CMediaResourceMainWin::OnActivateMainWin(BOOL bActivate) {
    if (!bActivate) {
        // Playback stops before the item is hidden and suspended. The way back runs in the
        // opposite order, resuming the item before its window is shown.
        StopMedia();
        if (m_pItem && m_pItem->GetWnd() && m_pItem->GetWnd()->m_hWnd)
            m_pItem->GetWnd()->ShowWindow(SW_HIDE);
        if (m_pItem)
            m_pItem->Suspend();
        EndSound();
        return;
    }
    RefreshNoteMarker();
    CString folder;
    // If the item's folder cannot be found, the item is neither resumed nor shown.
    if (m_pDoc && m_pDoc->GetMediaFolder(&folder, TRUE)) {
        if (m_pPicture && m_pPicture->m_hWnd)
            m_pPicture->ShowWindow(SW_SHOW);
        if (m_pItem)
            m_pItem->Resume();
        if (m_pItem && m_pItem->GetWnd() && m_pItem->GetWnd()->m_hWnd)
            m_pItem->GetWnd()->ShowWindow(SW_SHOW);
    }
}
