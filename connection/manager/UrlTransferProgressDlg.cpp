/*
 * Shows running transfers as rows of a modeless window, driven by the states that
 * CNetvora::DefaultCallbackFunction receives. A begin state creates the window if there is none
 * and adds a row, a progress state rewrites that row, and an end state removes it and destroys the
 * window once no rows are counted. Cancel and error states are turned into an end and sent through
 * the request's callback again. A row carries its entry's address as item data, by which updating,
 * sorting and cancelling find the entry, so an entry must stay valid while its row exists.
 */
#include "connection/manager/UrlTransferProgressDlg.h"

#include "connection/manager/Netvora.h"
#include "connection/manager/StringUtils.h"

#include <strings.h>

namespace {
// The ordinal by which a dialog template names the predefined static control class.
constexpr WORD kStatic = 0x0082;
} // namespace

CUrlTransferProgressDlg* CUrlTransferProgressDlg::s_pWindow = nullptr;

CUrlTransferProgressDlg::CUrlTransferProgressDlg() {
    pl::user::TemplateWriter& t = m_template;
    t.Header(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 3, 300, 120,
             "URL Transfer Progress", 8, "MS Sans Serif");
    t.Item(SS_LEFT, 7, 7, 120, 9, 0xFFFF, kStatic, "Number of transfers in progress:");
    t.Item(SS_LEFT, 130, 7, 40, 9, IDC_TRANSFER_COUNT, kStatic, "");
    // A dialog item has to start on a DWORD boundary, and the list view's item is written field by
    // field from here.
    t.Align();
    // The list view is named by its class, not by a number.
    t.Dword(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_CHILD | WS_VISIBLE);
    t.Dword(0);
    // Position, size and id: 7 + 286 leaves 7 units of the 300 wide dialog on the right, and 20 +
    // 93 leaves 7 of the 120 below.
    for (WORD w : {WORD(7), WORD(20), WORD(286), WORD(93), WORD(IDC_TRANSFER_LIST)})
        t.Word(w);
    t.Text(WC_LISTVIEW);
    t.Text("");
    // No creation data follows the item.
    t.Word(0);
}

BOOL CUrlTransferProgressDlg::CreateModeless() {
    return CreateIndirect(m_template.Get(), nullptr);
}

BOOL CUrlTransferProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_TRANSFER_LIST, this);
    CRect r;
    m_list.GetClientRect(&r);
    // Three equal columns, each 4 pixels short of a third: a client width of 300 gives 96 each,
    // 288 in all, so they fit without horizontal scrolling.
    const int width = r.Width() / 3 - 4;
    m_list.InsertColumn(0, "URL", LVCFMT_LEFT, width);
    m_list.InsertColumn(1, "Current Bytes", LVCFMT_LEFT, width);
    m_list.InsertColumn(2, "Total Bytes", LVCFMT_LEFT, width);
    return TRUE;
}

CString CUrlTransferProgressDlg::TotalText(const CRequestUrlEntry* entry) {
    // -1 marks a size that is not known; other values get commas, so 1234567 reads "1,234,567".
    if (entry->m_lTotalBytes == -1)
        return "Unknown size";
    return FormatWithCommas(LongToCString(entry->m_lTotalBytes));
}

void CUrlTransferProgressDlg::ShowCount() {
    m_strCount = LongToCString(static_cast<long>(m_nCount));
    SetDlgItemText(IDC_TRANSFER_COUNT, m_strCount);
}

void CUrlTransferProgressDlg::AddRow(CRequestUrlEntry* entry) {
    ++m_nCount;
    // The raised count less one is the index after the last row, so the new row is appended. Its
    // texts are left to OnNotify until UpdateRow stores real ones.
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_nCount - 1, LPSTR_TEXTCALLBACK, 0,
                                      0, 0, reinterpret_cast<LPARAM>(entry));
    m_list.SetItemText(row, 1, LPSTR_TEXTCALLBACK);
    m_list.SetItemText(row, 2, LPSTR_TEXTCALLBACK);
    ShowCount();
    ShowWindow(SW_SHOW);
    Invalidate();
    UpdateWindow();
}

