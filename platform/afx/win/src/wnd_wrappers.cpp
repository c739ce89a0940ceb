// CWnd: the thin wrappers of the window calls, and the default handlers.
#include "platform/afx/win/afx_frame.h"
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/src/afx_internal.h"

#include <cstdio>
#include <cstdlib>

// Wraps the window calls of the Windows API as CWnd methods, supplying m_hWnd so callers work with
// objects instead of handles. Where a call yields another window, FromHandle turns the handle into
// a CWnd pointer, while the search for frames uses FromHandlePermanent because it must test the
// class of an existing object. A few methods add logic of their own: style changes, centering,
// owner lookup, sending to descendants, number parsing and the scroll limit. The message handlers
// at the end form the fallback level: each hands the message being processed to Default() and,
// where it has a result, casts it to the handler's type.
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

// Shared by ModifyStyle and ModifyStyleEx; index picks the style word. FALSE means the bits
// already had the wanted values, so nothing was written or redrawn.
static BOOL Modify(HWND h, int index, DWORD remove, DWORD add, UINT flags) {
    DWORD old = static_cast<DWORD>(::GetWindowLong(h, index));
    // Removal comes before addition, so a bit present in both masks ends up set: old 0x6 with
    // remove 0x2 and add 0x3 gives 0x4, then 0x7.
    DWORD now = (old & ~remove) | add;
    if (old == now)
        return FALSE;
    ::SetWindowLong(h, index, static_cast<LONG>(now));
    // The system caches frame data, so a changed border or caption style shows only after a
    // SetWindowPos with SWP_FRAMECHANGED. Callers ask for that through flags; the fixed flags keep
    // size, place, z-order and activation as they are.
    if (flags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD r, DWORD a, UINT f) {
    return Modify(m_hWnd, GWL_STYLE, r, a, f);
}
BOOL CWnd::ModifyStyleEx(DWORD r, DWORD a, UINT f) {
    return Modify(m_hWnd, GWL_EXSTYLE, r, a, f);
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
// Returns the previous ID, as SetWindowLongPtr hands back the value it replaced.
int CWnd::SetDlgCtrlID(int nID) {
    return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID));
}
// TRUE needs WS_VISIBLE on the window and on its ancestors too, so a shown child of a hidden
// parent reports FALSE.
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
// The result tells the earlier state, not success: nonzero means the window was disabled before
// the call.
BOOL CWnd::EnableWindow(BOOL b) {
    return ::EnableWindow(m_hWnd, b);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
BOOL CWnd::IsChild(const CWnd* p) const {
    return ::IsChild(m_hWnd, AfxHwndOf(p));
}
void CWnd::SetWindowText(LPCSTR s) {
    ::SetWindowText(m_hWnd, s);
}
int CWnd::GetWindowText(LPSTR buf, int n) const {
    return ::GetWindowText(m_hWnd, buf, n);
}
void CWnd::GetWindowText(CString& s) const {
    // The length excludes the terminating null, while the count given to GetWindowText includes
    // it, hence n + 1. For "abc" n is 3 and the count is 4.
    int n = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, s.GetBufferSetLength(n), n + 1);
    s.ReleaseBuffer(n);
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}
// Turning redraw back on does not repaint what changed meanwhile; the caller has to invalidate the
// window afterwards.
void CWnd::SetRedraw(BOOL b) {
    ::SendMessage(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(b), 0);
}

// Returns whether the window was visible before the call, not whether the call worked.
BOOL CWnd::ShowWindow(int n) {
    return ::ShowWindow(m_hWnd, n);
}
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL r) {
    ::MoveWindow(m_hWnd, x, y, w, h, r);
}
void CWnd::MoveWindow(LPCRECT rc, BOOL r) {
    ::MoveWindow(m_hWnd, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, r);
}
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT f) {
    // The pointer may itself carry a handle value. Null, values up to 0xFFFF and negative ones
    // such as HWND_TOPMOST (-1) are passed on unchanged; anything else is taken as a CWnd and its
    // m_hWnd is used, which also covers the address of an object like wndTop.
    HWND a = reinterpret_cast<HWND>(const_cast<CWnd*>(after));
    // The framework's wndTop/wndBottom/... are handle values, not objects.
    if (after && reinterpret_cast<uintptr_t>(after) > 0xFFFF &&
        reinterpret_cast<intptr_t>(after) > 0)
        a = after->m_hWnd;
    return ::SetWindowPos(m_hWnd, a, x, y, cx, cy, f);
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}

