/*
 * Finds the words of a search query that an ISpellSource calls misspelt and lets the reader
 * correct them one by one. RunSpellCheck gathers the words with CollectWords and opens the dialog
 * only if there are some; OnInitDialog then shows the first. Each Go rewrites m_strQuery, a
 * working copy, through ReplaceWord and moves m_nCurrent on, until the last word closes the dialog
 * with IDOK. The caller's string is written only after that, so leaving the dialog early drops the
 * replacements already made.
 */
#include "search/ui/SpellCheckDlg.h"

#include "core/mainwin/PaletteSelector.h"
#include "search/keyword/keyword.h"
#include "search/keyword/query_parser.h"
#include "search/ui/SearchQueryText.h"
#include "ui/controls/PointFont.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CSpellCheckDlg, CGenericTabWinDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Shared by CollectWords and ReplaceWord: a change here alters both which words are offered and
// which occurrences count as whole words.
constexpr char kDelimiters[] = " ,:;|&!\"'()[]{}/@%^<=>_`";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Covers the accented small letters of the Western code page, 0xE0 to 0xFF, except 0xF7, the
// division sign. The cast matters where char is signed: 0xE9 would otherwise be negative and fail
// the range test.
bool IsLower(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 0xE0 && u != 0xF7);
}

CString Upper(const std::string& s) {
    CString u(s.c_str());
    u.MakeUpper();
    return u;
}

} // namespace

CSpellCheckDlg::CSpellCheckDlg(CPoint ptPosition, CWnd* pWnd, ISpellSource& source)
    : CGenericTabWinDialog("SPELL CHECK"), m_ptPosition(ptPosition), m_source(source) {
    // Without a window to convert from, the point is used as screen coordinates as it stands.
    if (pWnd && pWnd->m_hWnd)
        pWnd->ClientToScreen(&m_ptPosition);
}

CSpellCheckDlg::~CSpellCheckDlg() {
    DestroyWindow();
}

BOOL CSpellCheckDlg::IsDelimiter(char c) {
    // strchr also finds the terminating zero of kDelimiters, so '\0' has to be ruled out first.
    return c != '\0' && std::strchr(kDelimiters, c) != nullptr;
}

void CSpellCheckDlg::CollectWords(const std::string& text, ISpellSource& source,
                                  std::vector<Word>& words) {
    QueryOperator op;
    std::string left, right;
    // An operator's operands are searched recursively into the same vector, left before right.
    // That keeps the order of the text and lets the duplicate test below see words from both
    // sides.
    if (SplitAtUserOperator(text, op, left, right)) {
        CollectWords(left, source, words);
        CollectWords(right, source, words);
        return;
    }
    const size_t n = text.size();
    size_t p = 0;
    while (p < n) {
        const char c = text[p];
        // A sign directly before a digit is not skipped, so in "-5" the term is measured from the
        // sign; in "- 5" the sign is passed over.
        if (IsDelimiter(c) || (c == '.' && text.compare(p, std::string::npos, ". ") == 0) ||
            ((c == '-' || c == '+' || c == '$') && !(p + 1 < n && IsDigit(text[p + 1])))) {
            ++p;
            continue;
        }
        size_t length = 0;
        // A failed measurement ends the scan of this text and keeps the words found so far. A
        // length of zero must stop it too, or p would not move and the loop would not end.
        if (!kw_term_length(text.c_str(), p, length) || length == 0)
            break;
        const CString term = Upper(text.substr(p, length));
        // Advance before the tests below, since they continue the loop.
        p += length;
        if (QueryHasWildcard(term))
            continue;
        bool known = false;
        // This remembers offered words only; a correctly spelt word that occurs twice is put to
        // the source twice.
        for (const Word& w : words)
            known = known || w.word == term;
        if (known || !source.IsMisspelt(term))
            continue;
        Word w{term, source.Suggest(term)};
        if (!w.suggestions.empty())
            words.push_back(std::move(w));
    }
}

BOOL CSpellCheckDlg::ReplaceWord(CString& strQuery, const CString& strWord,
                                 CString strReplacement) {
    BOOL replaced = FALSE;
    const int wordLength = strWord.GetLength();
    // An empty word would match at every position.
    if (wordLength == 0)
        return FALSE;
    int from = 0;
    while (from + wordLength <= strQuery.GetLength()) {
        int at = -1;
        for (int i = from; i + wordLength <= strQuery.GetLength(); ++i) {
            if (strQuery.Mid(i, wordLength).CompareNoCase(strWord) != 0)
                continue;
            // Both neighbours must be delimiters or an end of the text. In "colourful colour" the
            // match at 0 fails on the "f" after it, and the one at 10 is taken.
            const BOOL startOk = i == 0 || IsDelimiter(strQuery[i - 1]);
            const int after = i + wordLength;
            const BOOL endOk = after == strQuery.GetLength() || IsDelimiter(strQuery[after]);
            if (startOk && endOk) {
                at = i;
                break;
            }
        }
        if (at < 0)
            break;
        // The case of the occurrence: all small, a capital first, or as typed.
        if (IsLower(strQuery[at])) {
            strReplacement.MakeLower();
        } else if (at + 1 < strQuery.GetLength() && IsLower(strQuery[at + 1]) &&
                   strReplacement.GetLength() > 1) {
            CString rest = strReplacement.Mid(1);
            rest.MakeLower();
            strReplacement = strReplacement.Left(1) + rest;
        }
        strQuery = strQuery.Left(at) + strReplacement + strQuery.Mid(at + wordLength);
        replaced = TRUE;
        // Continue behind the inserted text. A replacement that contains the word itself, such as
        // "glas jar" for "glas", would otherwise be found again without end.
        from = at + strReplacement.GetLength();
    }
    return replaced;
}

