/*
 * Builds and runs the tabbed configuration dialog that CNetvora::Configure opens. The provider
 * page loads dialer libraries, fills a tree with the types they report and calls back into them
 * for their settings dialogs; the proxies page edits the firewall settings; the last page lists
 * component files. When a choice changes, the first two pages call the sheet, which asks both
 * whether they are valid and switches OK and Apply. The chosen provider and the proxy settings are
 * stored in the pages' OnOK.
 */
#include "connection/manager/ConfigSheet.h"

#include "connection/manager/Netvora.h"
#include "connection/manager/StringUtils.h"
#include "connection/settings/netvcmn.h"
#include "platform/afx/afx_time.h"
#include "platform/dll/dll.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Posted by the provider page to itself: the dialer search runs once the page is up.
constexpr UINT WM_CFG_SEARCH_DIALERS = WM_USER + 15;
// Both sizes are in dialog units, not pixels, and all three pages share them.
constexpr short kPageWidth = 252;
constexpr short kPageHeight = 140;

// Gives null when the module lacks the export, so callers test the result. Nothing checks F
// against the real function; a wrong type compiles and fails at the call.
template <class F> F Bind(HMODULE module, LPCSTR name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The cast is unchecked, so these pages may only be added to a CConfigSht.
CConfigSht* SheetOf(CPropertyPage* page) {
    return static_cast<CConfigSht*>(page->GetSheet());
}

// A modeless note over the foreground window while something takes a while.
class CWaitNote {
public:
    // The caller handles no messages while it works, so the note is shown and painted here at
    // once. If creation fails, the work goes on without it.
    CWaitNote(LPCSTR caption, LPCSTR text) {
        pl::user::TemplateWriter& t = m_template;
        t.Header(DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_CENTER, 0, 1, 180, 40, caption, 8,
                 "MS Sans Serif");
        t.Item(SS_CENTER, 7, 12, 166, 18, 0xFFFF, 0x0082, text);
        m_hForeground = ::GetForegroundWindow();
        m_hWnd = ::CreateDialogIndirectParam(nullptr, t.Get(), m_hForeground, nullptr, 0);
        if (m_hWnd) {
            ::ShowWindow(m_hWnd, SW_SHOW);
            ::UpdateWindow(m_hWnd);
        }
    }
    // The foreground window is enabled first, so that Windows can give activation back to it when
    // the note goes. IsWindow covers a window that closed meanwhile.
    ~CWaitNote() {
        if (m_hForeground && ::IsWindow(m_hForeground))
            ::EnableWindow(m_hForeground, TRUE);
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
    }

private:
    pl::user::TemplateWriter m_template;
    HWND m_hForeground = nullptr;
    HWND m_hWnd = nullptr;
};

// Boxes belong to the sheet, the page's top-level window.
HWND OwnerOf(CWnd* page) {
    // A message box disables its owner. With the page as owner, the sheet's tabs and buttons would
    // stay usable behind the box.
    HWND parent = ::GetParent(page->m_hWnd);
    return parent ? parent : page->m_hWnd;
}

void Tell(CWnd* page, LPCSTR text) {
    ::MessageBox(OwnerOf(page), text, "Configuration", MB_OK);
}

} // namespace

// ---------------------------------------------------------------- provider page

CCfgISPPg::CCfgISPPg(LPCSTR programFolder, IConnectionComponents& components)
    : m_components(components) {
    // Takes at most 127 characters; strncpy adds no zero when it cuts, but the last byte is still
    // zero from the member's initialiser.
    std::strncpy(m_szProgramFolder, programFolder ? programFolder : "",
                 sizeof m_szProgramFolder - 1);
    BeginTemplate("Internet Service Providers", kPageWidth, kPageHeight);
    Item(BS_GROUPBOX, 7, 7, 238, 105, 0xFFFF, "BUTTON", "Available Internet Service Providers");
    Item(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 14, 20, 224,
         86, IDC_CFG_TREE, WC_TREEVIEW, "");
    Item(BS_PUSHBUTTON | WS_TABSTOP, 178, 118, 67, 14, IDC_CFG_CONFIGURE, "BUTTON", "Configure...");
}

