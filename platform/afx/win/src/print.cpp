// The framework's printing: CPrintDialog, the application's printer choice
// (DoPrintDialog, GetPrinterDeviceDefaults, File Print Setup) and the
// printer calls of CDC.
#include "platform/afx/win/afxwin.h"
#include "platform/gdi/device_sink.h"

#include <cstring>

// Keeps the user's printer choice as two global memory blocks, device names and device mode, and
// turns them into a printer DC. The application object holds the blocks between uses: it fills
// them from the default printer when it has none, lends them to a CPrintDialog through m_pd and
// takes back whatever the dialog leaves there. CPrintDialog locks a block while it reads names or
// copies from it. The CDC calls pass the document and page steps on to GDI.
IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    // A caller's PD_RETURNIC would ask for an information context, which cannot be drawn on, so
    // the flag is dropped whatever dwFlags held.
    m_pd.Flags &= ~static_cast<DWORD>(PD_RETURNIC);
    m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = m_pd.nMaxPage = 1;
    m_pd.nCopies = 1;
}

// The blocks belong to whoever handed them in (the application); a DC the
// caller did not take is left to the caller as well, as the framework does.
CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal() {
    m_pd.hwndOwner = PreModal();
    BOOL ok = ::PrintDlg(&m_pd);
    PostModal();
    return ok ? IDOK : IDCANCEL;
}

// PD_RETURNDEFAULT makes PrintDlg fill the blocks for the default printer without showing a
// dialog; it requires both handles to be null on entry. The flags are put back so that a later
// DoModal on the same object still shows the dialog.
BOOL CPrintDialog::GetDefaults() {
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    BOOL ok = ::PrintDlg(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

HDC CPrintDialog::CreatePrinterDC() {
    LPDEVMODE mode = GetDevMode();
    m_pd.hDC = ::CreateDC(GetDriverName(), GetDeviceName(), GetPortName(), mode);
    if (mode)
        ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

// A non-null result is a locked block: the caller must unlock m_pd.hDevMode afterwards, as
// CreatePrinterDC and GetCopies do.
LPDEVMODE CPrintDialog::GetDevMode() const {
    return m_pd.hDevMode ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::NameAt(int which) const {
    if (!m_pd.hDevNames)
        return CString();
    SIZE_T size = ::GlobalSize(m_pd.hDevNames);
    auto* names = static_cast<const char*>(::GlobalLock(m_pd.hDevNames));
    CString out;
    // DEVNAMES is four WORDs, 8 bytes, and its offsets count from the start of the block. An
    // offset is used if it lies past that header, inside the block, and a zero follows before the
    // block's end: in a 40-byte block, offset 8 is searched for 32 bytes. Otherwise the name stays
    // empty.
    if (names && size >= sizeof(DEVNAMES)) {
        DEVNAMES head;
        std::memcpy(&head, names, sizeof(head));
        WORD at = which == 0 ? head.wDriverOffset
                             : (which == 1 ? head.wDeviceOffset : head.wOutputOffset);
        if (at >= sizeof(DEVNAMES) && at < size && std::memchr(names + at, 0, size - at))
            out = names + at;
    }
    if (names)
        ::GlobalUnlock(m_pd.hDevNames);
    return out;
}

CString CPrintDialog::GetDriverName() const {
    return NameAt(0);
}
CString CPrintDialog::GetDeviceName() const {
    return NameAt(1);
}
CString CPrintDialog::GetPortName() const {
    return NameAt(2);
}

int CPrintDialog::GetCopies() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODE mode = GetDevMode();
        int copies = mode ? mode->dmCopies : 1;
        if (mode)
            ::GlobalUnlock(m_pd.hDevMode);
        return copies;
    }
    return m_pd.nCopies;
}

// ---- The application's printer ----

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults) {
    if (m_hDevNames && !bForceDefaults)
        return;
    CPrintDialog pd(TRUE);
    // If the default printer cannot be read, the present selection stays as it was.
    if (!pd.GetDefaults())
        return;
    SelectPrinter(pd.m_pd.hDevNames, pd.m_pd.hDevMode);
}

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld) {
    if (bFreeOld) {
        // A block that comes back as the new choice must not be freed, as it is stored again
        // below.
        if (m_hDevNames && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = static_cast<HGLOBAL>(hDevNames);
    m_hDevMode = static_cast<HGLOBAL>(hDevMode);
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    // The handles are read back even after Cancel, because PrintDlg may have reallocated the
    // blocks and the old handles would then be stale.
    INT_PTR r = pPD->DoModal();
    // The dialog rewrote or made the blocks; they stay the application's.
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return static_cast<int>(r);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) {
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (!m_hDevNames || !pPrintDlg)
        return FALSE;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
    UpdatePrinterSelection(FALSE);
    CPrintDialog pd(FALSE);
    pd.m_pd.hDevMode = m_hDevMode;
    pd.m_pd.hDevNames = m_hDevNames;
    HDC h = pd.CreatePrinterDC();
    return h ? dc.Attach(h) : FALSE;
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}

void CWinApp::FreePrinterSelection() {
    if (m_hDevMode)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames)
        ::GlobalFree(m_hDevNames);
    m_hDevMode = m_hDevNames = nullptr;
}

// ---- CDC ----

BOOL CDC::IsPrinting() const {
    return m_bPrinting || pl::SinkOf(m_hDC) != nullptr;
}
int CDC::StartDoc(LPDOCINFO lpDocInfo) {
    return ::StartDoc(m_hDC, lpDocInfo);
}
int CDC::StartDoc(LPCSTR lpszDocName) {
    DOCINFO di{};
    di.cbSize = sizeof(di);
    di.lpszDocName = lpszDocName;
    return ::StartDoc(m_hDC, &di);
}
int CDC::StartPage() {
    return ::StartPage(m_hDC);
}
int CDC::EndPage() {
    return ::EndPage(m_hDC);
}
int CDC::EndDoc() {
    return ::EndDoc(m_hDC);
}
int CDC::AbortDoc() {
    return ::AbortDoc(m_hDC);
}
int CDC::SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int)) {
    return ::SetAbortProc(m_hDC, lpfn);
}
