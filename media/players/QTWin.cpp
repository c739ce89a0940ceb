/*
 * Plays movies, scenes and sounds through the movie toolbox, each in a window of its own.
 * InitializeQuickTime must succeed first, since the Create methods refuse to work without it.
 * OpenMovie builds the movie and its controller, and WindowProc then feeds window messages to the
 * controller and watches whether it plays. Changes of the play state are posted to the main
 * window; CQTAudioWin also tells its parent when a sound ends.
 */
#include "media/players/QTWin.h"

#include "core/mainwin/Messages.h"
#include "platform/mm/mci_notify.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Above 0 while the toolbox is running; shared by all movie and sound windows.
int CQTWin::s_nState = 0;

namespace {

// The movie toolbox names files by counted strings, so 255 characters at most.
constexpr int kMaxMoviePath = 255;

} // namespace

// Returns 0 when this call started the toolbox and 1 otherwise, which includes the case that it
// was running already.
short InitializeQuickTime() {
    if (CQTWin::s_nState > 0)
        return 1;
    if (StartMovieClient(0) != noErr)
        return 1;
    if (EnterMovies() != noErr) {
        // The client was started just before, so it is ended again when the second step fails.
        EndMovieClient();
        return 1;
    }
    CQTWin::s_nState = 2;
    return 0;
}

void TerminateQuickTime() {
    // Does nothing when the toolbox is not running, so a second call is harmless. Play and Stop
    // turn into no-ops once the state is 0.
    if (CQTWin::s_nState > 0) {
        CQTWin::s_nState = 0;
        ExitMovies();
        EndMovieClient();
    }
}

IMPLEMENT_DYNAMIC(CQTWin, CWnd)

BEGIN_MESSAGE_MAP(CQTWin, CWnd)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CQTWin::CQTWin() = default;

CQTWin::~CQTWin() {
    delete m_pAux;
    // Done here because the CWnd destructor could no longer reach this class's DestroyWindow,
    // which disposes of the movie.
    if (m_hWnd)
        CQTWin::DestroyWindow();
}

