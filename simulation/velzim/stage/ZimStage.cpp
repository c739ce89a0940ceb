// The stage's life, engine loop, painting, scrolling, palette and fonts.
#include "simulation/velzim/stage/ZimStage.h"

#include <algorithm>

#include "platform/dll/dll.h"
#include "platform/kernel/clock.h"
#include "platform/mm/mci_notify.h"
#include "platform/res/resource.h"
#include "simulation/velzim/elements/ZimBackgroundActor.h"
#include "simulation/velzim/elements/ZimBitmapActor.h"
#include "simulation/velzim/elements/ZimControls.h"
#include "simulation/velzim/elements/ZimDecorators.h"
#include "simulation/velzim/embed/ZimLibrary.h"
#include "simulation/velzim/stage/ZimStdButton.h"

// A quick second press of a button arrives as a double click, not a click. Both notifications go
// to the same handler, so fast pressing loses no step.
BEGIN_MESSAGE_MAP(ZimStage, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SHOWWINDOW()
ON_WM_WINDOWPOSCHANGED()
ON_WM_MOVE()
ON_WM_ACTIVATE()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_MESSAGE(MM_MCINOTIFY, OnMCINotify)
ON_BN_CLICKED(ZIM_BUTTON_RESET, OnResetButtonSelect)
ON_BN_DOUBLECLICKED(ZIM_BUTTON_RESET, OnResetButtonSelect)
ON_BN_CLICKED(ZIM_BUTTON_RUNSTOP, OnRunStopButtonSelect)
ON_BN_DOUBLECLICKED(ZIM_BUTTON_RUNSTOP, OnRunStopButtonSelect)
ON_BN_CLICKED(ZIM_BUTTON_NEXT, OnNextButtonSelect)
ON_BN_DOUBLECLICKED(ZIM_BUTTON_NEXT, OnNextButtonSelect)
ON_BN_CLICKED(ZIM_BUTTON_PREV, OnPrevButtonSelect)
ON_BN_DOUBLECLICKED(ZIM_BUTTON_PREV, OnPrevButtonSelect)
END_MESSAGE_MAP()

namespace {

// An entry of the module as the function it is.
template <class Proc> Proc Entry(HMODULE h, const CString& name) {
    // The result is null when the module has no such entry, and the rest of the stage tests the
    // stored pointers for that before calling them.
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(h, name)));
}

} // namespace

// Loads the module and looks up its three entries by name, without making a window: CreateStage
// does that later. A stage named "Pump" looks for Pump_Engine, Pump_Setup and Pump_Cleanup. A
// missing module or entry does not stop construction; it leaves null pointers that OnPaint
// reports.
ZimStage::ZimStage(LPCSTR pszFolder, LPCSTR pszModule, LPCSTR pszName, IZimMciPort* pPort)
    : m_strFolder(pszFolder ? pszFolder : ""), m_strModule(pszModule ? pszModule : ""),
      m_strName(pszName ? pszName : ""), m_pDirty(std::make_unique<ZimDirtyRects>()),
      m_pPort(pPort), m_voiceOver(pPort), m_effects(pPort) {
    ZimStartLibrary(); // its resources serve every stage
    // An empty folder stays empty, so that LoadLibrary gets the bare module name and uses its own
    // search order instead of the root directory.
    if (!m_strFolder.IsEmpty() && m_strFolder.Right(1) != "\\")
        m_strFolder += "\\";
    // This has to come before the look-ups, since the name is the first half of the entry names.
    if (m_strName.IsEmpty())
        m_strName = "Default";
    m_hModule = LoadLibrary(m_strFolder + m_strModule);
    if (m_hModule) {
        m_pfnEngine = Entry<ZimEngineProc>(m_hModule, m_strName + "_Engine");
        m_pfnSetup = Entry<ZimSetupProc>(m_hModule, m_strName + "_Setup");
        m_pfnCleanup = Entry<ZimCleanupProc>(m_hModule, m_strName + "_Cleanup");
    } else {
        m_scaler.SetPixelRect(0, 0, 440, 300);
    }
    m_scaler.SetWorldRange(0, 100, 0, 100);
    SetDefaultFont(ZIM_FONT_0);
    SetDefaultFont(ZIM_FONT_1);
}

