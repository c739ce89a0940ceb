#pragma once
// The reminder, some months after the edition came out and then every 30
// days, that a newer edition exists; a window of its own run as a modal
// dialog over the start screen.
#include "platform/afx/win/afxwin.h"

class CNewEditionReminderDlg : public CWnd {
public:
    explicit CNewEditionReminderDlg(CWnd* pOwner);
    ~CNewEditionReminderDlg() override;

    // 0 scheduled now or not yet due, 1 shown, -1 switched off or unreadable.
    int CheckAndShow();
    int RunModal();
    BOOL GetShowAgain() const { return m_bShowAgain; }

    // The maker's new-edition page and customer-service numbers.
    static const char* const kWebAddress;
    static const char* const kPhoneNorthAmerica;
    static const char* const kPhoneUnitedKingdom;
    static const char* const kPhoneElsewhere;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnOK();
    void OnCheck();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bShowAgain = TRUE;
    CWnd* m_pOwner;
    CButton m_ok;
    CButton m_check;
};