// Works in screen coordinates throughout and converts only at the end for a child. The window is
// centered on the alternate owner if given, otherwise on its parent (child) or its owner
// (top-level).
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    RECT me, area;
    ::GetWindowRect(m_hWnd, &me);
    HWND centerOn = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    if (!centerOn) {
        centerOn = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    // A hidden or minimized window has no useful rectangle to center on, so the desktop takes its
    // place.
    if (centerOn && ::IsWindowVisible(centerOn) && !::IsIconic(centerOn))
        ::GetWindowRect(centerOn, &area);
    else
        ::GetWindowRect(::GetDesktopWindow(), &area);
    int w = me.right - me.left, h = me.bottom - me.top;
    // Midpoint of the area minus half the window: an area from 100 to 500 and a width of 200 give
    // 300 - 100 = 200.
    int x = (area.left + area.right) / 2 - w / 2;
    int y = (area.top + area.bottom) / 2 - h / 2;
    RECT screen;
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    // Keep the whole window on the screen.
    if (x + w > screen.right)
        x = screen.right - w;
    // The left and top checks come after the right and bottom ones so that they win for an
    // oversized window: 1000 wide on a screen of 0 to 800 first gives x = -200, then 0, leaving
    // the caption's start reachable.
    if (x < screen.left)
        x = screen.left;
    if (y + h > screen.bottom)
        y = screen.bottom - h;
    if (y < screen.top)
        y = screen.top;
    // The system places a child relative to its parent's client area, so the screen position must
    // be converted before the move.
    if (GetStyle() & WS_CHILD) {
        POINT p{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &p);
        x = p.x;
        y = p.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowRect(LPRECT r) const {
    ::GetWindowRect(m_hWnd, r);
}
void CWnd::GetClientRect(LPRECT r) const {
    ::GetClientRect(m_hWnd, r);
}
void CWnd::ClientToScreen(LPPOINT p) const {
    ::ClientToScreen(m_hWnd, p);
}
// A RECT is laid out as two points, so both corners are mapped in one call; the null target stands
// for the screen. With a count of 2 the system also keeps left and right in order for mirrored
// windows.
void CWnd::ClientToScreen(LPRECT r) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2);
}
void CWnd::ScreenToClient(LPPOINT p) const {
    ::ScreenToClient(m_hWnd, p);
}
void CWnd::ScreenToClient(LPRECT r) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2);
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT n) const {
    ::MapWindowPoints(m_hWnd, AfxHwndOf(to), p, n);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const {
    ::MapWindowPoints(m_hWnd, AfxHwndOf(to), reinterpret_cast<LPPOINT>(r), 2);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* p) const {
    return ::GetWindowPlacement(m_hWnd, p);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* p) {
    return ::SetWindowPlacement(m_hWnd, p);
}
// After a successful call the system owns the region, so the caller must neither use nor delete r.
int CWnd::SetWindowRgn(HRGN r, BOOL b) {
    return ::SetWindowRgn(m_hWnd, r, b);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::SetParent(CWnd* p) {
    return FromHandle(::SetParent(m_hWnd, AfxHwndOf(p)));
}
// The owner stored by SetOwner wins while its window still exists. Otherwise the system's owner is
// used, and failing that the parent, which is what a child window gets.
CWnd* CWnd::GetOwner() const {
    if (m_hWndOwner && ::IsWindow(m_hWndOwner))
        return FromHandle(m_hWndOwner);
    HWND o = ::GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(o ? o : ::GetParent(m_hWnd));
}
void CWnd::SetOwner(CWnd* p) {
    // The framework's owner is the object's: a child keeps its parent (the
    // window manager's owner slot of a child is its parent); a top-level
    // window also takes the owner for its z-order.
    m_hWndOwner = AfxHwndOf(p);
    if (m_hWnd && !(::GetWindowLong(m_hWnd, GWL_STYLE) & WS_CHILD))
        ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_hWndOwner));
}
// GA_ROOT follows parents only, so an owned popup is its own result; GetTopLevelOwner uses
// GA_ROOTOWNER, which follows owners as well.
CWnd* CWnd::GetTopLevelParent() const {
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}
CWnd* CWnd::GetTopLevelOwner() const {
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOTOWNER));
}

// The search starts at the parent, so a frame never finds itself. For an owned popup ::GetParent
// returns the owner, so the walk can go on through owners.
CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        // Windows without a permanent object are passed over, and the climb continues above them.
        CWnd* w = FromHandlePermanent(h);
        if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

