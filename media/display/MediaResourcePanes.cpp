// The media display window's floating panes: the Browse Media list, the
// instructions, the overlay list and the caption, and the group slider.
#include <algorithm>

#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/FeatureHost.h"
#include "media/display/MediaMessages.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/grf/GrfDocument.h"
#include "media/panes/MediaCaptionWin.h"
#include "media/panes/MediaListTab.h"
#include "media/panes/MediaSlidingSelector.h"
#include "ui/info/InfoWnd.h"

namespace {

// Where the slider stands, as a point of the screen.
const CPoint kSelectorAt[3] = {{14, 88}, {14, 100}, {14, 124}};

// The result goes to the instructions pane as a command id, so it has to be one of that pane's
// page commands. VR shares the page of bubble views, and a picture with sound shares the page of
// sounds. A kind with no case of its own falls back to the pictures page.
UINT InfoPageFor(DWORD dwType) {
    switch (dwType) {
    case OV_MEDIA_ANIMATION:
        return CInfoWnd::ID_ANIMATIONS;
    case OV_MEDIA_VIDEO:
        return CInfoWnd::ID_VIDEO;
    case OV_MEDIA_SIMULATION:
        return CInfoWnd::ID_SIMULATIONS;
    case OV_MEDIA_VR:
    case OV_MEDIA_BUBBLE:
        return CInfoWnd::ID_BUBBLE_VIEWS;
    case OV_MEDIA_SOUND:
    case OV_MEDIA_PICTURE_SOUND:
        return CInfoWnd::ID_SOUNDS;
    default:
        return CInfoWnd::ID_PICTURES;
    }
}

// Takes a null pointer or a pane whose window is not created yet and answers false.
// IsWindowVisible also looks at the parents, so a pane inside a hidden main window counts as not
// visible.
bool Visible(CWnd* w) {
    return w && w->m_hWnd && w->IsWindowVisible();
}

} // namespace

// In client coordinates and worked out from the present client size on each call, so it follows a
// resize. With a client height of 560 the bottom is 550.
CRect CMediaResourceMainWin::PaneHome() const {
    const MediaLayout& l = MediaLayout::For(m_nClass);
    CRect client;
    GetClientRect(&client);
    return CRect(10, l.titleBand + l.buttonRow + l.gap, l.paneRight, client.bottom - 10);
}

// Measured up from the bottom edge, so the pane is exactly captionHeight by captionWidth. With a
// client height of 500 and a caption height of 90 it runs from 400 to 490.
CRect CMediaResourceMainWin::CaptionHome() const {
    const MediaLayout& l = MediaLayout::For(m_nClass);
    CRect client;
    GetClientRect(&client);
    return CRect(10, client.bottom - l.captionHeight - 10, l.captionWidth + 10, client.bottom - 10);
}

// Stops at the first pane that cannot be made, which leaves the later members null. That is why
// the handlers below test both the pointer and its m_hWnd before they use a pane.
BOOL CMediaResourceMainWin::CreatePanes() {
    const MediaLayout& l = MediaLayout::For(m_nClass);
    const int top = l.titleBand + l.buttonRow + l.gap;
    m_pListTab = std::make_unique<CMediaListTab>();
    if (!m_pListTab->Create("BROWSE MEDIA", 10, top, this, ID_MEDIA_LIST_PANE))
        return FALSE;
    m_pListTab->ShowWindow(SW_HIDE);
    m_pInfo = std::make_unique<CInfoWnd>();
    if (!m_pInfo->Create("INSTRUCTIONS", 10, top, this, ID_MEDIA_INFO_PANE))
        return FALSE;
    m_pInfo->ShowWindow(SW_HIDE);
    m_pSelector = std::make_unique<CMediaSlidingSelector>(this);
    // The table has three entries, so m_nClass must be 0, 1 or 2. Its points belong to the screen
    // and are turned into client coordinates before Create gets them.
    CPoint at = kSelectorAt[m_nClass];
    ScreenToClient(&at);
    if (!m_pSelector->Create(this, at.x, at.y))
        return FALSE;
    const CRect first(10, top, l.paneRight + 10, top + l.firstHeight);
    // The lowest strip of the first rectangle: with top 100, firstHeight 300 and captionHeight 80
    // it runs from 320 to 400. It is only a starting place, since RefreshCaption moves a caption
    // of several lines to CaptionHome.
    const CRect second(10, first.bottom - l.captionHeight, l.paneRight + 10, first.bottom);
    m_pCaption = std::make_unique<CMediaCaptionWin>(nullptr);
    if (!m_pCaption->Create(0, second, this, ID_MEDIA_CAPTION_PANE))
        return FALSE;
    m_pCaption->SetWindowText("CAPTION");
    m_pCaption->SetColors(PALETTERGB(0, 0, 0), PALETTERGB(255, 255, 255));
    m_pCaption->ShowWindow(SW_HIDE);
    m_pOverlayTab = std::make_unique<CMediaOverlayTab>();
    // This position is replaced by PaneHome when OnOverlayButton shows the pane; the width made
    // here is kept by that move.
    if (!m_pOverlayTab->Create("OVERLAYS", 18, 225, this, ID_MEDIA_OVERLAY_PANE))
        return FALSE;
    m_pOverlayTab->ShowWindow(SW_HIDE);
    return TRUE;
}

