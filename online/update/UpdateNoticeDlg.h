#pragma once
// The notice shown before an update downloads: the months whose updates are
// waiting, Update Now or Cancel, and "Do not show me this again for 30
// days.", which the update reads afterwards.
#include "ui/windows/GenericTabWinDialog.h"

class CUpdateNoticeDlg : public CGenericTabWinDialog {
    DECLARE_DYNAMIC(CUpdateNoticeDlg)
public:
    enum { idOption = 100, idScrollBar = 101, visibleRows = 6, rowHeight = 15 };
    enum { width = 220, height = 297 };

    CUpdateNoticeDlg();
    ~CUpdateNoticeDlg() override;

    BOOL OnInitDialog() override;

    CStringArray m_items;
    BOOL m_bDoNotShowAgain = TRUE;

    int GetFirstVisible() const { return m_nFirstVisible; }
    CScrollBar* GetScrollBar() { return m_scrollBar.m_hWnd ? &m_scrollBar : nullptr; }
    CButton* GetOptionBox() { return &m_option; }
    CButton* GetUpdateNowButton() { return &m_updateNow; }
    CButton* GetCancelButton() { return &m_cancel; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnOption();
    DECLARE_MESSAGE_MAP()

private:
    void ScrollTo(int nFirst);

    CButton m_updateNow;
    CButton m_cancel;
    CButton m_option;
    CScrollBar m_scrollBar;
    int m_nFirstVisible = 0;
};
