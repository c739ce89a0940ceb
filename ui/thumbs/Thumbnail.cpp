/*
 * Presses and releases are posted to the parent, each with its own clone of the reference, while
 * the status text goes to the main window. Hover is tracked by the shared s_pHover: a mouse move
 * claims it and starts a timer, and the timer polls the cursor position to find out when the
 * pointer has left. The release time and flag are shared as well, so the pause after a release
 * holds across all thumbnails.
 */
#include "ui/thumbs/Thumbnail.h"
#include "core/mainwin/Messages.h"

#include "core/data/Reference.h"
#include "platform/kernel/clock.h"

IMPLEMENT_DYNAMIC(CThumbnail, COVScrollWnd)

BEGIN_MESSAGE_MAP(CThumbnail, COVScrollWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

CString CThumbnail::s_strClassName;
CThumbnail* CThumbnail::s_pHover = nullptr;
DWORD CThumbnail::s_dwReleased = 0;
BOOL CThumbnail::s_bReleased = FALSE;

CThumbnail::CThumbnail() {
    if (s_strClassName.IsEmpty())
        s_strClassName =
            AfxRegisterWndClass(CS_BYTEALIGNCLIENT | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
}

CThumbnail::~CThumbnail() {
    // The static must not outlive the object it points to.
    if (s_pHover == this)
        s_pHover = nullptr;
    delete m_pReference;
}

BOOL CThumbnail::Create(CWnd* pParent, const RECT& rect) {
    // Registering again gives the same name and keeps the class in force.
    s_strClassName =
        AfxRegisterWndClass(CS_BYTEALIGNCLIENT | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
    return CreateEx(0, s_strClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, pParent,
                    0);
}

BOOL CThumbnail::Create(CWnd* pParent, POINT pt) {
    // Goes through the virtual rectangle overload, so a class that overrides that one affects this
    // one too. A point of (20, 20) gives the rectangle (20, 20, 160, 125).
    return Create(pParent, CRect(pt, CSize(140, 105)));
}

void CThumbnail::MoveTo(RECT rect) {
    MoveWindow(&rect, TRUE);
}

CReference* CThumbnail::GetReferenceCopy() const {
    return m_pReference ? m_pReference->Clone() : nullptr;
}

void CThumbnail::PostCopy(UINT message) {
    CWnd* parent = GetParent();
    if (!m_pReference || !parent)
        return;
    CReference* copy = m_pReference->Clone();
    // The receiver owns the copy; one that cannot be posted is not lost.
    if (!parent->PostMessage(message, 0, reinterpret_cast<LPARAM>(copy)))
        delete copy;
}

void CThumbnail::OnLButtonDown(UINT, CPoint) {
    // A second press right after a release would open the item twice; it is
    // let go by, without holding up the rest of the program meanwhile.
    if (s_bReleased && ::GetTickCount() - s_dwReleased < kPressPause)
        return;
    // Marks the press as accepted, so its release will be posted. A press let go by leaves the
    // flag set, which drops its release too and keeps the pause counting from the last accepted
    // release.
    s_bReleased = FALSE;
    PostCopy(WM_OV_THUMB_PRESSED);
}

void CThumbnail::OnLButtonUp(UINT, CPoint) {
    if (s_bReleased)
        return; // the release of a press let go by
    PostCopy(WM_OV_THUMB_RELEASED);
    // The unsigned difference taken in OnLButtonDown stays right when the tick count wraps. After
    // a release at tick 5000, a press at 5999 is dropped and one at 6000 counts.
    s_dwReleased = ::GetTickCount();
    s_bReleased = TRUE;
}

void CThumbnail::OnMouseMove(UINT, CPoint) {
    // Further moves over the same thumbnail post nothing.
    if (s_pHover == this)
        return;
    s_pHover = this;
    // A timer may still be running if the pointer went to another thumbnail and came back before
    // the next tick.
    if (!m_nHoverTimer)
        m_nHoverTimer = SetTimer(kHoverTimer, kHoverPeriod, nullptr);
    if (CWnd* main = AfxGetMainWnd()) {
        auto* text = new CString(m_strStatusText);
        if (!main->PostMessage(WM_OV_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text)))
            delete text;
    }
}

void CThumbnail::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != m_nHoverTimer || !m_nHoverTimer)
        return;
    // Another thumbnail has taken the hover and posted its own text, so this one stops its timer
    // without emptying the status line.
    if (s_pHover != this) {
        KillTimer(m_nHoverTimer);
        m_nHoverTimer = 0;
        return;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    if (::WindowFromPoint(pt) == m_hWnd)
        return;
    s_pHover = nullptr;
    KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_OV_STATUS_TEXT, 0, 0);
}

BOOL CThumbnail::OnSetCursor(CWnd*, UINT, UINT) {
    const UINT id = m_pReference && !m_pReference->IsAvailable() ? kCursorFetch : kCursorHand;
    HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    // Until the program has these pictures, the arrow.
    ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the cursor handling, so no default cursor replaces this one.
    return TRUE;
}

void CThumbnail::OnDestroy() {
    // Without this the status line would keep the text of a window that is gone, since the timer
    // that would empty it dies here too.
    if (s_pHover == this) {
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_OV_STATUS_TEXT, 0, 0);
        s_pHover = nullptr;
    }
    if (m_nHoverTimer) {
        KillTimer(m_nHoverTimer);
        m_nHoverTimer = 0;
    }
    COVScrollWnd::OnDestroy();
}