// The infos come from the dialers, so they are deleted while the libraries are still loaded and
// any code they need is in place. Records of repeated groups own an info too, though they have no
// tree item.
CCfgISPPg::~CCfgISPPg() {
    for (Record& r : m_records)
        delete r.info;
    m_records.clear();
    for (size_t i = 0; i < m_nDialers; ++i)
        FreeLibrary(m_hDialers[i]);
}

BOOL CCfgISPPg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_CFG_TREE, this);
    // Loading libraries can take a while. Posting lets this method return and the page appear
    // before the search begins.
    PostMessage(WM_CFG_SEARCH_DIALERS);
    return TRUE;
}

LRESULT CCfgISPPg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CFG_SEARCH_DIALERS) {
        // A repeated message must not search again: it would add every type twice.
        if (!m_bInitialized)
            FinishSearch();
        return 0;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

void CCfgISPPg::FinishSearch() {
    SearchDialers();
    const CString configured = dlrGetConfiguredIsp();
    HTREEITEM chosen = nullptr;
    // Groups and headings are passed over even if their name matches, as Configure is not offered
    // for them. The first match wins.
    for (const Record& r : m_records)
        if (r.info->m_strName == configured && r.info->m_nKind != DIALER_KIND_GROUP &&
            r.info->m_nKind != DIALER_KIND_HEADING) {
            chosen = r.item;
            break;
        }
    if (chosen)
        m_tree.SelectItem(chosen);
    const CDialerInfo* selected = Selected();
    if (selected && dlrIsThisAConnection(selected->m_strName)) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CFG_CONFIGURE), TRUE);
    } else {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CFG_CONFIGURE), FALSE);
        for (const Record& r : m_records)
            if (r.info->m_nKind == DIALER_KIND_GROUP)
                m_tree.Expand(r.item, TVE_EXPAND);
    }
    // Set before EnableOk, because the sheet skips the check of a page that is not initialized and
    // could enable OK too early.
    m_bInitialized = TRUE;
    EnableOk();
}

void CCfgISPPg::SearchDialers() {
    CWaitNote note("Configuration", "Searching for available dialers... Please wait.");
    int platform = dlrGetOS();
    if (platform == NETVORA_UNKNOWN_ERROR)
        platform = 0;
    HTREEITEM group = nullptr;
    for (const CConnectionComponent& c : m_components.Find("QDL*.DLL")) {
        const CString compat = c.m_strCompatibility;
        if (compat.IsEmpty())
            continue;
        // A "32" dialer is skipped on platform 0 and loaded on 2, a "1695" dialer the reverse, and
        // "16" is loaded on both. Other platform values take every label that is not empty.
        if (platform == 0 && compat != "16" && compat != "1695")
            continue;
        if (platform == 2 && (compat == "1695" || compat == "3295"))
            continue;
        // Beyond the handles the page keeps, further dialers are not listed.
        if (m_nDialers >= static_cast<size_t>(kMaxDialers))
            break;
        HMODULE h = m_components.Load(c.m_strFileName);
        if (!h)
            continue;
        // Kept before the exports are looked up, so the destructor frees the library even if it
        // offers no dlrInformation.
        m_hDialers[m_nDialers++] = h;
        auto information = Bind<DLR_INFORMATION>(h, "dlrInformation");
        if (!information)
            continue;
        CObArray list;
        // The dialer gets 100 null slots, and the first one left null ends its list: with slots 0
        // to 2 filled, the loop makes three records and stops at index 3.
        list.SetSize(100);
        information(&list);
        auto configure = Bind<DLR_CONFIGURE>(h, "dlrConfigure");
        auto setType = Bind<DLR_SET_CONNECTION_TYPE>(h, "dlrSetConnectionType");
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            auto* info = static_cast<CDialerInfo*>(list[i]);
            if (!info)
                break;
            Record r;
            r.configure = configure;
            r.setType = setType;
            r.info = info;
            // When an earlier dialer already added the group, this one gets a record, so that its
            // info is freed, but no tree item; its children go under the first one's item. find_if
            // meets that first record before any repeat, whose item is null.
            if (info->m_nKind == DIALER_KIND_GROUP) {
                auto same = std::find_if(m_records.begin(), m_records.end(), [&](const Record& o) {
                    return o.info->m_nKind == DIALER_KIND_GROUP &&
                           o.info->m_strName == info->m_strName;
                });
                if (same != m_records.end()) {
                    group = same->item;
                    r.item = nullptr;
                    m_records.push_back(r);
                    continue;
                }
            }
            TVINSERTSTRUCT ins{};
            // A child goes under the latest item that is not a child. Group A, children B and C,
            // then connection D give A and D at the root, with B and C under A.
            ins.hParent = info->m_nKind == DIALER_KIND_CHILD && group ? group : TVI_ROOT;
            ins.hInsertAfter = TVI_LAST;
            ins.item.mask = TVIF_TEXT | TVIF_PARAM;
            // The tree asks for the text through TVN_GETDISPINFO and hands back lParam, so the
            // info must live as long as the item.
            ins.item.pszText = LPSTR_TEXTCALLBACK;
            ins.item.lParam = reinterpret_cast<LPARAM>(info);
            r.item = m_tree.InsertItem(&ins);
            if (info->m_nKind != DIALER_KIND_CHILD)
                group = r.item;
            m_records.push_back(r);
        }
        // Slots the dialer filled beyond the first empty one are not looked at; free them.
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i] && std::none_of(m_records.begin(), m_records.end(),
                                        [&](const Record& o) { return o.info == list[i]; }))
                delete list[i];
    }
}

