/*
 * Declares three property pages and the sheet that holds them as members. The pages call up to the
 * sheet through EnableOkIfValid, and the sheet calls back down to IsInitialized and IsValid of the
 * first two. The component source comes in by reference at construction; the provider page finds
 * and loads dialers through it and the about page lists files from it, so it must outlive the
 * sheet.
 */
#pragma once
// The configuration sheet: the provider (every connection type the
// installed dialers offer, with their own settings dialogs), the proxies,
// and the family's component files with their versions.
#include "connection/dialers/DialerContract.h"
#include "connection/manager/ConnectionComponents.h"
#include "platform/afx/win/afx_listctrl.h"
#include "platform/afx/win/afx_propsheet.h"
#include "platform/afx/win/afx_treectrl.h"

#include <list>
#include <vector>

// The ids 2025 to 2027 must stay consecutive and in this order, since CheckRadioButton is given
// only the first and the last of the range.
enum : UINT {
    IDC_CFG_TREE = 2000,
    IDC_CFG_CONFIGURE = 2011,
    IDC_CFG_NO_PROXY = 2025,
    IDC_CFG_PROXY = 2026,
    IDC_CFG_SOCKS = 2027,
    IDC_CFG_SOCKS_PORT = 2019,
    IDC_CFG_SOCKS_HOST = 2017,
    IDC_CFG_NO_PROXY_LIST = 2030,
    IDC_CFG_HTTP_HOST = 2020,
    IDC_CFG_HTTP_PORT = 2021,
    IDC_CFG_COMPONENTS = 2010,
};

// The texts the sheet shows.
#define CFG_TEXT_CHOOSE_FIRST "You must first choose an ISP before clicking the 'Configure' button."
#define CFG_TEXT_NO_DIALOG "This ISP does not have an associated 'Configuration' dialog."
#define CFG_TEXT_NOT_VALID "You have not selected a valid Internet Service Provider."
#define CFG_TEXT_NOT_CONFIGURED "The selected Internet Service Provider has not been configured."
#define CFG_TEXT_CONFIGURE_NOW                                                                     \
    "You have not finished configuring your Internet Service Provider.\n\nWould you like to do "   \
    "so now?"

class CConfigSht;

// Owns both the loaded dialer libraries and the info objects they hand over; the tree items only
// point at the infos.
class CCfgISPPg : public CPropertyPage {
public:
    CCfgISPPg(LPCSTR programFolder, IConnectionComponents& components);
    ~CCfgISPPg() override;

    BOOL IsInitialized() const { return m_bInitialized; }
    BOOL IsValid();
    // The tree's selected type, or null.
    const CDialerInfo* Selected() const;
    CTreeCtrl& Tree() { return m_tree; }
    // Counts loaded libraries, also those that offered no types.
    size_t LoadedDialers() const { return m_nDialers; }

    // At most this many dialer libraries are kept loaded.
    static constexpr int kMaxDialers = 100;

protected:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // One type reported by a dialer. The two functions belong to its library and may be null, and
    // the page deletes info. item is null for a group that an earlier dialer had already added.
    struct Record {
        DLR_CONFIGURE configure = nullptr;
        DLR_SET_CONNECTION_TYPE setType = nullptr;
        HTREEITEM item = nullptr;
        CDialerInfo* info = nullptr;
    };
    void SearchDialers();
    void FinishSearch();
    void SelectionChanged();
    void ConfigureSelected();
    Record* RecordOf(HTREEITEM item) const;
    static BOOL Selectable(const CDialerInfo* info);
    void EnableOk();

    CTreeCtrl m_tree;
    // Becomes TRUE when the dialer search has ended, not when the dialog is created.
    BOOL m_bInitialized = FALSE;
    char m_szProgramFolder[128] = {};
    IConnectionComponents& m_components;
    HMODULE m_hDialers[kMaxDialers] = {};
    // Only the first m_nDialers handles are in use, and the destructor frees just those.
    size_t m_nDialers = 0;
    std::list<Record> m_records;
    CString m_strShown;
};

class CCfgAdvancedPg : public CPropertyPage {
public:
    CCfgAdvancedPg();

    BOOL IsInitialized() const { return m_bInitialized; }
    BOOL IsValid() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyChoice();
    CString Text(UINT id) const;
    int Choice() const;

    CString m_strHttpPort;
    CString m_strHttpHost;
    CString m_strSocksHost;
    CString m_strSocksPort;
    CString m_strNoProxy;
    // Also keeps OnCommand from reacting to the texts that OnInitDialog puts in.
    BOOL m_bInitialized = FALSE;
};

class CCfgAboutPg : public CPropertyPage {
public:
    CCfgAboutPg(LPCSTR programFolder, IConnectionComponents& components);

    // The strings are the cells as shown; bytes keeps the size as a number for sorting.
    struct Component {
        CString name, size, date, time, fileVersion, productVersion;
        long bytes = 0;
        long long lastWrite = 0;
    };
    const std::vector<Component>& Components() const { return m_components; }
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void Sort(int column);
    static int CALLBACK Compare(LPARAM a, LPARAM b, LPARAM how);

    CListCtrl m_list;
    char m_szProgramFolder[128] = {};
    IConnectionComponents& m_source;
    // Rows refer to entries by index, so the order must not change while the list has rows.
    std::vector<Component> m_components;
    // Direction of the next sort: 1 upwards, 0 downwards.
    int m_nSortOrder = 1;
};

class CConfigSht : public CPropertySheet {
public:
    CConfigSht(LPCSTR programFolder, LPCSTR caption, CWnd* parent,
               IConnectionComponents& components, UINT firstPage = 0);

    // OK and Apply, enabled together when both pages allow it.
    void EnableOkIfValid(BOOL enable);

    CCfgISPPg m_ispPage;
    CCfgAdvancedPg m_proxyPage;
    CCfgAboutPg m_aboutPage;

protected:
    BOOL OnInitDialog() override;
};