// Matches by the entry's address, so it still finds the row after a sort has moved it; negative
// when the entry has no row.
int CUrlTransferProgressDlg::FindRow(CRequestUrlEntry* entry) const {
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(entry);
    return m_list.FindItem(&find);
}

void CUrlTransferProgressDlg::UpdateRow(CRequestUrlEntry* entry) {
    const int row = FindRow(entry);
    if (row < 0)
        return;
    const CRequestUrl* request = entry->m_pRequest;
    m_list.SetItemText(row, 0, request && request->m_pURL ? *request->m_pURL : CString());
    // While a transfer is in progress the status's minor code carries the bytes received so far.
    m_list.SetItemText(row, 1, FormatWithCommas(LongToCString(entry->m_pStatus->GetMinorCode())));
    m_list.SetItemText(row, 2, TotalText(entry));
    Invalidate();
    UpdateWindow();
}

void CUrlTransferProgressDlg::RemoveRow(CRequestUrlEntry* entry) {
    const int row = FindRow(entry);
    // An entry without a row leaves the count alone, so ending the same entry twice does not count
    // down twice.
    if (row < 0)
        return;
    --m_nCount;
    m_list.DeleteItem(row);
    if (m_nCount <= 0) {
        m_nCount = 0;
        ShowCount();
        ShowWindow(SW_HIDE);
        return;
    }
    ShowCount();
    Invalidate();
    UpdateWindow();
}

