#pragma once
// The History window: a small modal list of the places in the frame's back
// history, the most recent first. OK or a double-click on a line goes back to
// that place: a copy of its state is posted to the main window (WM_OV_HISTORY_RESTORE),
// and the history itself is left as it was.
#include "core/data/WayBackList.h"
#include "core/mainwin/Messages.h"
#include "ui/controls/DibButton.h"
#include "ui/lists/OVListWindow.h"
#include "ui/windows/GenericTabWinDialog.h"

class CHistoryListDlg : public CGenericTabWinDialog {
    DECLARE_DYNAMIC(CHistoryListDlg)
public:
    enum { IDC_LIST = 103, kWidth = 206, kHeight = 185, kGap = 3 };

    // pBackList is the frame's back list, read and never changed.
    CHistoryListDlg(LPCTSTR pszTitle, CWayBackList* pBackList);
    ~CHistoryListDlg() override;

    BOOL OnInitDialog() override;
    virtual void FillList();
    // Makes the list above nBottom.
    virtual void CreateList(int nBottom);
    // Makes the buttons; nBottom gets the list's bottom edge.
    virtual void CreateButtons(int& nBottom);
    virtual void OpenSelected();

    COVListWindow* GetList() const { return m_pList; }
    CDibButton* GetOKButton() const { return m_pOK; }
    CDibButton* GetCancelButton() const { return m_pCancel; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CDibButton* m_pCancel = nullptr;
    CDibButton* m_pOK = nullptr;
    COVListWindow* m_pList = nullptr;
    CRect m_rect;
    CWayBackList* m_pBackList;
};
