#pragma once
// CPropertySheet and CPropertyPage: pages of controls under a row of tabs,
// with OK, Cancel, Apply and Help below. Pages are child dialogs made from
// templates in memory, each when it is first shown.
#include "platform/afx/win/afx_dialog.h"
#include "platform/user/template_writer.h"

#include <vector>

class CPropertySheet;

// Command numbers of the sheet's buttons.
#define ID_APPLY_NOW 0x3021
#define ID_PSHELP 9

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The page's template: its caption is the tab's text; items in dialog units.
    CPropertyPage() = default;

    // Starts the page's template (its items follow through Item).
    void BeginTemplate(LPCSTR caption, short cx, short cy);
    void Item(DWORD style, short x, short y, short cx, short cy, UINT id, LPCSTR className,
              LPCSTR text);
    LPCSTR GetCaption() const { return m_strCaption; }
    short Width() const { return m_cx; }
    short Height() const { return m_cy; }
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // TRUE: the page may be shown (left); FALSE keeps the page as it is.
    virtual BOOL OnSetActive() { return TRUE; }
    virtual BOOL OnKillActive() { return TRUE; }
    // Confirmed (OK or Apply) or cancelled.
    void OnOK() override {}
    void OnCancel() override {}
    virtual BOOL OnApply() {
        OnOK();
        return TRUE;
    }

protected:
    friend class CPropertySheet;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}

    CPropertySheet* m_pSheet = nullptr;
    CString m_strCaption;
    short m_cx = 0;
    short m_cy = 0;
    WORD m_nItems = 0;
    pl::user::TemplateWriter m_template;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const { return m_pages[static_cast<size_t>(nPage)]; }
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    // FALSE when the page shown now refuses to be left.
    BOOL SetActivePage(int nPage);
    INT_PTR DoModal() override;
    // The rectangle of a tab in the sheet's client coordinates.
    CRect TabRect(int nPage) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL Apply();
    void PaintTabs();

    CString m_strCaption;
    CWnd* m_pParent;
    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    UINT m_nFirst;
    pl::user::TemplateWriter m_template;
};