// The entries are cleared first, so the OnDestroy that DestroyWindow sets off finds no cleanup to
// call. The stage owns its elements and deletes them; the hot spot list is merely emptied. The
// library is freed here only if OnDestroy has not already done it and cleared the handle.
ZimStage::~ZimStage() {
    m_pfnSetup = nullptr;
    m_pfnEngine = nullptr;
    m_pfnCleanup = nullptr;
    if (m_hWnd)
        DestroyWindow();
    for (auto& b : m_buttons)
        b.reset();
    for (ZimPlayer* p : m_elements)
        delete p;
    m_elements.clear();
    m_hotSpots.clear();
    if (m_hModule) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

BOOL ZimStage::PreCreateWindow(CREATESTRUCT& cs) {
    return CWnd::PreCreateWindow(cs);
}

BOOL ZimStage::CreateStage(CWnd* pParent, const RECT* pRect, int bHidden) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!bHidden)
        style |= WS_VISIBLE;
    const CRect r = pRect ? CRect(*pRect) : CRect(0, 0, 0, 0);
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!Create(cls, m_strName, style, r, pParent, 0))
        return FALSE;
    // Setup runs after the window exists, so the module gets a stage with a live handle. The
    // result is not passed on: without a module the window is still created, and its paint says
    // what could not be loaded.
    Initialize();
    return TRUE;
}

int ZimStage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CWnd::OnCreate(lpCreateStruct);
}

BOOL ZimStage::Initialize() {
    if (!m_hModule)
        return FALSE;
    ClearVoiceOverQueue();
    // Setup is not called when the engine is missing. m_bSetUp is set after setup returns, and
    // until then CallEngineOnce will not step the engine.
    if (m_pfnSetup && m_pfnEngine) {
        m_pfnSetup(this);
        m_bSetUp = TRUE;
    }
    if (m_hWnd && IsWindowVisible())
        RealizeCustomPalette(TRUE);
    return TRUE;
}

void ZimStage::SetError(int nNumber, const CString& strMessage) {
    m_nLastError = nNumber;
    m_strLastError = strMessage;
}

void ZimStage::RecordError(LPCSTR pszMessage) {
    // The number goes up by one from whatever was set last, so after SetError with 7 this records
    // 8, and a caller can see a new error by comparing numbers.
    SetError(m_nLastError + 1, pszMessage);
}

// ---- the engine loop

void ZimStage::StartTimer() {
    // A timer already running is left alone, its last step time included, so a repeated start does
    // not shorten the step in progress.
    if (m_bTimer || !m_pfnSetup || !m_pfnEngine || !m_hWnd)
        return;
    if (SetTimer(ZIM_ENGINE_TIMER, ZIM_TICK_MS, nullptr))
        m_bTimer = TRUE;
    // Counting from now keeps the first step short; otherwise it would span the whole time the
    // timer was off.
    m_dwLastStepTime = timeGetTime();
}

void ZimStage::StopTimer() {
    // A voice-over countdown is moved on by the same timer, so the timer stays on while one is
    // pending. Whoever must really stop it sets the countdown to -1 first, as OnDestroy does.
    if (m_nCountdown >= 0)
        return;
    if (m_bTimer && m_hWnd)
        KillTimer(ZIM_ENGINE_TIMER);
    m_bTimer = FALSE;
}

void ZimStage::RunEngineStep() {
    // The engine may draw, or run something that dispatches messages, and a timer message could
    // then come in during the step. The flag keeps OnTimer and CallEngineOnce from entering the
    // engine a second time. The caller checks that the engine pointer is set.
    m_bInEngine = TRUE;
    m_pfnEngine(this, m_dLastStep);
    m_bInEngine = FALSE;
}

void ZimStage::OnTimer(UINT_PTR nIDEvent) {
    CWnd::OnTimer(nIDEvent);
    const DWORD now = timeGetTime();
    // The step is in seconds. Unsigned subtraction stays right when the millisecond clock wraps:
    // from 4294967290 to 20 is 26 ms, or 0.026.
    m_dLastStep = (now - m_dwLastStepTime) * 0.001;
    // The time is taken on ticks that skip the engine too, so the first step after a hold covers
    // one tick and not the whole pause.
    m_dwLastStepTime = now;
    // The engine steps only when neither a countdown nor a hold is pending; -1 means none for
    // both.
    if (m_pfnEngine && m_bTimer && m_nCountdown == -1 && !m_bInEngine && m_nHold == -1) {
        RunEngineStep();
    } else if (m_nHold >= 0) {
        // A hold of 120 goes to 70, 20 and then -30, which is set to -1, and the engine runs again
        // on the fourth tick. The lower limit matters because the test above asks for exactly -1.
        m_nHold -= 50;
        if (m_nHold < -1)
            m_nHold = -1;
    }
    // A countdown of 2 takes two ticks to reach 0, and the third starts the queue. A locked queue
    // or a running engine freezes the count where it is, and at 0 the start is tried again on the
    // next tick.
    if (m_nCountdown == 0 && !m_bQueueLock && !m_bInEngine)
        ProcessVoiceOverQueue();
    else if (m_nCountdown > 0 && !m_bQueueLock && !m_bInEngine)
        --m_nCountdown;
}

void ZimStage::CallEngineOnce(int bStartTimer) {
    // With the flag set there is no step here: the first one comes with the timer.
    if (bStartTimer) {
        StartTimer();
        return;
    }
    const DWORD now = timeGetTime();
    m_dLastStep = (now - m_dwLastStepTime) * 0.001;
    m_dwLastStepTime = now;
    // The one step after Stop, a scene change or a cleared queue runs whether
    // or not the timer is on: it is how the engine hears of the change.
    if (m_pfnEngine && m_bSetUp && !m_bInEngine)
        RunEngineStep();
}