void CMediaResourceMainWin::CheckButton(UINT nId, BOOL bCheck) {
    if (CRollOverButton* b = GetButton(nId)) {
        b->SetCheck(bCheck);
        b->Invalidate(FALSE);
    }
}

// Works only on what is on the screen: with no visible caption nothing changes, and hidden or
// missing panes are skipped. Callers must therefore show the pane and the caption first.
void CMediaResourceMainWin::KeepClearOfCaption() {
    if (!Visible(m_pCaption.get()))
        return;
    CRect caption;
    m_pCaption->GetWindowRect(&caption);
    ScreenToClient(&caption);
    for (CWnd* pane : {static_cast<CWnd*>(m_pListTab.get()), static_cast<CWnd*>(m_pInfo.get()),
                       static_cast<CWnd*>(m_pOverlayTab.get())}) {
        if (!Visible(pane))
            continue;
        CRect r;
        pane->GetWindowRect(&r);
        ScreenToClient(&r);
        // With the caption's top at 400, a pane from 100 to 450 reaches past 390 and is cut to a
        // height of 290. A pane starting at 360 or lower is left alone, so a cut pane keeps more
        // than 30 pixels.
        if (r.bottom > caption.top - 10 && r.top < caption.top - 40)
            pane->SetWindowPos(nullptr, 0, 0, r.Width(), caption.top - 10 - r.top,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A negative nView keeps the view the list already has. The room above a visible caption is worked
// out before the list is shown, so it appears at its final size.
void CMediaResourceMainWin::ShowListHome(int nView) {
    if (!m_pListTab || !m_pListTab->m_hWnd)
        return;
    CRect home = PaneHome();
    if (Visible(m_pCaption.get())) {
        CRect caption;
        m_pCaption->GetWindowRect(&caption);
        ScreenToClient(&caption);
        if (caption.top <= home.bottom)
            home.bottom = caption.top - 10;
    }
    if (OVGetFrame())
        OVGetFrame()->CollapseToolkit();
    m_pListTab->SetWindowPos(&wndTop, home.left, home.top, home.Width(), home.Height(),
                             SWP_SHOWWINDOW);
    if (nView >= 0)
        m_pListTab->SelectView(nView);
    m_bListShown = TRUE;
    CheckButton(ID_MEDIA_BROWSE, TRUE);
}

void CMediaResourceMainWin::OnBrowseButton() {
    if (!m_pListTab || !m_pListTab->m_hWnd)
        return;
    // The toggle asks the window itself and not m_bListShown, so it stays right when the pane was
    // hidden by some other way.
    if (m_pListTab->IsWindowVisible()) {
        m_pListTab->ShowWindow(SW_HIDE);
        m_bListShown = FALSE;
        CheckButton(ID_MEDIA_BROWSE, FALSE);
        return;
    }
    ShowListHome(-1);
}

// Toggles the pane, and also serves ShowItemPanes, which hides the pane first so that this call
// takes the showing branch.
void CMediaResourceMainWin::OnOverlayButton() {
    if (!m_pOverlayTab || !m_pOverlayTab->m_hWnd)
        return;
    const CRect home = PaneHome();
    if (m_pOverlayTab->IsWindowVisible()) {
        m_pOverlayTab->ShowWindow(SW_HIDE);
        m_pOverlayTab->SetWindowPos(nullptr, home.left, home.top, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bOverlaysShown = FALSE;
        CheckButton(ID_MEDIA_OVERLAY, FALSE);
        return;
    }
    if (OVGetFrame())
        OVGetFrame()->CollapseToolkit();
    CRect r;
    m_pOverlayTab->GetWindowRect(&r);
    // Keeps the pane's own width but limits its height to the room at home: 500 becomes 440 when
    // home is 440 high. Only the size of r is used, so its screen coordinates need no conversion.
    m_pOverlayTab->SetWindowPos(&wndTop, home.left, home.top, r.Width(),
                                std::min(r.Height(), home.Height()), SWP_SHOWWINDOW);
    // Has to follow the SetWindowPos above, because panes that are not yet visible are passed
    // over.
    KeepClearOfCaption();
    m_bOverlaysShown = TRUE;
    CheckButton(ID_MEDIA_OVERLAY, TRUE);
}

void CMediaResourceMainWin::OnInstructionsButton() {
    if (!m_pInfo || !m_pInfo->m_hWnd)
        return;
    if (m_pInfo->IsWindowVisible()) {
        m_pInfo->ShowWindow(SW_HIDE);
        CheckButton(ID_MEDIA_INSTRUCTIONS, FALSE);
        return;
    }
    if (OVGetFrame())
        OVGetFrame()->CollapseToolkit();
    // The page's own command checks its tab and gives it its text.
    m_pInfo->SendMessage(WM_COMMAND,
                         InfoPageFor(m_pDoc ? m_pDoc->GetMediaType() : OV_MEDIA_PICTURE));
    CRect home = PaneHome(), r;
    m_pInfo->GetWindowRect(&r);
    // The pane never grows beyond its own height. With home from 100 to 550 and a pane 300 high
    // the bottom becomes 400; a caption starting at 380 then brings it up to 370.
    home.bottom = std::min<LONG>(home.bottom, home.top + r.Height());
    if (Visible(m_pCaption.get())) {
        CRect caption;
        m_pCaption->GetWindowRect(&caption);
        ScreenToClient(&caption);
        if (caption.top <= home.bottom)
            home.bottom = caption.top - 10;
    }
    m_pInfo->SetWindowPos(&wndTop, home.left, home.top, r.Width(), home.Height(), SWP_SHOWWINDOW);
    CheckButton(ID_MEDIA_INSTRUCTIONS, TRUE);
}

void CMediaResourceMainWin::OnCaptionButton() {
    if (!m_pCaption || !m_pCaption->m_hWnd)
        return;
    // This flag is the reader's choice and outlives the item: RefreshCaption hands it to the pane
    // again for each new record.
    m_bCaptionShown = !m_bCaptionShown;
    m_pCaption->SetShown(m_bCaptionShown);
    const CRect home = CaptionHome();
    if (!m_bCaptionShown) {
        m_pCaption->ShowWindow(SW_HIDE);
        // Put back home while hidden and without a repaint, so a changed place or size is not kept
        // for the next showing.
        m_pCaption->MoveWindow(&home, FALSE);
        CheckButton(ID_MEDIA_CAPTION, FALSE);
    } else if (!m_pCaption->IsSingleLine()) {
        m_pCaption->SetWindowPos(&wndTop, home.left, home.top, home.Width(), home.Height(),
                                 SWP_SHOWWINDOW);
        CClientDC dc(this);
        m_pCaption->ShowCaption(0, &dc);
        KeepClearOfCaption();
        CheckButton(ID_MEDIA_CAPTION, TRUE);
    } else {
        // A caption of one line does not bring up the pane here; the button is checked and the
        // caption line below is painted again.
        CheckButton(ID_MEDIA_CAPTION, TRUE);
    }
    // Done in each case, with erasing, so that text painted on the line before does not stay under
    // the new state.
    InvalidateRect(&m_rcCaptionLine, TRUE);
}

// The pane is known by its address in lParam, and the buttons are brought into line with it.
// Messages that come before the buttons are made are dropped.
LRESULT CMediaResourceMainWin::OnPaneState(WPARAM wParam, LPARAM lParam) {
    auto* pane = reinterpret_cast<CWnd*>(lParam);
    if (!m_bButtonsMade || !pane || !pane->m_hWnd)
        return 0;
    if (pane == m_pCaption.get()) {
        // Only states 1 and 0 touch the button; another value leaves its check as it is.
        const int state = static_cast<int>(wParam);
        if (state == 1) {
            CheckButton(ID_MEDIA_CAPTION, TRUE);
            KeepClearOfCaption();
        } else if (state == 0) {
            CheckButton(ID_MEDIA_CAPTION, FALSE);
        }
    } else if (pane == m_pListTab.get()) {
        m_bListShown = pane->IsWindowVisible();
        CheckButton(ID_MEDIA_BROWSE, m_bListShown);
    } else if (pane == m_pInfo.get()) {
        CheckButton(ID_MEDIA_INSTRUCTIONS, pane->IsWindowVisible());
    } else if (pane == m_pOverlayTab.get()) {
        m_bOverlaysShown = pane->IsWindowVisible();
        CheckButton(ID_MEDIA_OVERLAY, m_bOverlaysShown);
        if (CRollOverButton* b = GetButton(ID_MEDIA_OVERLAY))
            b->EnableWindow(m_bHasOverlays);
    }
    return 0;
}

// Must run while the old lists and record still exist. The media list pane is not touched, so it
// keeps its list from item to item.
void CMediaResourceMainWin::ForgetItemPanes() {
    // The lines point into the lists about to go.
    if (m_pOverlayTab)
        m_pOverlayTab->ClearList();
    if (m_pSelector && m_pSelector->m_hWnd)
        m_pSelector->ShowWindow(SW_HIDE);
    // RefreshCaption gave the pane a bare pointer to the record m_pDoc owns, so it is taken back
    // before that record is freed.
    if (m_pCaption && m_pCaption->m_hWnd) {
        m_pCaption->SetDocument(nullptr);
        m_pCaption->ShowWindow(SW_HIDE);
    }
}

// A null list leaves the pane with the one it has.
void CMediaResourceMainWin::TakeMediaList(CReferenceList* pList) {
    if (m_pListTab && pList)
        m_pListTab->SetMediaList(pList);
}

// Reads m_pGroup, m_pOverlays and m_pDoc, so these must already belong to the new item.
void CMediaResourceMainWin::ShowItemPanes(long nRin) {
    if (m_pSelector && m_pSelector->m_hWnd) {
        if (m_pGroup && m_pGroup->GetCount() > 0) {
            if (m_pOverlayTab && m_pOverlayTab->m_hWnd)
                m_pOverlayTab->ShowWindow(SW_HIDE);
            // Counts from 1, unlike ShowGroupPicture, which counts from 0. In a group of 3000001
            // and 3000002, nRin 3000002 gives 2. An item not in the group gives 1, and of
            // duplicates the last one counts.
            int position = 1;
            for (int i = 0; i < m_pGroup->GetCount(); ++i)
                if (m_pGroup->GetAt(i) && m_pGroup->GetAt(i)->GetRin() == nRin)
                    position = i + 1;
            m_pSelector->SetRange(m_pGroup->GetCount(), position);
            m_pSelector->SetWindowPos(&wndTop, 0, 0, 0, 0,
                                      SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
            m_pSelector->Invalidate(FALSE);
        } else {
            m_pSelector->ShowWindow(SW_HIDE);
        }
    }
    if (m_pOverlayTab && m_pOverlayTab->m_hWnd) {
        CRollOverButton* button = GetButton(ID_MEDIA_OVERLAY);
        if (m_pOverlays) {
            m_pOverlayTab->SetOverlayList(m_pOverlays.get());
            if (button)
                button->EnableWindow(TRUE);
            // OnOverlayButton is a toggle: hiding the pane first makes sure that the call opens it
            // with the new list.
            m_pOverlayTab->ShowWindow(SW_HIDE);
            OnOverlayButton();
        } else {
            m_pOverlayTab->ShowWindow(SW_HIDE);
            m_bOverlaysShown = FALSE;
            if (button) {
                button->SetCheck(FALSE);
                button->EnableWindow(FALSE);
            }
        }
    }
    // Comes last because it ends by shortening the visible panes, among them the overlay pane just
    // opened.
    RefreshCaption();
}

void CMediaResourceMainWin::RefreshCaption() {
    if (m_pCaption && m_pCaption->m_hWnd && m_pDoc) {
        m_pCaption->SetDocument(m_pDoc.get());
        m_pCaption->SetShown(m_bCaptionShown);
        const CRect line(m_rcCaptionLine.left, m_rcCaptionLine.top, m_rcCaptionLine.left + 221,
                         m_rcCaptionLine.bottom);
        // The pane gets the new record and its line, 221 pixels wide, before IsSingleLine is
        // asked, so the answer belongs to this caption and not to the one before.
        m_pCaption->SetCaption(0, &line);
        if (!m_pCaption->IsSingleLine()) {
            const CRect home = CaptionHome();
            m_pCaption->MoveWindow(&home, FALSE);
        }
        CClientDC dc(this);
        const int shown = m_pCaption->ShowCaption(0, &dc);
        if (CRollOverButton* b = GetButton(ID_MEDIA_CAPTION)) {
            b->EnableWindow(TRUE);
            // A result of -2 is the one that leaves the button unchecked; the button is enabled
            // either way.
            b->SetCheck(shown != -2);
            b->Invalidate(FALSE);
        }
        KeepClearOfCaption();
    }
}