BOOL CQTWin::Create(CWnd* pParent, const RECT& rect, DWORD dwStyle, LPCTSTR pszFile, BOOL bQTVR) {
    // Set before the movie is opened, as OpenMovie chooses the palette flag by it.
    m_bQTVR = bQTVR;
    if (s_nState <= 0)
        return FALSE;
    if (!CWnd::Create(nullptr, "QT", dwStyle, rect, pParent, 0))
        return FALSE;
    // Ties the window to the toolbox first: OpenMovie asks for this window's port.
    AttachMovieWindow(m_hWnd, 0, 0);
    if (!OpenMovie(pszFile, &rect)) {
        ShowWindow(SW_HIDE);
        UpdateWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CQTWin::OpenMovie(LPCTSTR pszFile, const RECT* pRect) {
    // Kept even if opening fails, since ReopenMovie takes the path from here.
    m_strPath = pszFile ? pszFile : "";
    // A longer path would name another file once cut; it is refused.
    const int len = m_strPath.GetLength();
    if (len == 0 || len > kMaxMoviePath)
        return FALSE;
    std::vector<unsigned char> counted(static_cast<size_t>(len) + 1);
    // The length goes into one byte in front of the text: 255 still fits, 256 would turn into 0.
    counted[0] = static_cast<unsigned char>(len);
    std::memcpy(counted.data() + 1, static_cast<LPCTSTR>(m_strPath), static_cast<size_t>(len));
    MovieFileRef file;
    if (PathToMovieFileRef(counted.data(), 0, 0, &file) != noErr)
        return FALSE;
    if (MoviePort port = GetWindowMoviePort(m_hWnd))
        SetCurrentMoviePort(port, 0);
    if (OpenMovieFileToRead(&file, &m_nRefNum, 1) != noErr)
        return FALSE;
    Movie movie = nullptr;
    const OSErr made = NewMovieFromFile(&movie, m_nRefNum, nullptr, nullptr, 0, nullptr);
    // Closed whether or not the movie was made, so the file reference is not left open on failure.
    const OSErr closed = CloseMovieFileRef(m_nRefNum);
    if (made != noErr || !movie || closed != noErr) {
        DisposeMovie(movie);
        return FALSE;
    }
    ReadMovieBox(movie, &m_box);
    if (GetMoviesError() != noErr) {
        DisposeMovie(movie);
        return FALSE;
    }
    // A movie opened again replaces the one before.
    if (m_mc) {
        // Up to here a failure leaves the earlier movie in place. The controller goes before the
        // movie it refers to, the same order as in the other places that dispose of them.
        DisposeMovieController(m_mc);
        m_mc = nullptr;
    }
    if (m_movie)
        DisposeMovie(m_movie);
    m_movie = movie;
    // The frame starts at (0, 0): a rectangle from (10, 20) to (330, 260) gives 320 by 240, and
    // the movie is scaled into it. Without a rectangle the movie's own size is used.
    MovieRect r{};
    if (pRect) {
        r.right = static_cast<short>(pRect->right - pRect->left);
        r.bottom = static_cast<short>(pRect->bottom - pRect->top);
    } else {
        r.right = static_cast<short>(m_box.right - m_box.left);
        r.bottom = static_cast<short>(m_box.bottom - m_box.top);
    }
    m_mc = NewMovieController(m_movie, &r, mcTopLeftMovie | mcScaleMovieToFit);
    if (!m_mc)
        return FALSE;
    // The null argument is a play rate of 0, so the movie stands still until Play is called.
    MCDoAction(m_mc, mcActionPlay, nullptr);
    // The number of the file: VD004567.mov gives 4567.
    const CString tail = len > 10 ? m_strPath.Right(10) : m_strPath;
    const int n = std::atoi(tail);
    // Scenes numbered 61 to 64 may use the window's palette like ordinary movies; other scenes may
    // not.
    const BOOL vrOutside = m_bQTVR && (n < 61 || n > 64);
    if (!m_bNoWindowPalette && !vrOutside && m_bPaletteAllowed) {
        long flags = 0;
        MCDoAction(m_mc, mcActionGetFlags, &flags);
        MCDoAction(m_mc, mcActionSetFlags,
                   reinterpret_cast<void*>(static_cast<intptr_t>(flags + mcFlagsUseWindowPalette)));
    }
    // An empty rectangle leaves the controller without a grow box.
    MovieRect none{};
    MCDoAction(m_mc, mcActionSetGrowBoxBounds, &none);
    // From here m_box holds the controller's bounds, not the movie's own box. The window is sized
    // to them but keeps its position.
    ControllerBounds(m_mc, &m_box);
    CRect wr(m_box.left, m_box.top, m_box.right, m_box.bottom);
    ::AdjustWindowRect(&wr, WS_CHILD | WS_CLIPSIBLINGS, FALSE);
    wr.OffsetRect(-wr.left, -wr.top);
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, wr.Width(), wr.Height(), SWP_NOMOVE | SWP_NOZORDER);
    ActivateMovie(m_movie, TRUE);
    return TRUE;
}

BOOL CQTWin::UsesWindowPalette() const {
    long flags = 0;
    if (!m_mc || MCDoAction(m_mc, mcActionGetFlags, &flags) != noErr)
        return FALSE;
    return (flags & mcFlagsUseWindowPalette) != 0;
}

void CQTWin::Play() {
    if (m_bQTVR || s_nState <= 0 || !m_mc)
        return;
    MCDoAction(m_mc, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(fixed1)));
}

void CQTWin::Stop() {
    if (m_bQTVR || s_nState <= 0 || !m_mc)
        return;
    MCDoAction(m_mc, mcActionPlay, nullptr);
}

// The window and the path remain, so ReopenMovie can bring the movie back, at its own size rather
// than the rectangle given to Create.
void CQTWin::CloseMovie() {
    if (!m_mc)
        return;
    Stop();
    DisposeMovieController(m_mc);
    DisposeMovie(m_movie);
    m_mc = nullptr;
    m_movie = nullptr;
}

void CQTWin::ReopenMovie() {
    if (s_nState > 0)
        OpenMovie(m_strPath, nullptr);
}