BOOL CSpellCheckDlg::RunSpellCheck(CString& strQuery) {
    // Results of an earlier run are cleared, so the same object can be run again; m_nCurrent is
    // reset in OnInitDialog.
    m_words.clear();
    m_bChanged = FALSE;
    m_strQuery = strQuery;
    CollectWords(static_cast<LPCTSTR>(m_strQuery), m_source, m_words);
    if (m_words.empty())
        return FALSE;
    // Going through all words without a single replacement also counts as no change.
    if (DoModal() != IDOK || !m_bChanged)
        return FALSE;
    strQuery = m_strQuery;
    return TRUE;
}

BOOL CSpellCheckDlg::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    // Dialog units become pixels here: a quarter of the base width and an eighth of the base
    // height each. With base units of 8 by 16 the window is 294 by 276.
    const LONG units = ::GetDialogBaseUnits();
    const int cx = LOWORD(units) * 147 / 4;
    const int cy = HIWORD(units) * 138 / 8;
    // The size is set first because the controls below are laid out from the client rectangle.
    SetWindowPos(nullptr, m_ptPosition.x, m_ptPosition.y, cx, cy, SWP_NOZORDER);
    CRect client;
    GetClientRect(&client);
    m_rectText = CRect(10, 10, client.Width() - 10, 24);

    MakePointFont(m_font, this, 400, "MS Sans Serif");
    // The controls are created without WS_VISIBLE and shown together further down, once the
    // buttons have their images and size.
    const DWORD button = WS_CHILD | BS_OWNERDRAW;
    if (m_btnGo.Create("Go", button, CRect(client.Width() - 95, 25, client.Width() - 15, 49), this,
                       IDOK) &&
        m_btnGo.LoadImages(513, 512, 0, 0))
        m_btnGo.SizeToContent();
    if (m_btnCancel.Create("Cancel", button,
                           CRect(client.Width() - 95, 50, client.Width() - 15, 74), this,
                           IDCANCEL) &&
        m_btnCancel.LoadImages(511, 510, 0, 0))
        m_btnCancel.SizeToContent();
    m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 25, client.Width() - 110, 49),
                  this, idReplacement);
    m_list.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY,
                  CRect(10, 54, client.Width() - 110, client.Height() - 24), this, idSuggestions);
    for (CWnd* w : {static_cast<CWnd*>(&m_btnGo), static_cast<CWnd*>(&m_btnCancel),
                    static_cast<CWnd*>(&m_edit), static_cast<CWnd*>(&m_list)})
        if (w->m_hWnd)
            w->ShowWindow(SW_SHOW);
    m_nCurrent = 0;
    ShowCurrentWord();
    if (m_edit.m_hWnd)
        m_edit.SetFocus();
    return TRUE;
}

void CSpellCheckDlg::ShowCurrentWord() {
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_words.size()))
        return;
    const Word& w = m_words[static_cast<size_t>(m_nCurrent)];
    m_strText = CString("Words that match: ") + w.word;
    if (m_list.m_hWnd) {
        m_list.ResetContent();
        for (const CString& s : w.suggestions)
            m_list.AddString(s);
        // The list sorts its strings, so the default is read back from its top row, which need not
        // be the first entry of w.suggestions.
        m_list.SetCurSel(0);
        CString first;
        if (m_list.GetCount() > 0)
            m_list.GetText(0, first);
        if (m_edit.m_hWnd) {
            m_edit.SetWindowText(first);
            // With all the text selected, typing replaces the suggestion at once.
            m_edit.SetSel(0, -1);
        }
    }
    // The heading is painted by OnPaint, not held by a control, so a new word needs a repaint.
    if (m_hWnd)
        InvalidateRect(&m_rectText, TRUE);
}

void CSpellCheckDlg::OnGo() {
    if (m_nCurrent < static_cast<int>(m_words.size())) {
        CString replacement;
        // The edit field decides, whether its text was suggested, picked or typed. If it is empty,
        // the word is removed from the query.
        if (m_edit.m_hWnd)
            m_edit.GetWindowText(replacement);
        if (ReplaceWord(m_strQuery, m_words[static_cast<size_t>(m_nCurrent)].word, replacement))
            m_bChanged = TRUE;
    }
    // One step covers every occurrence of the word, as ReplaceWord changes them all and
    // CollectWords lists a word once.
    ++m_nCurrent;
    if (m_nCurrent < static_cast<int>(m_words.size()))
        ShowCurrentWord();
    else
        EndDialog(IDOK);
}

BOOL CSpellCheckDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDOK && code == BN_CLICKED) {
        OnGo();
        return TRUE;
    }
    if (id == idSuggestions && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        const int sel = m_list.GetCurSel();
        if (sel >= 0) {
            CString text;
            m_list.GetText(sel, text);
            m_edit.SetWindowText(text);
        }
        // The edit field has been filled by now, which OnGo relies on: a double click means pick
        // and Go in one.
        if (code == LBN_DBLCLK)
            OnGo();
        return TRUE;
    }
    return CGenericTabWinDialog::OnCommand(wParam, lParam);
}

void CSpellCheckDlg::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, TRUE);
    // The old heading is wiped first, since the text is drawn with a transparent background and a
    // shorter word would leave remains.
    dc.FillSolidRect(&m_rectText, PALETTEINDEX(56));
    dc.SetBkMode(TRANSPARENT);
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    dc.TextOut(m_rectText.left, m_rectText.top, m_strText);
    if (old)
        dc.SelectObject(old);
}
