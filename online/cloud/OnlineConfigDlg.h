#pragma once
// The download folder ("Online file cache") and the Internet service
// provider's configuration. The folder is the caller's to set before and
// read after; the provider's configuration takes effect at once.
#include "platform/afx/win/afxwin.h"

class CCloud;

class COnlineConfigDlg : public CDialog {
public:
    enum { IDD = 175, IDC_FOLDER = 182, IDC_CONFIGURE = 183 };

    // pCloud may be NULL (no online manager); pHub the What's Online hub or NULL.
    COnlineConfigDlg(CWnd* pParent, CCloud* pCloud, CWnd* pHub);
    ~COnlineConfigDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnConfigure();
    DECLARE_MESSAGE_MAP()

private:
    CCloud* m_pCloud;
    CWnd* m_pHub;
};