// ---- painting

CSize ZimStage::GetScrolledOffset() const {
    return CSize(m_bHBar ? m_nHPos : 0, m_bVBar ? m_nVPos : 0);
}

BOOL ZimStage::IsHidden() const {
    CWnd* parent = GetParent();
    return parent && (parent->IsIconic() || !parent->IsWindowVisible());
}

// Records a rectangle in window coordinates for the next paint to copy; null stands for the whole
// client area. With bInvalidate FALSE a given rectangle is recorded without telling Windows, so a
// caller can record several and invalidate their bounds once, as UpdateAction does.
BOOL ZimStage::AddInvalidRect(const CRect* pRect, BOOL bInvalidate) {
    if (!m_pDirty)
        return FALSE;
    ZimDirtyRects& d = *m_pDirty;
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    // The whole client area is held as a single rectangle equal to it, which is also how the test
    // below recognises that nothing more need be added.
    auto whole = [&] {
        d.count = 1;
        d.rects[0] = client;
        d.bounds = client;
    };
    if (m_hWnd && IsWindowVisible() && !IsHidden()) {
        if (bInvalidate || !pRect)
            InvalidateRect(pRect, TRUE);
        if (!pRect) {
            whole();
        } else if (d.count == 1 && d.rects[0] == client && !client.IsRectEmpty()) {
            // Already all dirty.
        } else if (d.count >= ZIM_MAX_DIRTY_RECTS) {
            // A rectangle that cannot be recorded would miss the copy and
            // leave stale pixels: the whole client area is copied instead.
            whole();
        } else {
            // The first rectangle replaces the bounds, since a paint resets the count but leaves
            // the old bounds in place.
            if (d.count == 0) {
                d.bounds = *pRect;
            } else {
                d.bounds.left = std::min(d.bounds.left, pRect->left);
                d.bounds.top = std::min(d.bounds.top, pRect->top);
                d.bounds.right = std::max(d.bounds.right, pRect->right);
                d.bounds.bottom = std::max(d.bounds.bottom, pRect->bottom);
            }
            d.rects[d.count++] = *pRect;
        }
    } else {
        // While the stage cannot be seen, single rectangles are not worth keeping: the first paint
        // after it is shown again has to copy everything.
        whole();
    }
    return TRUE;
}

// Turns the elements' changed flags into dirty rectangles and paints them at once. It compares
// where an element was last drawn with where it is now, so both the place it left and the place it
// came to are copied.
void ZimStage::UpdateAction() {
    const CSize scroll = GetScrolledOffset();
    for (ZimPlayer* p : m_elements) {
        // A change of the background records nothing here; its flags are just cleared.
        if (p == m_pBackground) {
            p->ClearStateFlags(ZIM_STATE_CHANGED | ZIM_STATE_TOUCHED);
            continue;
        }
        if (!p->HasState(ZIM_STATE_CHANGED))
            continue;
        if (p->HasState(ZIM_STATE_WINDOWED))
            p->Update();
        if (p->HasState(ZIM_STATE_DRAWN)) {
            const CRect last = p->LastDrawnRect();
            CRect now(0, 0, 0, 0);
            // Elements live in scene coordinates and dirty rectangles in window ones: with a
            // scroll of 50, a left edge at 120 is recorded as 70. An element that has become
            // invisible keeps an empty new rectangle, so just its old place is copied.
            if (p->HasState(ZIM_STATE_VISIBLE)) {
                now = p->GetRect();
                now.OffsetRect(-scroll.cx, -scroll.cy);
                p->LastDrawnRect() = now;
            }
            // A small step leaves the old and the new place overlapping: one
            // rectangle round both is cheaper to invalidate and copy than two.
            CRect both;
            // For a move from 10..30 to 15..35 the two overlap and 10..35 is recorded.
            // IntersectRect serves as the test, and its result is then overwritten by the union.
            if (!last.IsRectEmpty() && !now.IsRectEmpty() && both.IntersectRect(last, now)) {
                both.UnionRect(last, now);
                AddInvalidRect(&both, FALSE);
            } else {
                if (!last.IsRectEmpty())
                    AddInvalidRect(&last, FALSE);
                if (!now.IsRectEmpty())
                    AddInvalidRect(&now, FALSE);
            }
        }
        p->ClearStateFlags(ZIM_STATE_CHANGED | ZIM_STATE_TOUCHED);
    }
    // One invalidation of what the pass recorded: the paint copies only the
    // recorded rectangles, so the rest of the bounds keeps what it shows.
    if (m_pDirty->count > 0 && m_hWnd && IsWindowVisible() && !IsHidden())
        InvalidateRect(&m_pDirty->bounds, TRUE);
    if (m_hWnd && IsWindowVisible()) {
        SendMessage(WM_SETREDRAW, TRUE);
        // This paints now instead of waiting for the message queue, so the record is emptied
        // before the next pass fills it.
        UpdateWindow();
    }
}

