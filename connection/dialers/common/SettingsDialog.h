#pragma once
// The settings dialog every plug-in shows for its current connection type:
// the browser to start (a program with its parameters, or the desktop's
// default browser) and whether one window is used at a time. A dialer with
// more to set (sessions, credentials) adds its items and its checks.
#include "connection/dialers/DialerContract.h"
#include "platform/afx/win/afx_dialog.h"
#include "platform/user/template_writer.h"

#include <functional>

// Control numbers of the browser section.
enum : UINT {
    IDC_DLR_AUTOCONFIGURE = 1000,
    IDC_DLR_ONE_WINDOW = 1009,
    IDC_DLR_PROGRAM = 2002,
    IDC_DLR_PROGRAM_BROWSE = 2003,
};

class CBrowserSettingsDialog : public CDialog {
public:
    // caption: the dialog's; defaultBox: the default-browser box's text.
    CBrowserSettingsDialog(LPCSTR caption, const DIALER_TYPE_ENTRY& type, LPCSTR defaultBox,
                           UINT defaultBoxId = 1010, UINT paramsId = 1004);

    // The default-browser box starts checked when nothing is configured yet.
    void SetFirstConfiguration(BOOL first) { m_bFirst = first; }
    // The settings are read and written under this provider name (the type's own by default).
    void SetSettingsName(LPCSTR isp) { m_strIsp = isp; }
    // Height of the items a dialer adds below the browser section (dialog units).
    void SetExtraHeight(short height) { m_nExtraHeight = height; }

    INT_PTR DoModal() override;

    CString Program() const;
    CString Parameters() const;
    BOOL UsesDefaultBrowser() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // For dialers with more to set.
    virtual void AddItems(short top) { (void)top; }
    virtual void InitItems() {}
    virtual BOOL CommandItem(UINT id, UINT code) { return (void)id, (void)code, FALSE; }
    // FALSE when a message was shown and the dialog stays.
    virtual BOOL CheckItems() { return TRUE; }
    virtual void SaveItems() {}
    // The browser fields must be filled even when the default box is checked.
    virtual BOOL ProgramAlwaysNeeded() const { return FALSE; }
    // Fills in a browser for AutoConfigure; FALSE when none is found.
    virtual BOOL AutoConfigure();

    void Item(DWORD style, short x, short y, short cx, short cy, UINT id, WORD cls, LPCSTR text);
    CString Text(UINT id) const;
    void SetText(UINT id, LPCSTR text);
    BOOL Checked(UINT id) const;
    void Enable(UINT id, BOOL enable);
    void Message(LPCSTR text);
    void EnableBrowserFields();

    CString m_strCaption;
    const DIALER_TYPE_ENTRY& m_type;
    CString m_strIsp;
    CString m_strDefaultBox;
    UINT m_nDefaultBoxId;
    UINT m_nParamsId;
    BOOL m_bFirst = FALSE;
    short m_nExtraHeight = 0;
    int m_nItems = 0;
    pl::user::TemplateWriter m_template;
};

// The texts the browser section shows.
#define DLR_TEXT_NO_BROWSER                                                                        \
    "You have not selected a Web browser. Please click the \"...\" button to locate your browser."
#define DLR_TEXT_BAD_BROWSER                                                                       \
    "The Web browser you selected is invalid. Please click the \"...\" button to locate your "     \
    "browser."
