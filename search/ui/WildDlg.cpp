/*
 * Shows a list of words for multiple selection and reports the chosen rows through flags in the
 * caller's memory. SetPosition and SetWords must come before DoModal, because OnInitDialog reads
 * the position, splits the text into rows and then zeroes it. OnSize does the real layout of list
 * and buttons. OnAccept sets the flag of each selected row and ends with 1, while the cancel
 * button ends with 2; RunWildDialog wraps the whole sequence.
 */
#include "search/ui/WildDlg.h"

#include "core/mainwin/PaletteSelector.h"
#include "search/ui/SearchTabWin.h"
#include "ui/controls/PointFont.h"

#include <cstring>
#include <vector>

BEGIN_MESSAGE_MAP(CWildWordList, COVListWindow)
END_MESSAGE_MAP()

CWildWordList::~CWildWordList() {
    DestroyWindow();
}

BEGIN_MESSAGE_MAP(CWildDlg, CGenericTabWinDialog)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

CWildDlg::CWildDlg() : CGenericTabWinDialog("WILDCARD WORD LIST") {}

CWildDlg::~CWildDlg() {
    // The child controls go before the dialog's own window, and OnSize checks for the emptied
    // pointers.
    m_pCancel.reset();
    m_pAccept.reset();
    m_pList.reset();
    DestroyWindow();
}

void CWildDlg::SetPosition(long x, long y) {
    m_x = x;
    m_y = y;
}

void CWildDlg::SetWords(char* pszWords, DWORD* pFlags) {
    // Just the pointers are kept, so both buffers must outlive DoModal, and the text must be
    // writable. Flags are set to 1 but not reset here; the caller clears them beforehand.
    m_pszWords = pszWords;
    m_pFlags = pFlags;
}

BOOL CWildDlg::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    auto makeButton = [this](std::unique_ptr<CDibButton>& b, LPCTSTR text, UINT id, CPoint at,
                             UINT up, UINT down) {
        b = std::make_unique<CDibButton>();
        // The 10 by 10 size is provisional: SizeToContent replaces it once the images are loaded.
        if (b->Create(text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(at, CSize(10, 10)), this,
                      id) &&
            b->LoadImages(up, down, 0, 0))
            b->SizeToContent();
    };
    makeButton(m_pCancel, "CANCEL", idCancel, CPoint(7, 221), 521, 520);
    makeButton(m_pAccept, "GO", idAccept, CPoint(96, 221), 523, 522);
    m_pList = std::make_unique<CWildWordList>();
    if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_MULTIPLESEL |
                             LBS_EXTENDEDSEL,
                         CRect(7, 27, 201, 200), this, idWordList))
        m_pList.reset();
    // This follows the creation of the children so that the WM_SIZE it causes finds them and
    // OnSize can place them.
    SetWindowPos(nullptr, m_x, m_y, kWidth, kHeight, SWP_NOZORDER);
    MakePointFont(m_font, this, 700);
    m_nWords = 0;
    if (m_pList && m_pszWords) {
        m_pList->DeleteAllItems();
        const size_t length = std::strlen(m_pszWords);
        size_t p = 0;
        while (p < length) {
            const size_t end = std::strcspn(m_pszWords + p, "|\r\n") + p;
            // Empty pieces, as between the two characters of a line end, give no row and use up no
            // flag. "A||B" yields A as row 0 and B as row 1.
            if (end > p) {
                const std::string word(m_pszWords + p, end - p);
                m_pList->AddString(word.c_str());
                ++m_nWords;
            }
            p = end + 1;
        }
        // The words are the index's own; they do not stay about in memory.
        std::memset(m_pszWords, 0, length);
    }
    return TRUE;
}

void CWildDlg::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWinDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has made the buttons.
    if (!m_pCancel || !m_pAccept || !m_pCancel->m_hWnd || !m_pAccept->m_hWnd)
        return;
    CRect b;
    m_pCancel->GetWindowRect(&b);
    const int y = cy - b.Height() - 10;
    m_pCancel->SetWindowPos(nullptr, 7, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect a;
    m_pAccept->GetWindowRect(&a);
    m_pAccept->SetWindowPos(nullptr, cx - a.Width() - 8, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The list runs from 27 below the top to 4 above the buttons. With cy 250 and buttons 20 high,
    // y is 220 and the list 189 high, ending at 216.
    if (m_pList && m_pList->m_hWnd)
        m_pList->MoveWindow(7, 27, cx - 14, y - 4 - 27);
}

void CWildDlg::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, TRUE);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    dc.TextOut(15, 9, "SELECT TERMS TO SEARCH");
    if (old)
        dc.SelectObject(old);
}

void CWildDlg::OnAccept() {
    // With nothing to choose from or nowhere to report to, the result is the same as for cancel.
    if (!m_pList || !m_pList->m_hWnd || !m_pszWords || !m_pFlags) {
        EndDialog(2);
        return;
    }
    const int items = m_pList->GetCount();
    if (items <= 0) {
        EndDialog(2);
        return;
    }
    // Room for every row, so that no selection is cut off.
    std::vector<int> selected(static_cast<size_t>(items));
    const int n = m_pList->GetSelItems(items, selected.data());
    if (n <= 0)
        return; // the reader must choose or cancel
    // The check against m_nWords keeps writes within the flags that SetWords promised.
    for (int i = 0; i < n; ++i)
        if (selected[static_cast<size_t>(i)] >= 0 && selected[static_cast<size_t>(i)] < m_nWords)
            m_pFlags[selected[static_cast<size_t>(i)]] = 1;
    EndDialog(1);
}

BOOL CWildDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == idAccept) {
            OnAccept();
            return TRUE;
        }
        if (id == idCancel) {
            EndDialog(2);
            return TRUE;
        }
    }
    return CGenericTabWinDialog::OnCommand(wParam, lParam);
}

int RunWildDialog(char* pszWords, DWORD* pFlags) {
    CWildDlg dialog;
    if (CSearchTabWin* tab = CSearchTabWin::GetSearchTab()) {
        CPoint at = tab->GetDialogPoint();
        if (CWnd* frame = AfxGetMainWnd())
            frame->ClientToScreen(&at);
        dialog.SetPosition(at.x, at.y);
    }
    dialog.SetWords(pszWords, pFlags);
    const int result = dialog.DoModal();
    // Anything but 1, a failed DoModal included, counts as cancelled.
    return result == 1 ? 1 : 2;
}