void ZimStage::RedrawStage() {
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void ZimStage::OnPaint() {
    // Without a module all three lines appear, since the entries are then null as well; their
    // different heights keep them apart. The CPaintDC is needed here too: it validates the window,
    // and without it Windows would go on sending paint messages.
    if (!m_hModule || !m_pfnEngine || !m_pfnSetup) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CBrush grey(RGB(192, 192, 192));
        CBrush* oldBrush = dc.SelectObject(&grey);
        CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
        dc.Rectangle(client);
        // The pen and brush go back before the function ends, because the grey brush must not be
        // selected any more when its destructor deletes it.
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        CString line;
        if (!m_hModule) {
            line.Format("Unable to load the simulation dll module (%s)", (LPCSTR)m_strModule);
            dc.TextOut(5, 5, line);
        }
        if (!m_pfnEngine) {
            line.Format("Simulation engine not found in dll %s", (LPCSTR)m_strModule);
            dc.TextOut(5, 20, line);
        }
        if (!m_pfnSetup) {
            line.Format("Simulation director not found in dll %s", (LPCSTR)m_strModule);
            dc.TextOut(5, 35, line);
        }
        return;
    }
    ZimDirtyRects& d = *m_pDirty;
    CRect update, client;
    // The update rectangle has to be read before the CPaintDC is made, because BeginPaint empties
    // the update region.
    GetUpdateRect(&update, FALSE);
    GetClientRect(&client);
    CRect inter;
    inter.IntersectRect(update, d.bounds);
    // When a window in front moves away, Windows asks for an area that nobody recorded. If the
    // update reaches outside the recorded bounds it is added: bounds 10..50 and an update of 0..20
    // meet in 10..20, which is not the update.
    if (d.count == 0 || inter != update)
        AddInvalidRect(update == client ? nullptr : &update);
    ZimDirtyRects* pDirty = d.count > 0 ? &d : nullptr;

    CPaintDC dc(this);
    POINT cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // No mouse move arrives once the cursor has left the client area, so a hot spot could stay
    // active. Each paint therefore tests the hot spots again with the outside position. A negative
    // filter accepts any action state.
    if (!client.PtInRect(cursor)) {
        const CSize scroll = GetScrolledOffset();
        const CPoint at(cursor.x + scroll.cx, cursor.y + scroll.cy);
        for (ZimHotSpot* h : m_hotSpots) {
            const bool takes = h->HasState(ZIM_STATE_ENABLED) &&
                               (h->GetActionFilter() < 0 || h->GetActionFilter() == m_nActionState);
            if (takes)
                h->SetActive(h->GetRect().PtInRect(at));
        }
    }

    // The saved states are restored at the end, which also takes the back buffer out of its DC.
    // PrepareBackBuffer relies on this, since a bitmap cannot be deleted while it is selected.
    const int savedPaint = dc.SaveDC();
    const int savedBack = m_bDCsMade ? m_backDC.SaveDC() : 0;
    const int savedWork = m_bDCsMade ? m_workDC.SaveDC() : 0;
    const bool back = m_bDCsMade && m_backBuffer.GetSafeHandle();
    // Without a back buffer the elements are drawn straight on the window, and the copying step
    // below is left out.
    CDC* draw = &dc;
    if (back) {
        m_backDC.SelectObject(&m_backBuffer);
        draw = &m_backDC;
    }
    if (m_palette.GetSafeHandle() && !m_bNoPalette) {
        dc.SelectPalette(&m_palette, TRUE);
        if (m_bStartupBitmapsPrepared)
            dc.RealizePalette();
    }
    const COLORREF oldBk = draw->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = draw->SetTextColor(RGB(0, 0, 0));
    CDC* work = m_bDCsMade ? &m_workDC : draw;
    const CSize drawnScroll = GetScrolledOffset();
    // The list order is the drawing order, so later elements cover earlier ones. Windowed elements
    // that are not drawn here are asked to refresh themselves.
    for (ZimPlayer* p : m_elements) {
        if (!p->IsInPopUp() && p->HasState(ZIM_STATE_VISIBLE) && p->HasState(ZIM_STATE_DRAWN)) {
            p->Draw(draw, work, &m_palette, pDirty);
            // Where it now stands on the window is what a later move must clear,
            // also when a whole repaint drew it rather than UpdateAction.
            if (p != m_pBackground) {
                CRect at = p->GetRect();
                at.OffsetRect(-drawnScroll.cx, -drawnScroll.cy);
                p->LastDrawnRect() = at;
            }
        } else if (p->HasState(ZIM_STATE_WINDOWED))
            p->Refresh();
    }
    draw->SetBkColor(oldBk);
    draw->SetTextColor(oldText);
    const CSize scroll = GetScrolledOffset();
    {
        CGdiObject* oldPen = draw->SelectStockObject(BLACK_PEN);
        CGdiObject* oldBrush = draw->SelectStockObject(HOLLOW_BRUSH);
        // The frame is drawn in scene coordinates so that it lands on the window's edge after the
        // copy: with a client width of 400 and a scroll of 60 it runs from 60 to 460.
        CRect frame = client;
        frame.OffsetRect(scroll.cx, scroll.cy);
        draw->Rectangle(frame);
        draw->SelectObject(oldBrush);
        draw->SelectObject(oldPen);
    }
    if (back) {
        if (!pDirty) {
            dc.BitBlt(0, 0, client.Width(), client.Height(), &m_backDC, scroll.cx, scroll.cy,
                      SRCCOPY);
            m_dBytesCopied += 4.0 * client.Width() * client.Height();
        } else {
            // The rectangles are in window coordinates and the back buffer holds the scene, so the
            // scroll is added on the source side alone. The tally counts four bytes a pixel
            // whatever the display's depth.
            for (int i = 0; i < d.count; ++i) {
                const CRect& r = d.rects[i];
                dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &m_backDC, r.left + scroll.cx,
                          r.top + scroll.cy, SRCCOPY);
                m_dBytesCopied += 4.0 * r.Width() * r.Height();
            }
        }
    }
    if (m_bDCsMade) {
        m_workDC.RestoreDC(savedWork);
        m_backDC.RestoreDC(savedBack);
    }
    dc.RestoreDC(savedPaint);
    // Emptying the record lets the next pass start anew; the bounds may stay, as they are not
    // trusted while the count is 0.
    d.count = 0;
}