// Starts with this window if it is a frame, otherwise with the nearest frame above, then climbs
// until a frame has no parent frame. Null results when there is no frame at all.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* f = IsKindOf(RUNTIME_CLASS(CFrameWnd))
                       ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                       : GetParentFrame();
    while (f && f->GetParentFrame())
        f = f->GetParentFrame();
    return f;
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
// Hands out the bare handle, with no CWnd involved; *ph becomes null if the control does not
// exist.
void CWnd::GetDlgItem(int id, HWND* ph) const {
    *ph = ::GetDlgItem(m_hWnd, id);
}
CWnd* CWnd::GetWindow(UINT n) const {
    return FromHandle(::GetWindow(m_hWnd, n));
}
CWnd* CWnd::GetNextWindow(UINT n) const {
    return FromHandle(::GetWindow(m_hWnd, n));
}
CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}
CWnd* CWnd::GetLastActivePopup() const {
    return FromHandle(::GetLastActivePopup(m_hWnd));
}
// The point is in client coordinates, whereas WindowFromPoint takes screen coordinates. A point
// inside the client area but over no child yields this window itself.
CWnd* CWnd::ChildWindowFromPoint(POINT p) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, p));
}
CWnd* PASCAL CWnd::WindowFromPoint(POINT p) {
    return FromHandle(::WindowFromPoint(p));
}
CWnd* PASCAL CWnd::FindWindow(LPCSTR c, LPCSTR t) {
    return FromHandle(::FindWindow(c, t));
}
CWnd* PASCAL CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

// Returns the window that had the focus before, which may be null, so a caller can restore it
// later.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* PASCAL CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* PASCAL CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* PASCAL CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* PASCAL CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT ms, TIMERPROC fn) {
    return ::SetTimer(m_hWnd, id, ms, fn);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

LRESULT CWnd::SendMessage(UINT m, WPARAM w, LPARAM l) const {
    return ::SendMessage(m_hWnd, m, w, l);
}
BOOL CWnd::PostMessage(UINT m, WPARAM w, LPARAM l) const {
    return ::PostMessage(m_hWnd, m, w, l);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT m, WPARAM w, LPARAM l) const {
    return ::SendMessage(::GetDlgItem(m_hWnd, id), m, w, l);
}

// Walks the children in z-order, and a child gets the message before its own descendants do. With
// onlyPerm, a child lacking a permanent object is skipped, but its descendants are still visited
// when deep is set.
static void SendToDescendants(HWND h, UINT m, WPARAM w, LPARAM l, BOOL deep, BOOL onlyPerm) {
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (onlyPerm) {
            // The object's window procedure is called directly here, while the other branch goes
            // through the system and so also reaches windows that have no object.
            if (CWnd* p = CWnd::FromHandlePermanent(c))
                AfxCallWndProc(p, c, m, w, l);
        } else {
            ::SendMessage(c, m, w, l);
        }
        // The handler may have destroyed the child, so its handle is tested before descending.
        if (deep && ::IsWindow(c))
            SendToDescendants(c, m, w, l, deep, onlyPerm);
    }
}

void CWnd::SendMessageToDescendants(UINT m, WPARAM w, LPARAM l, BOOL deep, BOOL onlyPerm) {
    SendToDescendants(m_hWnd, m, w, l, deep, onlyPerm);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // Without a caption the application name is shown, and "Error" if there is no application
    // object or it has no name.
    if (!caption)
        caption = AfxGetApp() && AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : "Error";
    return ::MessageBox(m_hWnd, text, caption, type);
}

void CWnd::CheckDlgButton(int id, UINT n) {
    ::SendMessage(::GetDlgItem(m_hWnd, id), BM_SETCHECK, n, 0);
}
UINT CWnd::IsDlgButtonChecked(int id) const {
    return static_cast<UINT>(::SendMessage(::GetDlgItem(m_hWnd, id), BM_GETCHECK, 0, 0));
}
// Runs through the IDs from first to last inclusive, so the group needs consecutive IDs. A check
// value outside that range clears the whole group.
void CWnd::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}
int CWnd::GetDlgItemText(int id, LPSTR s, int n) const {
    return ::GetWindowText(::GetDlgItem(m_hWnd, id), s, n);
}
int CWnd::GetDlgItemText(int id, CString& s) const {
    HWND h = ::GetDlgItem(m_hWnd, id);
    int n = ::GetWindowTextLength(h);
    ::GetWindowText(h, s.GetBufferSetLength(n), n + 1);
    s.ReleaseBuffer(n);
    return s.GetLength();
}
void CWnd::SetDlgItemText(int id, LPCSTR s) {
    ::SetWindowText(::GetDlgItem(m_hWnd, id), s);
}

// Accepts one decimal number with spaces around it: " 42 " gives 42, while "12a" and empty text
// fail. Failure returns 0, so only *ok can tell it from a real 0; ok may be null. A signed -5
// comes back as 4294967291 and must be cast to int.
UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL bSigned) const {
    char buf[64];
    ::GetWindowText(::GetDlgItem(m_hWnd, id), buf, sizeof buf);
    char* end = nullptr;
    const char* p = buf;
    while (*p == ' ')
        ++p;
    // Parsing in 64 bits lets the range check below catch values too big for 32 bits. In the
    // unsigned case "-1" wraps around and becomes -1 again in v, which the v >= 0 test rejects.
    long long v =
        bSigned ? std::strtoll(p, &end, 10) : static_cast<long long>(std::strtoull(p, &end, 10));
    bool good = end && end != p;
    while (good && *end == ' ')
        ++end;
    good = good && *end == 0 &&
           (bSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX));
    if (ok)
        *ok = good;
    return good ? static_cast<UINT>(v) : 0;
}

