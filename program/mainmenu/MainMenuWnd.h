/*
 * Holds the state of one start screen: the pictures it owns, a record for each button and the
 * flags that decide what a choice may do. Hit testing and highlighting speak in picture ids,
 * choices in commands, and the records join the two. The pending command, its argument and the
 * splash state are kept outside the class, behind the functions of MainMenu.h, and so can be read
 * after the window has deleted itself.
 */
#pragma once
// The start screen: one picture with thirteen picture buttons that lead into
// the features, hover highlighting with the Browse and Search captions, the
// update-age notice, and the hand-over of the choice to the frame.
#include "program/mainmenu/FadeDib.h"
#include "program/mainmenu/MainMenu.h"

// The rectangle is in client pixels with right and bottom exclusive. It is empty when pPicture is
// null; CMainMenuWnd deletes the picture.
struct MenuButtonRecord {
    CFadeDib* pPicture = nullptr;
    UINT nPictureId = 0;
    int nCommand = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

class CMainMenuWnd : public CWnd {
public:
    CMainMenuWnd();
    ~CMainMenuWnd() override;

    BOOL Create();
    using CWnd::Create;

    UINT HitTest(CPoint pt) const;
    void Highlight(UINT nPictureId);
    void Unhighlight();
    void RestoreCaptions();
    int GetCommandForPicture(UINT nPictureId);
    // May delete this object; see PostNcDestroy.
    void DismissToFrame();
    void DrawUpdateNotice();

    LRESULT OnSplash(WPARAM wParam, LPARAM lParam);
    void FadeInMenu();
    void FadeOutMenu();

    // The thirteen choices, in button order.
    LRESULT OnBrowseOrvalen(WPARAM, LPARAM);
    LRESULT OnBrowseMedia(WPARAM, LPARAM);
    LRESULT OnBrowseBrightmark(WPARAM, LPARAM);
    LRESULT OnSearchTopics(WPARAM, LPARAM);
    LRESULT OnSearchMaps(WPARAM, LPARAM);
    LRESULT OnSearchDictionary(WPARAM, LPARAM);
    LRESULT OnSearchErascope(WPARAM, LPARAM);
    LRESULT OnWhatsOnline(WPARAM, LPARAM);
    LRESULT OnUpdateNow(WPARAM, LPARAM);
    LRESULT OnSailCenturies(WPARAM, LPARAM);
    LRESULT OnTaskcraft(WPARAM, LPARAM);
    LRESULT OnTMV(WPARAM, LPARAM);
    LRESULT OnExit(WPARAM, LPARAM);

    // State the opener and the fades set and read.
    void SetOverFrame(BOOL b) { m_bOverFrame = b; }
    BOOL IsOverFrame() const { return m_bOverFrame; }
    void SetFadeSteps(int n) { m_nFadeSteps = n; }
    int GetFadeSteps() const { return m_nFadeSteps; }
    BOOL IsFadedOut() const { return m_bFadedOut; }
    BOOL IsFading() const { return m_bFading; }
    CFadeDib* GetMainPicture() const { return m_pMain; }
    CFadeDib* GetSplashPicture() const { return m_pSplash; }
    // Afterwards OnPaint shows the main picture again.
    void DeleteSplashPicture();
    // The index is not checked; it must be 0 to 12.
    const MenuButtonRecord& GetRecord(int i) const { return m_records[i]; }
    UINT GetHighlighted() const { return m_nHighlighted; }
    BOOL IsUpdateNoticeDue() const { return m_bUpdateNoticeDue; }
    int GetMonthsSinceUpdate() const { return m_nMonthsSinceUpdate; }
    // The notice text for a number of months.
    static CString UpdateNoticeText(int nMonths);
    static const int kButtonCommands[kMainMenuButtons];

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnDestroy();
    void OnMenuButton(UINT nId);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void CreateMenuButtons(CDC* pDC);
    LRESULT Choose(int nCommand, int nArgument);
    BOOL ChoicesIgnored() const;

    CFadeDib* m_pBrowseCaption = nullptr;
    CFadeDib* m_pSearchCaption = nullptr;
    CButton m_buttons[kMainMenuButtons];
    MenuButtonRecord m_records[kMainMenuButtons];
    // Picture id of the highlighted button, 0 for none.
    UINT m_nHighlighted = 0;
    // Includes the normal Update Now face, copied in by OnCreate.
    CFadeDib* m_pMain = nullptr;
    CFadeDib* m_pSplash = nullptr;
    int m_nSizeClass = 0;
    BOOL m_bFadedOut = FALSE;
    BOOL m_bFading = FALSE;
    // When FALSE, a choice only becomes pending and the window stays open.
    BOOL m_bOverFrame = TRUE;
    int m_nFadeSteps = 30;
    // -1 while unknown.
    int m_nMonthsSinceUpdate = -1;
    BOOL m_bUpdateNoticeDue = FALSE;
    CPoint m_ptBrowse, m_ptSearch;
};