BOOL ZimStage::PrepareBackBuffer(ZimBackgroundActor* pBackground) {
    if (!pBackground || !m_hWnd)
        return FALSE;
    CClientDC dc(this);
    // The two memory DCs are made once and kept; the buffer is made anew for each background, as
    // large as its picture, so that a scrolled view can be copied from any part of it.
    if (!m_bDCsMade) {
        if (!m_backDC.CreateCompatibleDC(&dc) || !m_workDC.CreateCompatibleDC(&dc))
            return FALSE;
        m_bDCsMade = TRUE;
    }
    m_backBuffer.DeleteObject();
    const CRect r = pBackground->GetRect();
    // The bitmap is made from the window's DC because a fresh memory DC is monochrome and would
    // give a monochrome buffer. A side of 0 is raised to 1.
    return m_backBuffer.CreateCompatibleBitmap(&dc, std::max(1, r.Width()),
                                               std::max(1, r.Height()));
}

BOOL ZimStage::PrepareStagePalette(ZimBackgroundActor* pBackground) {
    if (!m_hWnd || !pBackground)
        return FALSE;
    {
        CClientDC dc(this);
        const int bits = dc.GetDeviceCaps(BITSPIXEL);
        // Displays of fewer than 8 bits a pixel go without a stage palette, and the flag makes the
        // other palette methods step aside.
        if (bits >= 1 && bits <= 7) {
            m_bNoPalette = TRUE;
            return FALSE;
        }
    }
    HRSRC res = FindResource(m_hModule, MAKEINTRESOURCE(pBackground->GetBitmapId()), RT_BITMAP);
    // A bitmap resource starts directly with its info header, without the file header that a
    // bitmap on disk has.
    const auto* head =
        res ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(m_hModule, res)))
            : nullptr;
    const DWORD size = res ? SizeofResource(m_hModule, res) : 0;
    if (!head || size < sizeof(BITMAPINFOHEADER)) {
        m_bNoPalette = TRUE;
        return FALSE;
    }
    // A header may leave its colour count at 0, meaning the full table: 8 bits give 256. A 24-bit
    // picture that names no colours ends with 0 and so gets no palette.
    DWORD colours = head->biClrUsed ? head->biClrUsed : head->biClrImportant;
    if (!colours)
        colours = head->biBitCount <= 8 ? (1u << head->biBitCount) : 0;
    // Only the colours the resource really holds are read.
    const DWORD room = (size - head->biSize) / sizeof(RGBQUAD);
    // A resource of 1000 bytes with a 40-byte header has room for 240 entries, so a claimed 256 is
    // cut to 240.
    colours = std::min<DWORD>({colours, 256, room});
    // The buffer has space for 256 entries whatever the count. It is a member because
    // GetLogicalPalette returns a pointer into it, which lasts until the palette is prepared
    // again.
    m_logPalette.assign(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY), 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(m_logPalette.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(colours);
    const auto* table =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(head) + head->biSize);
    for (DWORD i = 0; i < colours; ++i) {
        // The fields are copied one by one because RGBQUAD stores blue first and PALETTEENTRY red
        // first.
        lp->palPalEntry[i].peRed = table[i].rgbRed;
        lp->palPalEntry[i].peGreen = table[i].rgbGreen;
        lp->palPalEntry[i].peBlue = table[i].rgbBlue;
        lp->palPalEntry[i].peFlags = 0;
    }
    m_palette.DeleteObject();
    if (colours == 0 || !m_palette.CreatePalette(lp)) {
        m_bNoPalette = TRUE;
        return FALSE;
    }
    return TRUE;
}