// bSigned decides how the same bits are shown: 0xFFFFFFFF is written as "-1" or as "4294967295".
void CWnd::SetDlgItemInt(int id, UINT v, BOOL bSigned) {
    char buf[32];
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%u", v);
    ::SetWindowText(::GetDlgItem(m_hWnd, id), buf);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* c, BOOL prev) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxHwndOf(c), prev));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* c, BOOL prev) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, AfxHwndOf(c), prev));
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}
int CWnd::GetScrollPos(int bar) const {
    return ::GetScrollPos(m_hWnd, bar);
}
void CWnd::SetScrollRange(int bar, int lo, int hi, BOOL redraw) {
    ::SetScrollRange(m_hWnd, bar, lo, hi, redraw);
}
void CWnd::GetScrollRange(int bar, LPINT lo, LPINT hi) const {
    ::GetScrollRange(m_hWnd, bar, lo, hi);
}
// The system call returns the scroll box position, which may well be 0, so that value is dropped
// and TRUE is returned in all cases.
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO si, BOOL redraw) {
    si->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, bar, si, redraw);
    return TRUE;
}
// Overwrites cbSize and fMask in the caller's structure, so the mask argument alone selects which
// fields are filled.
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO si, UINT mask) {
    si->cbSize = sizeof(SCROLLINFO);
    si->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, si);
}
int CWnd::GetScrollLimit(int bar) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &si);
    // The highest position the box can reach is one page short of the end: range 0 to 99 with page
    // 10 gives 99 - 9 = 90. A page of 0 leaves nMax itself.
    int limit = si.nMax - static_cast<int>(si.nPage > 0 ? si.nPage - 1 : 0);
    // A page larger than the range would push the limit below the minimum: 0 to 99 with page 200
    // gives -100, raised to 0.
    return limit < si.nMin ? si.nMin : limit;
}
void CWnd::ShowScrollBar(UINT bar, BOOL show) {
    ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}
BOOL CWnd::EnableScrollBar(int flags, UINT arrows) {
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(flags), arrows);
}

void CWnd::Invalidate(BOOL e) {
    ::InvalidateRect(m_hWnd, nullptr, e);
}
void CWnd::InvalidateRect(LPCRECT r, BOOL e) {
    ::InvalidateRect(m_hWnd, r, e);
}
void CWnd::ValidateRect(LPCRECT r) {
    ::ValidateRect(m_hWnd, r);
}
// Paints at once by sending WM_PAINT directly if there is an update region; Invalidate and
// InvalidateRect only add to that region.
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::GetUpdateRect(LPRECT r, BOOL e) {
    return ::GetUpdateRect(m_hWnd, r, e);
}
void CWnd::ScrollWindow(int dx, int dy, LPCRECT r, LPCRECT clip) {
    ::ScrollWindow(m_hWnd, dx, dy, r, clip);
}

void PASCAL CWnd::SetCaretPos(POINT p) {
    ::SetCaretPos(p.x, p.y);
}
CPoint PASCAL CWnd::GetCaretPos() {
    POINT p{0, 0};
    ::GetCaretPos(&p);
    return CPoint(p);
}
void CWnd::ShowCaret() {
    ::ShowCaret(m_hWnd);
}
// Hiding is cumulative: the caret reappears only after as many ShowCaret calls as there were
// HideCaret calls.
void CWnd::HideCaret() {
    ::HideCaret(m_hWnd);
}

// ---- default handlers: the system's handling of the message being processed
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
// The default validates the update region. An override must do so too, usually through BeginPaint,
// or WM_PAINT keeps arriving.
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnNcPaint() {
    Default();
}
// Nonzero reports the background as erased; zero leaves it marked for erasing at the next paint.
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
// The arguments are ignored, as Default() takes none, so changed values passed by an override to
// this base call have no effect.
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnPaletteChanged(CWnd*) {
    Default();
}
BOOL CWnd::OnQueryNewPalette() {
    return static_cast<BOOL>(Default());
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD) {
    Default();
}
void CWnd::OnChildActivate() {
    Default();
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnParentNotify(UINT, LPARAM) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
// The system's handling of this message is what sends WM_SIZE and WM_MOVE, so an override that
// skips the base call also stops OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
// The message result is the background brush handle, hence the cast from an integer to a handle.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
    Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {
    Default();
}
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT) {
    return static_cast<int>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcActivate(BOOL) {
    return static_cast<BOOL>(Default());
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}
void CWnd::OnCancelMode() {
    Default();
}
