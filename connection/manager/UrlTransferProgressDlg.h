#pragma once
// The window the default transfer callback shows: one row per running
// transfer of the requests that came without a callback of their own.
#include "connection/manager/RequestUrl.h"
#include "platform/afx/win/afx_dialog.h"
#include "platform/afx/win/afx_listctrl.h"
#include "platform/user/template_writer.h"

enum : UINT {
    IDD_URL_TRANSFER_PROGRESS = 203,
    IDC_TRANSFER_LIST = 2005,
    IDC_TRANSFER_COUNT = 2007,
    IDC_TRANSFER_CANCEL = 1019,
};

class CUrlTransferProgressDlg : public CDialog {
public:
    CUrlTransferProgressDlg();

    // Makes the window, without a parent; FALSE when it cannot be made.
    BOOL CreateModeless();

    void AddRow(CRequestUrlEntry* entry);
    void UpdateRow(CRequestUrlEntry* entry);
    void RemoveRow(CRequestUrlEntry* entry);
    // Cancels the selected rows' transfers (the window stays).
    void CancelSelected();

    int Count() const { return m_nCount; }
    CListCtrl& List() { return m_list; }

    // The one window of the process, or null.
    static CUrlTransferProgressDlg* s_pWindow;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override {}

private:
    int FindRow(CRequestUrlEntry* entry) const;
    void ShowCount();
    void Sort(int column);
    static int CALLBACK Compare(LPARAM a, LPARAM b, LPARAM how);
    static CString TotalText(const CRequestUrlEntry* entry);

    CListCtrl m_list;
    CString m_strCount;
    int m_nCount = 0;
    int m_nSortOrder = 1;
    pl::user::TemplateWriter m_template;
    // Texts handed to the list on demand live until the next request.
    CString m_strShown;
};
