#pragma once
// The "INSTRUCTIONS" pane of Browse Media: four round tab buttons (BUBBLE
// VIEWS, SOUNDS, VIDEO, PICTURES) over a text pane that explains how to use
// media of the chosen kind. It tells the current feature window when it is
// shown or hidden (WM_OV_INFO_SHOWN).
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "ui/controls/DibButton.h"
#include "ui/windows/GenericTabWin.h"

class CInfoWnd : public CGenericTabWin {
public:
    // The tabs: control identifiers above 65535, their commands the low words.
    enum : UINT {
        IDC_BUBBLE_VIEWS = 95003,
        IDC_SOUNDS = 95004,
        IDC_VIDEO = 95005,
        IDC_PICTURES = 95006,
        ID_SIMULATIONS = 29465,
        ID_ANIMATIONS = 29466,
        ID_BUBBLE_VIEWS = 29467,
        ID_SOUNDS = 29468,
        ID_VIDEO = 29469,
        ID_PICTURES = 29470,
    };
    enum Tab { kSimulations, kAnimations, kVideo, kBubbleViews, kSounds, kPictures, kTabCount };

    CInfoWnd();
    ~CInfoWnd() override;

    // Sized for the screen's size class, its bottom at most 12 pixels above
    // the parent's client bottom.
    BOOL Create(LPCTSTR pszTitle, int x, int y, CWnd* pParent, UINT nID);
    using CGenericTabWin::Create;
    void SelectTab(UINT nControlID);
    // The help text of a tab as its command gives it.
    static CString HelpText(UINT nControlID);
    // The video help the program holds itself.
    static CString VideoText();

    // The tabs' captions: bold Arial of 14 pixels, down to 12 where the
    // width is short, and the second column after the first's captions.
    struct CaptionFit {
        int height; // of the font
        int x2;     // the second column's buttons
        int width;  // the client width the captions need
    };
    static CaptionFit FitCaptions(CDC* pDC, int x1, int x2, int nClientWidth);
    // Where a tab's caption is drawn, in client coordinates.
    CRect GetCaptionRect(Tab t);

    CDibButton* GetTab(Tab t) const { return m_pTabs[t]; }
    IMiniArticleView* GetPane() const { return m_pPane; }
    const CString& GetCurrentText() const { return m_strCurrent; }

protected:
    void SetPaneText(const CString& strText);
    void DeleteParts();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnChildActivate();
    LRESULT OnRadioChecked(WPARAM wParam, LPARAM lParam);
    void OnBubbleViews();
    void OnSounds();
    void OnVideo();
    void OnPictures();
    void OnAnimations() {}
    void OnSimulations() {}
    void Notify(BOOL bShown);
    DECLARE_MESSAGE_MAP()

    IMiniArticleView* m_pPane = nullptr;
    CDibButton* m_pTabs[kTabCount] = {};
    HBRUSH m_hControlBrush = nullptr;
    CRect m_rectTabs;
    CRect m_rectText;
    CString m_strCurrent;
    CFont* m_pCaptionFont = nullptr;
    CSize m_sizeLast{0, 0}; // the client size WM_SIZE handled last
};