// Null is turned away first because records of repeated groups hold a null item, and an empty
// selection would otherwise match one of them.
CCfgISPPg::Record* CCfgISPPg::RecordOf(HTREEITEM item) const {
    if (!item)
        return nullptr;
    for (const Record& r : m_records)
        if (r.item == item)
            return const_cast<Record*>(&r);
    return nullptr;
}

const CDialerInfo* CCfgISPPg::Selected() const {
    if (!m_tree.m_hWnd)
        return nullptr;
    const Record* r = RecordOf(m_tree.GetSelectedItem());
    return r ? r->info : nullptr;
}

// A name that is not a connection passes whatever its kind; a connection name passes only as
// CONNECTION or CHILD. Null gives FALSE, so callers may read info after the test.
BOOL CCfgISPPg::Selectable(const CDialerInfo* info) {
    return info && (!dlrIsThisAConnection(info->m_strName) ||
                    info->m_nKind == DIALER_KIND_CONNECTION || info->m_nKind == DIALER_KIND_CHILD);
}

BOOL CCfgISPPg::IsValid() {
    const CDialerInfo* info = Selected();
    return Selectable(info) && dlrIsISPConfigured(info->m_strName);
}

void CCfgISPPg::EnableOk() {
    if (CConfigSht* sheet = SheetOf(this))
        sheet->EnableOkIfValid(TRUE);
}

void CCfgISPPg::SelectionChanged() {
    const CDialerInfo* info = Selected();
    const BOOL heading =
        info && (info->m_nKind == DIALER_KIND_GROUP || info->m_nKind == DIALER_KIND_HEADING);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CFG_CONFIGURE),
                   info && dlrIsThisAConnection(info->m_strName) && !heading);
    if (CConfigSht* sheet = SheetOf(this)) {
        // FALSE switches OK off at once, while TRUE still lets the sheet ask the proxies page.
        if (Selectable(info) && dlrIsISPConfigured(info->m_strName))
            sheet->EnableOkIfValid(TRUE);
        else
            sheet->EnableOkIfValid(FALSE);
    }
}

void CCfgISPPg::ConfigureSelected() {
    Record* r = RecordOf(m_tree.GetSelectedItem());
    if (!r) {
        Tell(this, CFG_TEXT_CHOOSE_FIRST);
        return;
    }
    if (!r->configure || !r->setType) {
        Tell(this, CFG_TEXT_NO_DIALOG);
        return;
    }
    CString name = r->info->m_strName;
    // All types of a library share these two functions, so the dialer must be told which one is
    // meant before its dialog opens.
    r->setType(name);
    if (r->configure() == NETVORA_CONFIG_CHANGED)
        if (CConfigSht* sheet = SheetOf(this))
            sheet->EnableOkIfValid(dlrIsISPConfigured(name));
}

