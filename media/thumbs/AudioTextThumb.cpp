/*
 * Shows a text card and keeps a separate speaker button at its left edge. The button is a child of
 * the card's parent, so hiding, showing or activating the card does not carry it along; the
 * message handlers repeat those changes on it. The sound file is handed to the button once, while
 * the card's window is being made.
 */
#include "media/thumbs/AudioTextThumb.h"

#include "core/data/Reference.h"

IMPLEMENT_DYNAMIC(CAudioTextThumb, CTextThumb)

BEGIN_MESSAGE_MAP(CAudioTextThumb, CTextThumb)
ON_WM_CREATE()
ON_WM_SHOWWINDOW()
ON_WM_CHILDACTIVATE()
END_MESSAGE_MAP()

CAudioTextThumb::CAudioTextThumb(CReference* pRef, CString* pText, int) {
    if (pRef)
        m_pReference = pRef->Clone();
    if (pText)
        m_strStatusText = *pText;
    PrepareText();
}

CAudioTextThumb::~CAudioTextThumb() {
    // As the parent's child, the button would outlast the card's window, so it is destroyed by
    // hand.
    m_button.DestroyWindow();
}

int CAudioTextThumb::GetWidth() {
    CRect r;
    if (m_hWnd)
        GetClientRect(&r);
    return r.Width();
}

int CAudioTextThumb::GetHeight() {
    CRect r;
    if (m_hWnd)
        GetClientRect(&r);
    return r.Height();
}

int CAudioTextThumb::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CTextThumb::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    const int x = lpCreateStruct->x, y = lpCreateStruct->y, h = client.Height();
    // The button is 27 by 17 and laps 7 pixels over the card. For x 100, y 50 and a client height
    // of 40 it spans 80 to 107 across and 62 to 79 down.
    m_rcButton.SetRect(x - 20, y + (h - 16) / 2, x + 7, y + (h - 16) / 2 + 17);
    m_button.SetAudioFile(m_strSoundFile);
    // Without its button the card still stands.
    if (!m_button.Create("Audio Text thumb play",
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, m_rcButton,
                         GetParent(), kButtonId))
        return 0;
    ShowWindow(SW_SHOWNA);
    m_button.LoadImages(kSpeaker, kSpeaker, 0, 0, 0);
    m_button.SetWindowPos(&wndTopMost, m_rcButton.left, m_rcButton.top, m_rcButton.Width(),
                          m_rcButton.Height(), SWP_SHOWWINDOW);
    m_button.ShowWindow(SW_SHOW);
    m_button.BringWindowToTop();
    return 0;
}

void CAudioTextThumb::OnShowWindow(BOOL bShow, UINT nStatus) {
    CTextThumb::OnShowWindow(bShow, nStatus);
    // The card may be standing without its button, when creating that failed.
    if (!m_button.m_hWnd)
        return;
    if (bShow) {
        m_button.ShowWindow(SW_SHOW);
        m_button.BringWindowToTop();
    } else {
        m_button.ShowWindow(SW_HIDE);
    }
}

void CAudioTextThumb::OnChildActivate() {
    CTextThumb::OnChildActivate();
    if (m_button.m_hWnd) {
        m_button.ShowWindow(SW_SHOW);
        m_button.BringWindowToTop();
    }
}
