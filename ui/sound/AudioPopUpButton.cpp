/*
 * A click toggles playback: OnLButtonDown leads to Toggle, which either drops the running audio
 * window or creates a new one as a child of the clicked button and plays the file in it. The
 * statics s_pAudioWnd and s_pOwner are set and cleared together, so one sound at most runs across
 * the buttons. A stopping click, the end of the play and the button's destruction all finish in
 * DropAudioWindow.
 */
#include "ui/sound/AudioPopUpButton.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "platform/mm/mci_notify.h"

IMPLEMENT_DYNAMIC(CAudioPopUpButton, CDibButton)

BEGIN_MESSAGE_MAP(CAudioPopUpButton, CDibButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
END_MESSAGE_MAP()

IAudioWindow* CAudioPopUpButton::s_pAudioWnd = nullptr;
CAudioPopUpButton* CAudioPopUpButton::s_pOwner = nullptr;

namespace {
const char kQuickTimeError[] = "An error has occurred while attempting to play a Quicktime\n"
                               "audio file.  If this error persists, please reinstall the\n"
                               "Orvalen Multimedia Encyclopedia to ensure that you\n"
                               "have the correct version of Quicktime installed.\n";
}

CAudioPopUpButton::~CAudioPopUpButton() {
    if (s_pOwner == this)
        DropAudioWindow();
    // Destroyed here, while messages still reach this class's handlers; OnDestroy then finds the
    // owner already cleared.
    DestroyWindow();
}

void CAudioPopUpButton::DropAudioWindow() {
    // The statics are cleared before the delete, so code that runs during the teardown sees no
    // audio window and cannot delete it again. The flag reset is the owner's, which need not be
    // the button just clicked.
    IAudioWindow* w = s_pAudioWnd;
    s_pAudioWnd = nullptr;
    if (s_pOwner)
        s_pOwner->m_bPlaying = FALSE;
    s_pOwner = nullptr;
    delete w;
}

void CAudioPopUpButton::OnLButtonDown(UINT, CPoint) {
    COVAppServices* app = OVGetAppServices();
    CString dsc;
    if (app)
        app->GetProfileString(&dsc, "Orvalen 2001", "DSC", "");
    if (dsc.CompareNoCase("y") == 0) {
        AfxMessageBox("Sounds have been disabled.", MB_OK);
        return;
    }
    ::ReleaseCapture();
    Toggle();
}

void CAudioPopUpButton::Toggle() {
    if (s_pAudioWnd) {
        // A second click, on this button or another, stops the sound.
        DropAudioWindow();
        return;
    }
    IFeatureApp* app = OVGetFeatureApp();
    IAudioWindow* w = app ? app->MakeAudioWindow() : nullptr;
    // Deleting null does nothing, so one branch serves both a window that was not made and one
    // that failed to create.
    if (!w || !w->Create(this)) {
        delete w;
        MessageBox(kQuickTimeError, "OV99 - Quicktime Error", MB_OK);
        return;
    }
    s_pAudioWnd = w;
    s_pOwner = this;
    HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(261));
    if (!cursor)
        cursor = ::LoadCursor(OVGetResolutionLibrary(), MAKEINTRESOURCE(261));
    if (cursor)
        ::SetCursor(cursor);
    SetCapture();
    w->Play(m_strAudioFile);
    m_bPlaying = TRUE;
}

void CAudioPopUpButton::OnLButtonUp(UINT nFlags, CPoint point) {
    CDibButton::OnLButtonUp(nFlags, point);
}

void CAudioPopUpButton::OnDestroy() {
    // The audio window goes with its parent.
    if (s_pOwner == this)
        DropAudioWindow();
    Default();
}

LRESULT CAudioPopUpButton::OnMciNotify(WPARAM wParam, LPARAM) {
    // Other notify codes, such as a superseded or aborted play, leave the window in place.
    if (wParam == MCI_NOTIFY_SUCCESSFUL || wParam == MCI_NOTIFY_FAILURE) {
        ::ReleaseCapture();
        if (s_pAudioWnd)
            DropAudioWindow();
    }
    return 0;
}