// Holds the user on the page while the chosen type is not configured. Either answer returns FALSE,
// so after a finished dialog the user has to leave once more, and the test then passes.
BOOL CCfgISPPg::OnKillActive() {
    const CDialerInfo* info = Selected();
    if (Selectable(info) && !dlrIsISPConfigured(info->m_strName)) {
        if (::MessageBox(OwnerOf(this), CFG_TEXT_CONFIGURE_NOW, "Configure?", MB_YESNO) == IDYES)
            ConfigureSelected();
        return FALSE;
    }
    return TRUE;
}

void CCfgISPPg::OnOK() {
    const CDialerInfo* info = Selected();
    if (!info)
        return;
    // This is Selectable turned round, with a message. If either test fails, the stored provider
    // stays as it was.
    if (dlrIsThisAConnection(info->m_strName) && info->m_nKind != DIALER_KIND_CONNECTION &&
        info->m_nKind != DIALER_KIND_CHILD) {
        Tell(this, CFG_TEXT_NOT_VALID);
        return;
    }
    if (!dlrIsISPConfigured(info->m_strName)) {
        Tell(this, CFG_TEXT_NOT_CONFIGURED);
        return;
    }
    CString name = info->m_strName;
    CNetvora::SetConfiguredIsp(name);
}

BOOL CCfgISPPg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_CFG_CONFIGURE && HIWORD(wParam) == BN_CLICKED) {
        ConfigureSelected();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CCfgISPPg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr || hdr->idFrom != IDC_CFG_TREE)
        return CPropertyPage::OnNotify(wParam, lParam, pResult);
    switch (hdr->code) {
    case TVN_GETDISPINFO: {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(lParam);
        const auto* record = reinterpret_cast<const CDialerInfo*>(info->item.lParam);
        // The tree reads the text after this handler returns, so it is kept in a member instead of
        // a local string.
        m_strShown = record ? record->m_strName : CString();
        info->item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strShown));
        *pResult = 0;
        return TRUE;
    }
    case TVN_SELCHANGED:
        SelectionChanged();
        *pResult = 0;
        return TRUE;
    case NM_DBLCLK: {
        const CDialerInfo* info = Selected();
        // Result 1 stops the tree from also opening or closing the item; groups and headings keep
        // that behaviour.
        if (info && info->m_nKind != DIALER_KIND_GROUP && info->m_nKind != DIALER_KIND_HEADING) {
            ConfigureSelected();
            *pResult = 1;
        } else {
            *pResult = 0;
        }
        return TRUE;
    }
    default:
        return CPropertyPage::OnNotify(wParam, lParam, pResult);
    }
}

// ---------------------------------------------------------------- proxies page

CCfgAdvancedPg::CCfgAdvancedPg() {
    BeginTemplate("Proxies", kPageWidth, kPageHeight);
    Item(SS_LEFT, 7, 7, 238, 26, 0xFFFF, "STATIC",
         "Proxy servers and SOCKS servers allow you to access the Internet through a firewall.  "
         "If your network does not use a firewall, you probably do not need to configure "
         "proxies.");
    // WS_GROUP starts the set of radio buttons and the next one, on the HTTP host field, ends it,
    // so the three must stay together in this order.
    Item(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 36, 150, 10, IDC_CFG_NO_PROXY, "BUTTON",
         "&No Proxy or SOCKS Servers");
    Item(BS_AUTORADIOBUTTON, 7, 51, 60, 10, IDC_CFG_PROXY, "BUTTON", "&Proxy Server");
    Item(BS_AUTORADIOBUTTON, 7, 67, 60, 10, IDC_CFG_SOCKS, "BUTTON", "&SOCKS Server");
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 70, 49, 120, 13, IDC_CFG_HTTP_HOST,
         "EDIT", "");
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 200, 49, 45, 13, IDC_CFG_HTTP_PORT, "EDIT", "");
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 65, 120, 13, IDC_CFG_SOCKS_HOST, "EDIT", "");
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 200, 65, 45, 13, IDC_CFG_SOCKS_PORT, "EDIT", "");
    Item(SS_LEFT, 7, 84, 238, 26, 0xFFFF, "STATIC",
         "You may provide a list of domains that should be accessed directly, rather than "
         "through the proxy.  Create a list with the following format:  Host:port, ...");
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 114, 238, 13, IDC_CFG_NO_PROXY_LIST, "EDIT",
         "");
}

