#pragma once
// A sound's card: a text thumbnail with a speaker button beside it, in the
// card's parent, that plays the sound.
#include "media/thumbs/TextThumb.h"
#include "ui/sound/AudioPopUpButton.h"

class CAudioTextThumb : public CTextThumb {
    DECLARE_DYNAMIC(CAudioTextThumb)
public:
    enum { kButtonId = 80005, kSpeaker = 237 };
    CAudioTextThumb(CReference* pRef, CString* pText, int nUnused);
    ~CAudioTextThumb() override;

    int GetWidth() override;
    int GetHeight() override;
    // Before the window is made.
    void SetSoundFile(CString strFile) { m_strSoundFile = strFile; }
    const CString& GetSoundFile() const { return m_strSoundFile; }
    CAudioPopUpButton& GetButton() { return m_button; }
    const CRect& GetButtonRect() const { return m_rcButton; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnChildActivate();
    DECLARE_MESSAGE_MAP()

    CAudioPopUpButton m_button;
    CRect m_rcButton;
    CString m_strSoundFile;
};