const LOGPALETTE* ZimStage::GetLogicalPalette() const {
    if (m_bNoPalette || m_logPalette.empty() || !m_palette.GetSafeHandle())
        return nullptr;
    return reinterpret_cast<const LOGPALETTE*>(m_logPalette.data());
}

namespace {

// Each kind of picture the start-up preparation makes anew for the palette;
// hot spots and the other kinds have none.
void PrepareElement(ZimPlayer* p, const LOGPALETTE* pPalette, CDC* pDC) {
    // The cast finds the family and the type number then picks the class for the static_cast, so
    // an element's type number must agree with its real class.
    if (auto* a = dynamic_cast<ZimActor*>(p)) {
        if (a->GetActorType() == ZIM_ACTOR_BITMAP)
            static_cast<ZimBitmapActor*>(a)->PrepareForPalette(pPalette, pDC);
        else if (a->GetActorType() == ZIM_ACTOR_BACKGROUND)
            static_cast<ZimBackgroundActor*>(a)->PrepareForPalette(pPalette, pDC);
    } else if (auto* d = dynamic_cast<ZimDecorator*>(p)) {
        if (d->GetDecoratorType() == ZIM_DECORATOR_BITMAP)
            static_cast<ZimBitmapDecorator*>(d)->PrepareForPalette(pPalette, pDC);
        else if (d->GetDecoratorType() == ZIM_DECORATOR_BITMAPBUTTON)
            static_cast<ZimBitmapButton*>(d)->LoadLooks(pPalette, pDC);
    }
}

} // namespace

void ZimStage::PrepareAllStartupBitmaps(CDC* pDC) {
    // This runs once in the stage's life: the flag is set before the work, so a call made from
    // within it returns at once. The flag also allows OnPaint to realize the palette. The given DC
    // should already have the stage palette selected, as RealizeCustomPalette arranges.
    if (m_bStartupBitmapsPrepared || m_bNoPalette || !pDC)
        return;
    m_bStartupBitmapsPrepared = TRUE;
    const LOGPALETTE* palette = GetLogicalPalette();
    if (m_pBackground)
        m_pBackground->PrepareForPalette(palette, pDC);
    for (ZimPlayer* p : m_elements)
        if (p != m_pBackground)
            PrepareElement(p, palette, pDC);
    for (auto& b : m_buttons)
        if (b)
            b->LoadLooks(palette, pDC);
}

void ZimStage::PreparePictureForPalette(ZimPlayer* pElement) {
    const LOGPALETTE* palette = GetLogicalPalette();
    if (!palette || !m_hWnd || !pElement)
        return;
    CClientDC dc(this);
    // The palette is selected in background mode for the conversion, and the old one is put back
    // before the DC is released.
    CPalette* old = dc.SelectPalette(&m_palette, TRUE);
    PrepareElement(pElement, palette, &dc);
    dc.SelectPalette(old, TRUE);
}

BOOL ZimStage::RealizeCustomPalette(int bForceBackground) {
    if (m_bNoPalette || !m_hWnd)
        return FALSE;
    CDC* dc = GetDC();
    // When no DC can be had, the whole stage is marked and redrawn instead, and the start-up
    // pictures stay unprepared for a later call.
    if (!dc) {
        AddInvalidRect(nullptr);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return FALSE;
    }
    // The system palette only means something on a palette device.
    if (m_palette.GetSafeHandle() && (dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE)) {
        // The palette takes over the colours now in the system palette, up to its own size: a
        // palette of 240 entries takes the first 240 of 256.
        PALETTEENTRY entries[256];
        const UINT n = ::GetSystemPaletteEntries(dc->GetSafeHdc(), 0, 256, entries);
        if (n)
            m_palette.SetPaletteEntries(0, std::min<UINT>(n, m_palette.GetEntryCount()), entries);
    }
    if (m_palette.GetSafeHandle()) {
        // The palette is realized before the pictures are prepared, so they are made with it in
        // force on the DC.
        CPalette* old = dc->SelectPalette(&m_palette, bForceBackground);
        dc->RealizePalette();
        PrepareAllStartupBitmaps(dc);
        dc->SelectPalette(old, TRUE);
    } else {
        PrepareAllStartupBitmaps(dc);
    }
    ReleaseDC(dc);
    return TRUE;
}

