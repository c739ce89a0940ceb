#pragma once
// The small modal window in which the reader types a word to find within the
// article that is shown. It ends with kFound once the search engine found the
// word, handing over the reference that carries the hits; a word that does
// not occur is said ("Text not found.") and the window stays for another.
#include "ui/controls/DibButton.h"
#include "ui/controls/OVEdit.h"
#include "ui/windows/GenericTabWinDialog.h"

class CReference;

class CFindWin : public CGenericTabWinDialog {
    DECLARE_DYNAMIC(CFindWin)
public:
    enum { kFound = 4, IDC_WORD = 2, kWidth = 277, kHeight = 135 };
    CFindWin();
    ~CFindWin() override;

    void SetArticleRin(long nRin) { m_nArticleRin = nRin; }
    // After a result other than IDCANCEL: the reference the search engine
    // returned. The caller owns it; a second call gives NULL.
    CReference* GetFoundReference();
    BOOL OnInitDialog() override;

    // The parts, for the frame's tests and the reader's eyes.
    CEdit& GetWordField() { return m_editWord; }
    CDibButton& GetFindButton() { return m_btnFind; }
    CDibButton& GetCancelButton() { return m_btnCancel; }
    const CString& GetLastWord() const { return m_strLastWord; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnFind();
    // The two buttons along the bottom and the field under the label.
    void PlaceParts(int cx, int cy, int nFieldHeight);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CDibButton m_btnFind;
    CDibButton m_btnCancel;
    COVEdit m_editWord;
    CString m_strLastWord;
    long m_nArticleRin = 0;
    CFont m_fontLabel;
    CReference* m_pFound = nullptr;
};