// A missing control gives an empty text, also before the page has its window. The extra character
// is for the closing zero.
CString CCfgAdvancedPg::Text(UINT id) const {
    HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!w)
        return CString();
    const int n = ::GetWindowTextLength(w);
    CString text;
    ::GetWindowText(w, text.GetBuffer(n + 1), n + 1);
    text.ReleaseBuffer();
    return text;
}

// The numbers are those of the stored firewall type: 0 none, 1 proxy, 2 SOCKS. OnInitDialog maps
// them back, so both must agree.
int CCfgAdvancedPg::Choice() const {
    if (IsDlgButtonChecked(IDC_CFG_SOCKS) == BST_CHECKED)
        return 2;
    if (IsDlgButtonChecked(IDC_CFG_PROXY) == BST_CHECKED)
        return 1;
    return 0;
}

BOOL CCfgAdvancedPg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const struct {
        UINT id;
        CString text;
        int limit;
    } fields[] = {{IDC_CFG_HTTP_HOST, dlrGetHttpProxy(), 256},
                  {IDC_CFG_HTTP_PORT, dlrGetHttpProxyPort(), 6},
                  {IDC_CFG_SOCKS_HOST, dlrGetSocksHost(), 256},
                  {IDC_CFG_SOCKS_PORT, dlrGetSocksHostPort(), 6},
                  {IDC_CFG_NO_PROXY_LIST, dlrGetNoProxyList(), 512}};
    for (const auto& f : fields) {
        ::SendMessage(::GetDlgItem(m_hWnd, static_cast<int>(f.id)), EM_LIMITTEXT,
                      static_cast<WPARAM>(f.limit), 0);
        ::SetDlgItemText(m_hWnd, static_cast<int>(f.id), f.text);
    }
    const int type = dlrGetFirewallType();
    // A stored type other than 1 or 2 is shown as no proxy.
    CheckRadioButton(IDC_CFG_NO_PROXY, IDC_CFG_SOCKS,
                     type == 1   ? IDC_CFG_PROXY
                     : type == 2 ? IDC_CFG_SOCKS
                                 : IDC_CFG_NO_PROXY);
    ApplyChoice();
    // Until now OnCommand ignored the EN_CHANGE messages that filling the host fields sends, and
    // the sheet left this page out of its check; hence the new check below.
    m_bInitialized = TRUE;
    if (CConfigSht* sheet = SheetOf(this))
        sheet->EnableOkIfValid(TRUE);
    return TRUE;
}

// Only the chosen server's host is required; blank ports and a blank list pass.
BOOL CCfgAdvancedPg::IsValid() const {
    switch (Choice()) {
    case 1:
        return !Text(IDC_CFG_HTTP_HOST).IsEmpty();
    case 2:
        return !Text(IDC_CFG_SOCKS_HOST).IsEmpty();
    default:
        return TRUE;
    }
}

// Choice 1 opens the HTTP pair and the list, 2 the SOCKS pair and the list, 0 nothing. Disabled
// fields keep their texts, so switching back loses nothing.
void CCfgAdvancedPg::ApplyChoice() {
    const int choice = Choice();
    auto enable = [&](UINT id, BOOL on) { ::EnableWindow(::GetDlgItem(m_hWnd, int(id)), on); };
    enable(IDC_CFG_HTTP_HOST, choice == 1);
    enable(IDC_CFG_HTTP_PORT, choice == 1);
    enable(IDC_CFG_SOCKS_HOST, choice == 2);
    enable(IDC_CFG_SOCKS_PORT, choice == 2);
    enable(IDC_CFG_NO_PROXY_LIST, choice != 0);
    m_strHttpHost = Text(IDC_CFG_HTTP_HOST);
    m_strHttpPort = Text(IDC_CFG_HTTP_PORT);
    m_strSocksHost = Text(IDC_CFG_SOCKS_HOST);
    m_strSocksPort = Text(IDC_CFG_SOCKS_PORT);
    m_strNoProxy = Text(IDC_CFG_NO_PROXY_LIST);
    if (CConfigSht* sheet = SheetOf(this))
        sheet->EnableOkIfValid(IsValid());
}