BOOL ZimStage::OnQueryNewPalette() {
    if (m_palette.GetSafeHandle() && !m_bNoPalette) {
        CDC* dc = GetDC();
        if (dc) {
            // FALSE asks for the palette in the foreground, since this message comes when the
            // window is about to get the focus. Returning TRUE tells Windows that the palette was
            // realized.
            dc->SelectPalette(&m_palette, FALSE);
            dc->RealizePalette();
            ReleaseDC(dc);
        }
        return TRUE;
    }
    return CWnd::OnQueryNewPalette();
}

void ZimStage::OnPaletteChanged(CWnd* pFocusWnd) {
    // Realizing a palette can itself send this message, so a change that this window caused is
    // passed over; answering it would go round without end.
    if (m_palette.GetSafeHandle() && !m_bNoPalette && pFocusWnd &&
        pFocusWnd->GetSafeHwnd() != m_hWnd) {
        if (CDC* dc = GetDC()) {
            dc->SelectPalette(&m_palette, FALSE);
            dc->RealizePalette();
            ReleaseDC(dc);
        }
        return;
    }
    CWnd::OnPaletteChanged(pFocusWnd);
}

// ---- window events

void ZimStage::OnDestroy() {
    // Cleanup is kept in a local and the entries are cleared, so nothing below can step the
    // engine, and cleanup cannot run twice. It is called while the window and the module still
    // exist.
    ZimCleanupProc cleanup = m_pfnCleanup;
    m_pfnSetup = nullptr;
    m_pfnEngine = nullptr;
    m_pfnCleanup = nullptr;
    // StopTimer does nothing while a countdown is pending, so this has to come first.
    m_nCountdown = -1;
    StopTimer();
    ClearVoiceOverQueue();
    if (cleanup)
        cleanup(this);
    m_voiceOver.Close();
    m_effects.Close();
    if (CDC* dc = GetDC()) {
        if (m_palette.GetSafeHandle() && !m_bNoPalette)
            dc->SelectPalette(&m_palette, FALSE);
        // The stock palette replaces the stage's own before that is deleted, as a GDI object
        // should not be in use by a DC at that point.
        dc->SelectStockObject(DEFAULT_PALETTE);
        dc->RealizePalette();
        ReleaseDC(dc);
    }
    m_palette.DeleteObject();
    m_fonts[0].DeleteObject();
    m_fonts[1].DeleteObject();
    CWnd::OnDestroy();
    if (m_hModule) {
        // The library goes last because the cleanup code lives in it; the cleared handle keeps the
        // destructor from freeing it again.
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

void ZimStage::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    AddInvalidRect(nullptr);
    ShowScrollBars();
}

void ZimStage::ShowScrollBars() {
    if (!m_hWnd)
        return;
    const int sceneW = GetPixelWidth(), sceneH = GetPixelHeight();
    CRect client;
    GetClientRect(&client);
    // Bars already shown are added back, so that the need for them is judged on the full window
    // and does not depend on their present state. With bars 17 wide, a client width of 383 counts
    // as 400.
    int cw = client.Width() + (m_bVBar ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    int ch = client.Height() + (m_bHBar ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    const bool needH = cw < sceneW;
    const bool needV = ch < sceneH;
    if (needH)
        ch -= ::GetSystemMetrics(SM_CYHSCROLL);
    if (needV)
        cw -= ::GetSystemMetrics(SM_CXVSCROLL);
    // A bar that is needed starts in the middle of its range, also after every resize: a scene 440
    // wide in a view of 400 gives a range of 40 and a position of 20. A bar that goes away takes
    // its position back to 0.
    auto apply = [&](int bar, bool need, BOOL& shown, int& pos, int range) {
        if (need) {
            if (!shown) {
                ShowScrollBar(bar, TRUE);
                shown = TRUE;
            }
            SetScrollRange(bar, 0, range, FALSE);
            pos = range / 2;
            SetScrollPos(bar, pos, TRUE);
        } else if (shown) {
            ShowScrollBar(bar, FALSE);
            shown = FALSE;
            pos = 0;
        }
    };
    apply(SB_HORZ, needH, m_bHBar, m_nHPos, sceneW - cw);
    apply(SB_VERT, needV, m_bVBar, m_nVPos, sceneH - ch);
    // Controls with windows of their own do not move with the painted scene, so they are placed
    // again after a scroll change.
    UpdateAllControlPositions();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void ZimStage::Scroll(int nBar, UINT nSBCode, UINT nPos) {
    int lo = 0, hi = 0;
    GetScrollRange(nBar, &lo, &hi);
    int& pos = nBar == SB_HORZ ? m_nHPos : m_nVPos;
    int p = pos;
    // The left and right codes of a horizontal bar have the same values as up and down, so one
    // switch serves both bars. Codes not listed, such as the end of scrolling, leave the position
    // as it is.
    switch (nSBCode) {
    case SB_LINEUP:
        p -= 5;
        break;
    case SB_LINEDOWN:
        p += 5;
        break;
    case SB_PAGEUP:
        p -= 25;
        break;
    case SB_PAGEDOWN:
        p += 25;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        p = static_cast<int>(nPos);
        break;
    case SB_TOP:
        p = lo;
        break;
    case SB_BOTTOM:
        p = hi;
        break;
    default:
        break;
    }
    // From 38 in a range of 0 to 40, a line down gives 43 and is cut to 40. The inner max keeps
    // the limits in order, which std::clamp requires.
    p = std::clamp(p, lo, std::max(lo, hi));
    pos = p;
    SetScrollPos(nBar, p, TRUE);
    UpdateAllControlPositions();
    AddInvalidRect(nullptr);
    UpdateWindow();
}

void ZimStage::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A pointer here means that the message comes from a scroll bar control, not from the window's
    // own bar, and must not scroll the stage.
    if (pScrollBar) {
        CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    Scroll(SB_HORZ, nSBCode, nPos);
}

void ZimStage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar) {
        CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    Scroll(SB_VERT, nSBCode, nPos);
}

void ZimStage::UpdateAllControlPositions() {
    for (ZimPlayer* p : m_elements)
        if (p->HasState(ZIM_STATE_WINDOWED))
            p->Update();
    for (auto& b : m_buttons)
        if (b)
            b->UpdatePosition(this);
}

void ZimStage::OnMouseMove(UINT nFlags, CPoint point) {
    const CSize scroll = GetScrolledOffset();
    const CPoint at(point.x + scroll.cx, point.y + scroll.cy);
    int changed = 0;
    for (ZimHotSpot* h : m_hotSpots) {
        if (!h->HasState(ZIM_STATE_ENABLED))
            continue;
        if (h->GetActionFilter() >= 0 && h->GetActionFilter() != m_nActionState)
            continue;
        // The results are gathered with |=, so the loop goes on after the first change: leaving
        // one hot spot and entering the next both take effect in the same move.
        changed |= h->SetActive(h->GetRect().PtInRect(at) ? 1 : 0);
    }
    // In action states other than 0 nothing is redrawn here; the changed flags wait for the next
    // UpdateAction.
    if (changed && m_nActionState == 0)
        UpdateAction();
    CWnd::OnMouseMove(nFlags, point);
}

void ZimStage::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    if (bShow) {
        // A stage created hidden skipped this in Initialize, so its palette and start-up pictures
        // are made ready when it is first shown.
        RealizeCustomPalette(TRUE);
        AddInvalidRect(nullptr);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    AddInvalidRect(nullptr);
}

void ZimStage::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CWnd::OnWindowPosChanged(lpwndpos);
}

void ZimStage::OnMove(int x, int y) {
    AddInvalidRect(nullptr);
    CWnd::OnMove(x, y);
}

void ZimStage::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    if (!(nState == WA_INACTIVE && bMinimized))
        AddInvalidRect(nullptr);
    CWnd::OnActivate(nState, pWndOther, bMinimized);
}

// ---- geometry and fonts

void ZimStage::SetWorldRange(double xMin, double xRange, double yMin, double yRange) {
    m_scaler.SetWorldRange(xMin, xRange, yMin, yRange);
}

void ZimStage::SetDefaultFont(ZIM_FONT_TYPE nType) {
    CFont& f = m_fonts[nType == ZIM_FONT_1 ? 1 : 0];
    // The old font is deleted first because a CFont that still holds a handle cannot take a new
    // one. A type other than ZIM_FONT_1 uses the first slot.
    f.DeleteObject();
    // The positive 12 is the height of the whole character cell, while SetFont passes negative
    // heights, which measure the characters without the internal leading.
    f.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN | DEFAULT_PITCH, "Times New Roman");
}

void ZimStage::SetFont(ZIM_FONT_TYPE nType, ZIM_FONTID nId) {
    if (nId < 0 || nId > 9)
        return;
    // The id holds both face and size: 0 to 4 are Times New Roman and 5 to 9 Arial, each from 12
    // down to 8. Id 7 is Arial with 7 % 5 = 2, so a height of 10.
    static const int kHeights[5] = {12, 11, 10, 9, 8};
    const bool arial = nId >= 5;
    CFont& f = m_fonts[nType == ZIM_FONT_1 ? 1 : 0];
    f.DeleteObject();
    f.CreateFont(-kHeights[nId % 5], 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                 (arial ? FF_SWISS : FF_ROMAN) | DEFAULT_PITCH,
                 arial ? "Arial" : "Times New Roman");
}

CFont* ZimStage::GetFont(ZIM_FONT_TYPE nType) {
    // The stage keeps ownership. The pointer stays the same when the font is set anew, but the
    // handle inside it changes, so a caller should not hold on to the handle.
    return &m_fonts[nType == ZIM_FONT_1 ? 1 : 0];
}
