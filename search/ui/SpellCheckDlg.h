#pragma once
// The spell check before a search: the query's words that the index does not
// hold (wildcard words and stop words aside) are offered, one after the
// other, with the keywords like them; Go puts the chosen word in, Cancel
// leaves the query as typed. No dialog when every word is known. The query
// and the replacements are as long as the reader makes them.
#include "search/ui/SearchTabServices.h"
#include "ui/controls/DibButton.h"
#include "ui/windows/GenericTabWinDialog.h"

#include <string>
#include <vector>

class CSpellCheckDlg : public CGenericTabWinDialog {
public:
    enum { idReplacement = 133, idSuggestions = 134 };

    struct Word {
        CString word; // upper case
        std::vector<CString> suggestions;
    };

    // ptPosition is in pWnd's client coordinates (the frame's).
    CSpellCheckDlg(CPoint ptPosition, CWnd* pWnd, ISpellSource& source);
    ~CSpellCheckDlg() override;

    // TRUE when the reader confirmed at least one replacement; the query then
    // holds the corrected text.
    BOOL RunSpellCheck(CString& strQuery);

    // The misspelt words of a text, each once, in the order they stand (the
    // operands of an operator left first).
    static void CollectWords(const std::string& text, ISpellSource& source,
                             std::vector<Word>& words);
    // Puts strReplacement in place of every whole-word occurrence of strWord
    // (letters compared without regard to case), matching each occurrence's
    // case; TRUE when one was replaced.
    static BOOL ReplaceWord(CString& strQuery, const CString& strWord, CString strReplacement);
    static BOOL IsDelimiter(char c);

    BOOL OnInitDialog() override;
    const std::vector<Word>& GetWords() const { return m_words; }
    int GetCurrentWord() const { return m_nCurrent; }
    CEdit& GetReplacementEdit() { return m_edit; }
    CListBox& GetSuggestionList() { return m_list; }
    CDibButton& GetGoButton() { return m_btnGo; }
    CDibButton& GetCancelButton() { return m_btnCancel; }
    const CString& GetText() const { return m_strText; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    void ShowCurrentWord();
    void OnGo();

    CDibButton m_btnGo;
    CDibButton m_btnCancel;
    CEdit m_edit;
    CListBox m_list;
    CFont m_font;
    CPoint m_ptPosition;
    ISpellSource& m_source;
    std::vector<Word> m_words;
    CString m_strQuery;
    BOOL m_bChanged = FALSE;
    int m_nCurrent = 0;
    CRect m_rectText;
    CString m_strText;
};