BOOL CUrlTransferProgressDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr || hdr->idFrom != IDC_TRANSFER_LIST)
        return CDialog::OnNotify(wParam, lParam, pResult);
    if (hdr->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        const auto* entry = reinterpret_cast<const CRequestUrlEntry*>(info->item.lParam);
        if (!entry || !(info->item.mask & LVIF_TEXT))
            return TRUE;
        switch (info->item.iSubItem) {
        case 0:
            m_strShown = entry->m_pRequest && entry->m_pRequest->m_pURL ? *entry->m_pRequest->m_pURL
                                                                        : CString();
            break;
        case 1:
            // No byte count is shown before the first progress report; UpdateRow then replaces the
            // callback text.
            m_strShown = ' '; // a character: GCC 12 flags a literal's inlined copy (-Wrestrict)
            break;
        default:
            m_strShown = TotalText(entry);
            break;
        }
        // The list gets a pointer, not a copy, so the text must outlive this call; a local string
        // would be gone by the time it is drawn.
        info->item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strShown));
        *pResult = 0;
        return TRUE;
    }
    if (hdr->code == LVN_COLUMNCLICK) {
        Sort(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// The low byte of how is the column and bit 0x100 means ascending: 0x102 sorts by total bytes,
// smallest first, which puts unknown sizes (-1) at the top.
int CALLBACK CUrlTransferProgressDlg::Compare(LPARAM a, LPARAM b, LPARAM how) {
    const auto* x = reinterpret_cast<const CRequestUrlEntry*>(a);
    const auto* y = reinterpret_cast<const CRequestUrlEntry*>(b);
    const int column = static_cast<int>(how & 0xFF);
    const bool ascending = (how & 0x100) != 0;
    int order = 0;
    if (column == 0) {
        const char* u = x->m_pRequest && x->m_pRequest->m_pURL ? *x->m_pRequest->m_pURL : "";
        const char* v = y->m_pRequest && y->m_pRequest->m_pURL ? *y->m_pRequest->m_pURL : "";
        order = ::strcasecmp(u, v);
    } else {
        const long u = column == 1 ? x->m_lBytesSoFar : x->m_lTotalBytes;
        const long v = column == 1 ? y->m_lBytesSoFar : y->m_lTotalBytes;
        // Compared rather than subtracted, since a difference of two longs could overflow or be
        // cut to int.
        order = u < v ? -1 : u > v ? 1 : 0;
    }
    return ascending ? order : -order;
}

// The direction flips at each click whatever the column: a first click on column 0 sorts
// ascending, and a click on column 2 after it sorts descending.
void CUrlTransferProgressDlg::Sort(int column) {
    const bool ascending = m_nSortOrder == 1;
    m_nSortOrder = ascending ? 0 : 1;
    m_list.SortItems(&Compare, static_cast<DWORD_PTR>(column) | (ascending ? 0x100u : 0u));
}

void CUrlTransferProgressDlg::CancelSelected() {
    for (;;) {
        const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (row < 0)
            return;
        // Counted before the cancel, which may remove the row. With two rows selected the first
        // pass sees 2 and goes on, the second sees 1 and returns.
        const UINT selected = m_list.GetSelectedCount();
        auto* entry = reinterpret_cast<CRequestUrlEntry*>(m_list.GetItemData(row));
        if (!entry || !entry->m_pNetvora)
            return;
        // The entry may be gone once Cancel returns: nothing of it is read after.
        CNetvora* manager = entry->m_pNetvora;
        CRequestUrl* request = entry->m_pRequest;
        if (manager->Cancel(request) != NETVORA_SUCCESS || selected < 2)
            return;
        // A row the cancel did not remove would come round again.
        if (m_list.GetNextItem(-1, LVNI_SELECTED) == row &&
            m_list.GetItemData(row) == reinterpret_cast<DWORD_PTR>(entry))
            m_list.SetItemState(row, 0, LVIS_SELECTED);
    }
}

// Does not call the base class, which would end the dialog; the window goes away when the
// transfers do.
void CUrlTransferProgressDlg::OnCancel() {
    CancelSelected();
}

BOOL CUrlTransferProgressDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_TRANSFER_CANCEL) {
        CancelSelected();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CNetvora::DefaultCallbackFunction(long entryValue, long) {
    auto* entry = reinterpret_cast<CRequestUrlEntry*>(entryValue);
    if (!entry || !entry->m_pRequest || !entry->m_pStatus)
        return;
    CStatus* status = entry->m_pStatus;
    CRequestUrl* request = entry->m_pRequest;
    // Sends the same entry through the request's callback once more, now with the end state, so
    // that the end case removes its row.
    auto again = [&] {
        if (request->m_pCallback)
            request->m_pCallback(entryValue, 0);
    };
    // A reference to the static pointer, so the assignments below change s_pWindow itself.
    CUrlTransferProgressDlg*& window = CUrlTransferProgressDlg::s_pWindow;
    switch (status->GetMajorCode()) {
    case NETVORA_XFER_BEGIN:
        if (!window) {
            window = new CUrlTransferProgressDlg;
            if (!window->CreateModeless()) {
                delete window;
                window = nullptr;
                return;
            }
            CString caption;
            window->GetWindowText(caption);
            window->SetWindowText(caption + " - Default Callback Function");
        }
        window->AddRow(entry);
        return;
    case NETVORA_XFER_PROGRESS:
        if (window)
            window->UpdateRow(entry);
        return;
    case NETVORA_XFER_END:
        if (window) {
            window->RemoveRow(entry);
            if (window->Count() == 0) {
                window->DestroyWindow();
                // PostNcDestroy does nothing, so the object outlives its window and is deleted
                // here.
                delete window;
                window = nullptr;
            }
        }
        return;
    case NETVORA_XFER_CANCEL:
        status->SetXferEnd();
        again();
        return;
    case NETVORA_FILE_ERROR: {
        CString text;
        // The text is made before SetXferEnd changes the status it is read from.
        text.Format("File error %d occurred.", static_cast<int>(status->GetMinorCode()));
        status->SetXferEnd();
        again();
        // The entry is not read once the box pumps messages.
        ::MessageBox(nullptr, text, nullptr, MB_OK);
        return;
    }
    default: {
        const CString text = status->GetErrorDescription();
        status->SetXferEnd();
        again();
        ::MessageBox(nullptr, text, nullptr, MB_OK);
        return;
    }
    }
}
