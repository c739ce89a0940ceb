#pragma once
// The Options dialog (template 316): the drive of disc 1, the folders for
// sticky notes and for temporary files, the word processor, printing and the
// multimedia switches, read from and written to the edition section of the
// profile. Each typed field is checked when it loses the focus, and again at
// OK when it was changed since its last check (Enter in a field presses OK
// without moving the focus). Nothing typed is run, and a folder is made only
// when the reader agrees to it.
#include "platform/afx/win/afxwin.h"

class COVAppServices;

class COptionsDlg : public CDialog {
public:
    enum { IDD = 316 };
    // Control identifiers of template 316.
    enum : UINT {
        IDC_DISC1_LABEL = 1078,
        IDC_DISC1 = 1053,
        IDC_DISC2_LABEL = 1079,
        IDC_DISC2 = 1054,
        IDC_STICKY_FOLDER = 1055,
        IDC_TEMP_FOLDER = 1056,
        IDC_BROWSE_STICKY = 1057,
        IDC_BROWSE_TEMP = 1058,
        IDC_WORD_PROCESSOR = 1059,
        IDC_BROWSE_WORD_PROCESSOR = 1060,
        IDC_GRAPHICS_PRINTING = 1020,
        IDC_LIMIT_PRINT_LENGTH = 1061,
        IDC_MAX_PAGES_LABEL = 1066,
        IDC_MAX_PAGES = 1062,
        IDC_MULTIMEDIA_GROUP = 1086,
        IDC_VIDEO = 1063,
        IDC_SOUND_CLIPS = 1064,
        IDC_AUTO_AUDIO = 1065,
        IDC_PLAYBACK_GROUP = 1085,
        IDC_DVD_VIDEO = 1087,
        IDC_QUICKTIME = 1088,
    };

    explicit COptionsDlg(CWnd* pParent = nullptr);

    // The list entry that leaves the disc to the drive scan.
    static const CString& AnyDrive();

    // The checks of the typed fields; each may ask or tell the reader and
    // answers whether the value is taken. A folder gains its trailing
    // backslash; a page count above 65535 becomes "65535".
    static BOOL CheckFolder(CString& strFolder);
    static BOOL CheckWordProcessor(const CString& strFile);
    static BOOL CheckMaxPages(CString& strPages);

    // The exchanged values, in the dialog's order.
    CString m_strStickyFolder;
    CString m_strTempFolder;
    CString m_strWordProcessor;
    CString m_strMaxPages;
    BOOL m_bGraphicsPrinting = TRUE;
    BOOL m_bLimitPrintLength = FALSE;
    BOOL m_bVideo = TRUE;
    BOOL m_bSoundClips = TRUE;
    BOOL m_bAutoAudio = TRUE;
    CString m_strDisc1Drive;
    CString m_strDisc2Drive;
    CString m_strDisc1Label;
    int m_nPlaybackMethod = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    void ReadProfile(COVAppServices* pServices);
    BOOL WriteProfile(COVAppServices* pServices);
    void HidePlaybackGroup();
    void EnableMaxPages(BOOL bEnable);

    // One typed field: its control, its value and the value last accepted.
    struct Field {
        UINT nID;
        CString COptionsDlg::*pValue;
        int nCheck; // which of the three checks
        CString strAccepted;
    };
    Field* FindField(UINT nID);
    BOOL RunCheck(Field& f, CString& strValue);
    // The focus-loss check of one field.
    void CheckOnKillFocus(UINT nID);
    void OnKillFocusStickyFolder() { CheckOnKillFocus(IDC_STICKY_FOLDER); }
    void OnKillFocusTempFolder() { CheckOnKillFocus(IDC_TEMP_FOLDER); }
    void OnKillFocusWordProcessor() { CheckOnKillFocus(IDC_WORD_PROCESSOR); }
    void OnKillFocusMaxPages() { CheckOnKillFocus(IDC_MAX_PAGES); }
    void BrowseFolder(UINT nID, LPCTSTR pszTitle);
    void OnBrowseSticky();
    void OnBrowseTemp();
    void OnBrowseWordProcessor();
    void OnLimitPrintLength();
    DECLARE_MESSAGE_MAP()

    // The control objects the dialog works through.
    CButton m_btnDvdVideo;
    CStatic m_lblDisc1;
    CStatic m_lblDisc2;
    CStatic m_lblMaxPages;
    CButton m_btnBrowseWordProcessor;
    CEdit m_editWordProcessor;
    CEdit m_editMaxPages;
    CComboBox m_cbDisc1;
    CComboBox m_cbDisc2;

    Field m_fields[4];
    // A check is asking the reader, or the dialog is closing: focus changes
    // then are not the reader leaving a field.
    BOOL m_bChecking = FALSE;
    BOOL m_bEnding = FALSE;
};