BOOL CCfgAdvancedPg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if ((id == IDC_CFG_NO_PROXY || id == IDC_CFG_PROXY || id == IDC_CFG_SOCKS) &&
        code == BN_CLICKED) {
        ApplyChoice();
        return TRUE;
    }
    if ((id == IDC_CFG_HTTP_HOST || id == IDC_CFG_SOCKS_HOST) && code == EN_CHANGE &&
        m_bInitialized) {
        ApplyChoice();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CCfgAdvancedPg::OnOK() {
    // A page never opened has no window, and Text would return empty strings that wipe the stored
    // settings.
    if (!m_hWnd)
        return;
    dlrSetHttpProxy(Text(IDC_CFG_HTTP_HOST));
    dlrSetHttpProxyPort(Text(IDC_CFG_HTTP_PORT));
    dlrSetSocksHost(Text(IDC_CFG_SOCKS_HOST));
    dlrSetSocksHostPort(Text(IDC_CFG_SOCKS_PORT));
    dlrSetNoProxyList(Text(IDC_CFG_NO_PROXY_LIST));
    dlrSetFirewallType(Choice());
}

// ---------------------------------------------------------------- about page

CCfgAboutPg::CCfgAboutPg(LPCSTR programFolder, IConnectionComponents& components)
    : m_source(components) {
    std::strncpy(m_szProgramFolder, programFolder ? programFolder : "",
                 sizeof m_szProgramFolder - 1);
    BeginTemplate("About", kPageWidth, kPageHeight);
    Item(LVS_REPORT | WS_BORDER | WS_TABSTOP, 7, 7, 238, 126, IDC_CFG_COMPONENTS, WC_LISTVIEW, "");
}

BOOL CCfgAboutPg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_CFG_COMPONENTS, this);
    static const char* const kHeads[] = {"Component", "File", "Product", "Size", "Date", "Time"};
    for (int i = 0; i < 6; ++i)
        m_list.InsertColumn(i, kHeads[i], LVCFMT_LEFT, 40);
    m_components.clear();
    for (LPCSTR pattern : {"QDL*.DLL", "ISP*.DLL", "NETV*.DLL", "NVT*.DLL"})
        for (const CConnectionComponent& c : m_source.Find(pattern)) {
            Component r;
            r.name = c.m_strFileName;
            r.name.MakeLower();
            if (!r.name.IsEmpty())
                r.name.SetAt(
                    0, static_cast<char>(std::toupper(static_cast<unsigned char>(r.name[0]))));
            if (!c.m_strFileVersion.IsEmpty()) {
                r.fileVersion = "v" + c.m_strFileVersion;
                if (!c.m_strProductVersion.IsEmpty())
                    r.productVersion = "v" + c.m_strProductVersion;
            }
            r.bytes = c.m_lSize;
            r.size.Format("%d", static_cast<int>(c.m_lSize));
            r.lastWrite = c.m_tLastWrite;
            const CTime when(static_cast<int64_t>(c.m_tLastWrite));
            r.date.Format("%2d-%02d-%4d", when.GetMonth(), when.GetDay(), when.GetYear());
            // With minute 5, hour 0 gives 12:05a, hour 9 gives 9:05a, hour 12 gives 12:05p and
            // hour 13 gives 1:05p.
            const int hour = when.GetHour();
            const int minute = when.GetMinute();
            if (hour > 12)
                r.time.Format("%2d:%02dp", hour - 12, minute);
            else if (hour == 12)
                r.time.Format("%2d:%02dp", hour, minute);
            else if (hour > 0)
                r.time.Format("%2d:%02da", hour, minute);
            else
                r.time.Format("12:%02da", minute);
            m_components.push_back(r);
        }
    // The item data is the index into m_components. Sorting moves rows but not the vector, so
    // Compare still finds the right record.
    for (size_t i = 0; i < m_components.size(); ++i) {
        const Component& r = m_components[i];
        const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(i), r.name, 0, 0,
                                          0, static_cast<LPARAM>(i));
        // Follows kHeads from its second entry, as entry c fills column c + 1.
        const CString* texts[] = {&r.fileVersion, &r.productVersion, &r.size, &r.date, &r.time};
        for (int c = 0; c < 5; ++c)
            m_list.SetItemText(row, c + 1, *texts[c]);
    }
    // Each column as wide as its widest text, with room around it.
    const int pad = 2 * m_list.GetStringWidth("O");
    // Done after all rows are in. Headings are measured too, so a column of empty cells still
    // shows its title.
    for (int c = 0; c < 6; ++c) {
        int widest = m_list.GetStringWidth(kHeads[c]);
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            widest = std::max(widest, m_list.GetStringWidth(m_list.GetItemText(row, c)));
        m_list.SetColumnWidth(c, widest + pad);
    }
    return TRUE;
}

