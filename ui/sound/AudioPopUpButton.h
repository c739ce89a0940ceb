#pragma once
// A bitmap button that starts and stops an audio file through the media
// subsystem's audio window. All pop-up audio buttons share one audio window:
// starting one while another plays stops that one instead.
#include "ui/controls/DibButton.h"

class IAudioWindow;

class CAudioPopUpButton : public CDibButton {
    DECLARE_DYNAMIC(CAudioPopUpButton)
public:
    CAudioPopUpButton() : CDibButton(FALSE) {}
    ~CAudioPopUpButton() override;

    void SetAudioFile(LPCTSTR lpszFile) { m_strAudioFile = lpszFile; }
    const CString& GetAudioFile() const { return m_strAudioFile; }
    BOOL IsPlaying() const { return m_bPlaying; }
    static IAudioWindow* GetAudioWindow() { return s_pAudioWnd; }

protected:
    void Toggle();
    static void DropAudioWindow();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_strAudioFile;
    BOOL m_bPlaying = FALSE;

    static IAudioWindow* s_pAudioWnd;
    static CAudioPopUpButton* s_pOwner; // whose child the audio window is
};
