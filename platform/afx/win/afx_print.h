#pragma once
// The framework's printing: the print and print-setup dialog (CPrintDialog)
// over PrintDlg. The application's printer choice lives in CWinApp
// (m_hDevMode, m_hDevNames, DoPrintDialog); the document calls in CDC.
#include "platform/afx/win/afx_dialog.h"
#include "platform/print/winspool.h"

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLG m_pd{};

    // IDOK or IDCANCEL. The DEVMODE and DEVNAMES blocks in m_pd are the
    // caller's (the application's when DoPrintDialog ran it).
    INT_PTR DoModal() override;
    // The default printer's settings without showing anything.
    BOOL GetDefaults();
    // The DC the dialog made (print dialog only); the caller deletes it.
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // A new DC for the chosen printer, kept in m_pd.hDC.
    HDC CreatePrinterDC();
    // Locked; valid while m_pd.hDevMode lives.
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

private:
    CString NameAt(int which) const;
};