BOOL CQTWin::Recreate() {
    if (s_nState <= 0)
        return FALSE;
    if (!CWnd::Create(nullptr, "QT", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, m_rcSaved,
                      m_pSavedParent, 0))
        return FALSE;
    AttachMovieWindow(m_hWnd, 0, 0);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

BOOL CQTWin::DestroyWindow() {
    if (m_mc) {
        DisposeMovieController(m_mc);
        DisposeMovie(m_movie);
        m_mc = nullptr;
        m_movie = nullptr;
    }
    // The port is looked up through the window handle, so it must be detached before the window
    // goes.
    if (m_hWnd)
        DetachMovieWindow(GetWindowMoviePort(m_hWnd));
    return CWnd::DestroyWindow();
}

// TRUE keeps the default handling from restoring the class cursor, so one set during a mouse move,
// such as the hand over a hot spot, stays.
BOOL CQTWin::OnSetCursor(CWnd*, UINT, UINT) {
    return TRUE;
}

void CQTWin::PostPlayState(BOOL bPlaying) {
    CWnd* main = AfxGetMainWnd();
    if (main && main->GetSafeHwnd())
        main->PostMessage(WM_OV_MEDIA_PLAY_STATE, 0, bPlaying ? 1 : 0);
}

LRESULT CQTWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        // Destroyed with its parent rather than by DestroyWindow: the movie
        // and its controller go with the window all the same.
        if (m_mc) {
            DisposeMovieController(m_mc);
            DisposeMovie(m_movie);
            m_mc = nullptr;
            m_movie = nullptr;
        }
        DetachMovieWindow(GetWindowMoviePort(m_hWnd));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    MSG msg{m_hWnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    ::GetCursorPos(&msg.pt);
    MovieEvent event;
    // A message the controller handled still goes to the base class, but the play state is not
    // looked at this time.
    if (m_mc && MessageToMovieEvent(&msg, &event) && ControllerHandleEvent(m_mc, &event))
        return CWnd::WindowProc(message, wParam, lParam);
    long flags = 0;
    // The play state is polled with the messages that come through. The flag limits posting to
    // changes: a movie that plays through fifty messages and ends posts one TRUE and one FALSE.
    if (m_mc && ControllerInfoFlags(m_mc, &flags) == noErr) {
        const BOOL playing = (flags & mcInfoIsPlaying) != 0;
        if (playing && !m_bReportedPlaying) {
            m_bReportedPlaying = TRUE;
            PostPlayState(TRUE);
        } else if (!playing && m_bReportedPlaying) {
            m_bReportedPlaying = FALSE;
            PostPlayState(FALSE);
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CQTAudioWin, CQTWin)

CQTAudioWin::CQTAudioWin() {
    m_bNoWindowPalette = TRUE;
}

CQTAudioWin::~CQTAudioWin() {
    PostPlayState(FALSE);
    // Cleared before the window is destroyed, so that the messages this causes do not make
    // WindowProc call Stop and notify the parent.
    m_bSoundPlaying = FALSE;
    CQTWin::Stop();
    if (m_hWnd)
        CQTWin::DestroyWindow();
}

// An empty, unseen window without a movie; Play opens one for each sound.
BOOL CQTAudioWin::Create(CWnd* pParent) {
    if (s_nState <= 0)
        return FALSE;
    if (!CWnd::Create(nullptr, "QTAudioWin", WS_CHILD, CRect(0, 0, 0, 0), pParent, 1))
        return FALSE;
    AttachMovieWindow(m_hWnd, 0, 0);
    return TRUE;
}

// Returns 0 on success and 1 when the file cannot be opened, the reverse of a BOOL.
int CQTAudioWin::Play(LPCTSTR pszFile) {
    if (!OpenMovie(pszFile, nullptr))
        return 1;
    CQTWin::Play();
    PostPlayState(TRUE);
    m_bSoundPlaying = TRUE;
    return 0;
}

void CQTAudioWin::Stop() {
    CQTWin::Stop();
    PostPlayState(FALSE);
    m_bSoundPlaying = FALSE;
    if (m_hWnd) {
        // The parent gets the same notice for a sound that ended and one that was stopped. It is
        // posted, so the parent handles it after this call has returned.
        if (CWnd* parent = GetParent())
            parent->PostMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
    }
}

LRESULT CQTAudioWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_MCINOTIFY) {
        Stop();
        return 0;
    }
    long flags = 0;
    // A sound that has run out is noticed with the next message to this window. Stop clears the
    // flag, so one ending is handled once.
    if (m_bSoundPlaying && m_mc && ControllerInfoFlags(m_mc, &flags) == noErr &&
        !(flags & mcInfoIsPlaying))
        Stop();
    return CQTWin::WindowProc(message, wParam, lParam);
}
