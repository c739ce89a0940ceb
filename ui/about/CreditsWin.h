#pragma once
// The About window: a band centred on the screen with the program's title,
// the legal notice and three buttons (Acknowledgments, Credits, close).
// Choosing a page stretches the window almost to the screen's height and
// shows that page's text from the data folder below the band; a fourth
// button shrinks it back.
#include "core/mainwin/FeatureHost.h"
#include "ui/controls/RollOverButton.h"
#include "ui/windows/GenericTabWinDialog.h"

class CCreditsWin : public CGenericTabWinDialog {
public:
    enum : UINT {
        IDC_ACKNOWLEDGMENTS = 11041,
        IDC_CREDITS = 11042,
        IDC_CLOSE = 11043,
        IDC_BACK = 11044,
    };
    enum { kBandWidth = 567, kBandHeight = 160 };
    static const char kLegalNotice[];

    CCreditsWin();
    ~CCreditsWin() override;
    BOOL OnInitDialog() override;

    BOOL IsStretched() const { return m_bStretched; }
    const CString& GetPageTitle() const { return m_strPageTitle; }
    const CRect& GetTextRect() const { return m_rectText; }
    CRollOverButton* GetButton(UINT nID) const;
    IMiniArticleView* GetCreditsView() const { return m_pCreditsView; }
    IMiniArticleView* GetAcknowledgmentsView() const { return m_pAcknowledgmentsView; }

protected:
    BOOL MakeButtons();
    // The page's text from the data folder in a passive view; NULL when the
    // disc is refused, the file cannot be read or the view cannot be made.
    IMiniArticleView* MakeView(LPCTSTR pszFile, CString& strText);
    void LayOut();
    void ShowPage(LPCTSTR pszTitle, IMiniArticleView* pShow, IMiniArticleView* pHide);
    static void DestroyView(IMiniArticleView*& pView);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnAcknowledgments();
    void OnCredits();
    void OnCloseButton();
    void OnBack();
    DECLARE_MESSAGE_MAP()

    int m_nTopMargin = 15;
    int m_nSideMargin = 25;
    CRollOverButton* m_pAcknowledgments = nullptr;
    CRollOverButton* m_pCredits = nullptr;
    CRollOverButton* m_pClose = nullptr;
    CRollOverButton* m_pBack = nullptr;
    CSize m_sizeButton;
    CRect m_rectPageTitle;
    CString m_strPageTitle;
    CRect m_rectText;
    CRect m_rectInitial;
    CSize m_sizeInitial;
    BOOL m_bStretched = FALSE;
    IMiniArticleView* m_pAcknowledgmentsView = nullptr;
    IMiniArticleView* m_pCreditsView = nullptr;
    CString m_strCredits;
    CString m_strAcknowledgments;
};
