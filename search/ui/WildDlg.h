#pragma once
// The wildcard word list: the keywords that a wildcard word of the query
// matches, under "SELECT TERMS TO SEARCH"; GO reports the chosen ones as
// flags, one for each keyword in list order. Any number of keywords, and
// every selected one is reported.
#include "ui/controls/DibButton.h"
#include "ui/lists/OVListWindow.h"
#include "ui/windows/GenericTabWinDialog.h"

#include <memory>

class CWildWordList : public COVListWindow {
public:
    ~CWildWordList() override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CWildDlg : public CGenericTabWinDialog {
public:
    enum { idAccept = 200, idCancel = 2, idWordList = 505, kWidth = 208, kHeight = 276 };

    CWildDlg();
    ~CWildDlg() override;

    // Screen position of the top-left corner.
    void SetPosition(long x, long y);
    // The keywords separated by "|", carriage returns or line feeds (the
    // dialog clears the text once it has read it) and one flag per keyword.
    void SetWords(char* pszWords, DWORD* pFlags);

    BOOL OnInitDialog() override;
    CWildWordList* GetWordList() const { return m_pList.get(); }
    CDibButton* GetAcceptButton() const { return m_pAccept.get(); }
    CDibButton* GetCancelButton() const { return m_pCancel.get(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    void OnAccept();

    std::unique_ptr<CDibButton> m_pCancel;
    std::unique_ptr<CDibButton> m_pAccept;
    CFont m_font;
    std::unique_ptr<CWildWordList> m_pList;
    char* m_pszWords = nullptr;
    DWORD* m_pFlags = nullptr;
    int m_nWords = 0;
    long m_x = 0, m_y = 0;
};

// The wildcard dialog as the keyword engine runs it: placed beside the search
// tab when there is one; 1 when the reader accepted a selection, else 2.
int RunWildDialog(char* pszWords, DWORD* pFlags);