int CALLBACK CCfgAboutPg::Compare(LPARAM a, LPARAM b, LPARAM how) {
    const auto* page = reinterpret_cast<const CCfgAboutPg*>(how & ~LPARAM(0xFF));
    const int column = static_cast<int>(how & 0x7F);
    const bool ascending = (how & 0x80) != 0;
    const Component& x = page->m_components[static_cast<size_t>(a)];
    const Component& y = page->m_components[static_cast<size_t>(b)];
    auto sign = [&](int v) { return ascending ? v : -v; };
    switch (column) {
    case 0:
        return sign(::strcasecmp(x.name, y.name));
    // Equal versions are ordered by name. The tie-break goes past sign, so it runs from A to Z in
    // both directions.
    case 1: {
        const int v = std::strcmp(x.fileVersion, y.fileVersion);
        return v ? sign(v) : ::strcasecmp(x.name, y.name);
    }
    case 2: {
        const int v = std::strcmp(x.productVersion, y.productVersion);
        return v ? sign(v) : ::strcasecmp(x.fileVersion, y.fileVersion);
    }
    case 3:
        // Compares the numbers, since as text 9000 would come after 10000.
        return sign(x.bytes < y.bytes ? -1 : x.bytes > y.bytes ? 1 : 0);
    case 4: {
        const int v = std::strcmp(x.date, y.date);
        return sign(v ? v : std::strcmp(x.time, y.time));
    }
    default:
        return sign(std::strcmp(x.time, y.time));
    }
}

void CCfgAboutPg::Sort(int column) {
    // One flag serves all columns: the first click sorts upwards and the next downwards, even on
    // another column.
    const bool ascending = m_nSortOrder == 1;
    m_nSortOrder = ascending ? 0 : 1;
    // The page's address travels with the column; objects are aligned beyond 256.
    m_list.SortItems(&Compare, reinterpret_cast<DWORD_PTR>(this) | static_cast<DWORD_PTR>(column) |
                                   (ascending ? 0x80u : 0u));
}

BOOL CCfgAboutPg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_CFG_COMPONENTS && hdr->code == LVN_COLUMNCLICK) {
        Sort(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        *pResult = 0;
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------- the sheet

CConfigSht::CConfigSht(LPCSTR programFolder, LPCSTR caption, CWnd* parent,
                       IConnectionComponents& components, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage), m_ispPage(programFolder, components),
      m_aboutPage(programFolder, components) {
    // The order gives the page numbers for firstPage: 0 providers, 1 proxies, 2 about.
    AddPage(&m_ispPage);
    AddPage(&m_proxyPage);
    AddPage(&m_aboutPage);
}

BOOL CConfigSht::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    if (HWND help = ::GetDlgItem(m_hWnd, ID_PSHELP)) {
        ::ShowWindow(help, SW_HIDE);
        ::EnableWindow(help, FALSE);
    }
    return TRUE;
}

// FALSE disables both buttons without asking the pages. A page not yet opened has no controls to
// ask, so it does not hold OK back.
void CConfigSht::EnableOkIfValid(BOOL enable) {
    BOOL on = FALSE;
    if (enable)
        on = (!m_ispPage.IsInitialized() || m_ispPage.IsValid()) &&
             (!m_proxyPage.IsInitialized() || m_proxyPage.IsValid());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), on);
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), on);
}

int CNetvora::Configure() {
    CString isp = dlrGetConfiguredIsp();
    // Has to come before DoModal, because FinishSearch reads the configured provider again to
    // choose the tree item.
    if (dlrGetSupportDll(isp).IsEmpty())
        dlrSetDefaultConnection();
    CConfigSht sheet(m_szProgramFolder, "Configuration", CWnd::GetForegroundWindow(),
                     *m_pComponents);
    return sheet.DoModal() == IDOK ? NETVORA_CONFIG_CHANGED : NETVORA_CONFIG_UNCHANGED;
}
