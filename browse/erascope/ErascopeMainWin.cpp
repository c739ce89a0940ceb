/*
 * Builds the strip, the thumbnail view and the floating dial, keeps them laid out as the window
 * resizes, and turns posted messages into actions on them. A link's key goes to the dial to be run
 * as a new choice; a saved state is compared with the dial's selection and then handed back, run
 * again or shown as an empty start page. State objects travel to the frame as posted raw pointers,
 * so ownership passes with the message.
 */
#include "browse/erascope/ErascopeMainWin.h"

#include "browse/erascope/ESStateObj.h"
#include "browse/erascope/EradialWnd.h"
#include "browse/erascope/ErascopeChoiceWnd.h"
#include "browse/erascope/ErascopeIds.h"
#include "browse/erascope/ThumbView.h"
#include "browse/erascope/TimeStatWnd.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/DibButton.h"
#include "ui/toolkit/Toolkit.h"

IMPLEMENT_DYNAMIC(CErascopeMainWin, COVMainWin)

BEGIN_MESSAGE_MAP(CErascopeMainWin, COVMainWin)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_OV_RESTORE_STATE, OnRestoreState)
ON_MESSAGE(WM_OV_OPEN_TIMELINE_ITEM, OnOpenTimelineItem)
END_MESSAGE_MAP()

CSize CErascopeMainWin::s_lastSize(0, 0);

CErascopeMainWin::CErascopeMainWin(IErascopeNeighbours* pNeighbours) : m_pNeighbours(pNeighbours) {}

