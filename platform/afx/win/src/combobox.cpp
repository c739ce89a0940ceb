// CComboBox and the data exchange of combo boxes.
#include "platform/afx/win/afx_combobox.h"

#include "platform/afx/win/afx_dialog.h"

// Wraps the system combo box and moves its value between the control and a variable. The DDX
// functions get the control from the exchange object, then read or write it as m_bSaveAndValidate
// says. The two string versions share one path and differ only in the search message used when
// loading.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create("COMBOBOX", nullptr, style, r, parent, id);
}

void CComboBox::GetLBText(int i, CString& s) const {
    int n = GetLBTextLen(i);
    // CB_ERR is negative, so a bad index gives an empty string instead of a negative buffer
    // length.
    if (n < 0) {
        s.Empty();
        return;
    }
    GetLBText(i, s.GetBufferSetLength(n));
    s.ReleaseBuffer(n);
}

namespace {
bool IsDropDownList(HWND h) {
    // The combo type is a two-bit number, and CBS_DROPDOWNLIST is 3, so testing single bits would
    // also match the other types.
    return (::GetWindowLong(h, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST;
}

void LoadText(HWND h, const CString& v, UINT findMsg) {
    LPARAM text = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(v));
    int i = static_cast<int>(::SendMessage(h, findMsg, static_cast<WPARAM>(-1), text));
    // A match is selected by index. A drop-down list can show only its own items, so without a
    // match its selection is cleared.
    if (i != CB_ERR)
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else if (!IsDropDownList(h))
        ::SetWindowText(h, v); // a drop-down shows any text
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void SaveText(HWND h, CString& v) {
    int n = ::GetWindowTextLength(h);
    if (n > 0) {
        ::GetWindowText(h, v.GetBufferSetLength(n), n + 1);
        v.ReleaseBuffer(n);
    } else {
        v.Empty();
    }
}
} // namespace

namespace {
void Exchange(CDataExchange* dx, int id, CString& v, UINT findMsg) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        SaveText(h, v);
    else
        LoadText(h, v, findMsg);
}
} // namespace

void DDX_CBString(CDataExchange* dx, int id, CString& v) {
    Exchange(dx, id, v, CB_FINDSTRING);
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& v) {
    Exchange(dx, id, v, CB_FINDSTRINGEXACT);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