CErascopeMainWin::~CErascopeMainWin() {
    // The children go while this window still exists; destroying it first would take their window
    // handles away from under the C++ objects.
    m_pStrip.reset();
    m_pDial.reset();
    m_pView.reset();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CErascopeMainWin::Create(const RECT& rect, CWnd* pParent) {
    if (!COVMainWin::Create(nullptr, "Main Erascope Window", rect, pParent, idErascopeWin))
        return FALSE;
    CRect c;
    GetClientRect(&c);
    m_rectStrip = c;
    m_rectStrip.bottom = CTimeStatWnd::kHeight;
    m_rectDial.SetRect(c.left + 10, c.top + 10, c.left + 10 + CEradialWnd::kWidth,
                       c.top + 10 + CEradialWnd::kHeight);
    m_rectView = c;
    m_rectView.top = CTimeStatWnd::kHeight;
    m_pStrip = std::make_unique<CTimeStatWnd>();
    m_pDial = std::make_unique<CEradialWnd>(m_pNeighbours);
    m_pView = std::make_unique<CThumbView>(m_pNeighbours);
    // The dial gets plain pointers to objects this window owns; their windows need not exist yet.
    m_pDial->SetPartners(m_pStrip.get(), m_pView.get());
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    LPCTSTR cls =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // A failure here or below leaves objects without windows, which is why the handlers test
    // m_hWnd as well as the pointer.
    if (!m_pView->Create(cls, "Thumbnail View", style | WS_VSCROLL, m_rectView, this, 0))
        return FALSE;
    m_pView->SetScrollRange(SB_VERT, 0, 0, TRUE);
    if (!m_pStrip->Create(cls, "TimeStatWnd", style, m_rectStrip, this, 0))
        return FALSE;
    if (!m_pDial->Create(cls, "Eradial", style, m_rectDial, this, 0))
        return FALSE;
    // Top of the sibling order, so the view, which clips its siblings, does not paint over the
    // dial.
    m_pDial->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void CErascopeMainWin::Print() {
    AfxMessageBox("Print not implemented for the Erascope window.", MB_ICONEXCLAMATION);
}

void CErascopeMainWin::OnSize(UINT, int cx, int cy) {
    // A width of -1 asks for the layout to be redone at the remembered size; otherwise an
    // unchanged size is skipped.
    if (cx == -1) {
        cx = s_lastSize.cx;
        cy = s_lastSize.cy;
    } else if (cx == s_lastSize.cx && cy == s_lastSize.cy) {
        return;
    } else {
        s_lastSize = CSize(cx, cy);
    }
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // The view takes what the strip leaves: its height is cy less the strip's, while the strip
    // gets the new width and keeps its own height.
    if (m_pView && m_pView->m_hWnd)
        m_pView->SetWindowPos(nullptr, 0, 0, cx, cy - CTimeStatWnd::kHeight, flags);
    if (m_pStrip && m_pStrip->m_hWnd) {
        CRect r;
        m_pStrip->GetWindowRect(&r);
        m_pStrip->SetWindowPos(nullptr, 0, 0, cx, r.Height(), flags);
    }
    if (m_pDial && m_pDial->m_hWnd)
        m_pDial->SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CErascopeMainWin::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, PALETTERGB(255, 255, 231));
}

void CErascopeMainWin::OnLButtonDown(UINT, CPoint) {
    // The view forwards its own presses here too, with a dummy point, so the position must not be
    // relied on.
    if (m_pDial)
        m_pDial->CloseLists();
}

void CErascopeMainWin::ShowSelf() {
    if (IFeatureFrame* frame = OVGetFrame())
        frame->ShowMainWin(idErascopeWin, FALSE);
}

// Takes ownership of pState, which must come from new: the receiver of the message owns it, or it
// is deleted here when there is no parent or the post fails. The caller must not touch it
// afterwards.
void CErascopeMainWin::PushToFrame(WPARAM wParam, CObject* pState) {
    CWnd* frame = GetParent();
    if (!frame || !frame->PostMessage(WM_OV_PUSH_STATE, wParam, reinterpret_cast<LPARAM>(pState)))
        delete pState;
}

void CErascopeMainWin::ShowDial() {
    if (!m_pDial || !m_pDial->m_hWnd)
        return;
    m_pDial->ShowWindow(SW_SHOW);
    m_pDial->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Focus moves only to a visible edit field; a hidden one would swallow the keyboard.
    if (CDateEdit* edit = m_pDial->GetYearEdit(); edit && edit->m_hWnd && edit->IsWindowVisible())
        edit->SetFocus();
}

LRESULT CErascopeMainWin::Activate(WPARAM, LPARAM) {
    if (m_pDial)
        PushToFrame(0, new CESStateObj(m_pDial->GetSelection()));
    ShowSelf();
    if (m_pDial && m_pDial->m_hWnd && m_pDial->IsWindowVisible())
        if (CDateEdit* edit = m_pDial->GetYearEdit(); edit && edit->m_hWnd)
            edit->SetFocus();
    if (IFeatureFrame* frame = OVGetFrame())
        if (auto* kit = dynamic_cast<CToolkit*>(frame->GetToolkitWnd()))
            kit->EnableButtons(FALSE, FALSE, FALSE, TRUE, TRUE);
    return 1;
}

LRESULT CErascopeMainWin::OnOpenTimelineItem(WPARAM, LPARAM lParam) {
    // The message carries a heap string that belongs to this handler; the unique_ptr frees it on
    // every path, including a text that is too short.
    std::unique_ptr<CString> text(reinterpret_cast<CString*>(lParam));
    // Five characters of link prefix, then the selection key.
    if (text && text->GetLength() >= 6 && m_pDial) {
        // Six characters is the shortest text that leaves a key: a text of nine yields its last
        // four. The zero message marks a new choice rather than a restore.
        m_pDial->ApplySelectionKey(text->Mid(5), 0);
        ShowSelf();
    }
    return 0;
}

// Owns the posted state and must either delete it or push it back, once, on each path.
LRESULT CErascopeMainWin::OnRestoreState(WPARAM, LPARAM lParam) {
    auto* posted = dynamic_cast<CESStateObj*>(reinterpret_cast<COVStateObj*>(lParam));
    if (!posted || !m_pDial) {
        delete reinterpret_cast<COVStateObj*>(lParam);
        return 1;
    }
    // Works from a copy, because the posted object is deleted or handed to the frame before the
    // captions below read the selection.
    CESStateObj local;
    local.CopyFrom(*posted);
    const EradialSelection& sel = *local.GetSelection();
    // Nothing to change when the dial already holds this selection: the state goes straight back
    // and the search is not repeated.
    if (!sel.IsDifferent(m_pDial->GetSelection())) {
        PushToFrame(WM_OV_RESTORE_STATE, posted);
    } else {
        m_pDial->SetSelection(&sel);
        // A state that is not fresh has a key to run again. A fresh one stands for the start page,
        // so the view, the year text and the strip's labels are emptied instead.
        if (!sel.nFresh) {
            m_pDial->ApplySelectionKey(sel.strKey, WM_OV_RESTORE_STATE);
            delete posted;
        } else {
            if (m_pView) {
                m_pView->SetWelcome(TRUE);
                m_pView->ClearThumbnails();
                if (m_pView->m_hWnd) {
                    m_pView->SetScrollRange(SB_VERT, 0, 0, TRUE);
                    m_pView->Invalidate(TRUE);
                }
            }
            m_pDial->OnYear();
            if (CDateEdit* edit = m_pDial->GetYearEdit(); edit && edit->m_hWnd)
                edit->SetWindowText("");
            ShowDial();
            if (m_pStrip) {
                m_pStrip->ShowResultParts(FALSE);
                for (int i = 0; i < CTimeStatLabel::kCount; ++i)
                    if (CTimeStatLabel* l = m_pStrip->GetLabel(i))
                        l->SetText("");
                if (m_pStrip->m_hWnd)
                    m_pStrip->Invalidate(FALSE);
            }
            PushToFrame(WM_OV_RESTORE_STATE, posted);
        }
        // Stays as the caption when the era lookup gives null.
        CString caption = "No ERAs";
        if (const EraInfo* era = m_pDial->GetEraData().GetEra(sel.nEra))
            CEradialWnd::FormatEraCaption(era->title, caption);
        if (CErascopeChoiceWnd* c = m_pDial->GetEraChooser()) {
            c->SetText(caption);
            if (c->m_hWnd)
                c->Invalidate(TRUE);
        }
        if (CErascopeChoiceWnd* c = m_pDial->GetCategoryChooser()) {
            // CategoryCaptions has nine entries, 0 to 8; an index outside them, such as 12 or -1,
            // falls back to entry 0.
            const int cat = sel.nCategory >= 0 && sel.nCategory <= 8 ? sel.nCategory : 0;
            c->SetText(CategoryCaptions[cat]);
            if (c->m_hWnd)
                c->Invalidate(TRUE);
        }
    }
    ShowSelf();
    return 1;
}
