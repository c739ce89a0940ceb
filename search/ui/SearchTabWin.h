#pragma once
// The search tab (window 8007): topic mode, one entry with its history, looked
// up in the subject index; word mode, up to three words with operators, a
// scope and kind filters, searched by title. Go builds the query, lets the
// spell check correct it, runs the search, shows the hits and opens the
// first article hit at once.
#include "core/mainwin/FeatureQueries.h"
#include "search/ui/SearchQueryText.h"
#include "search/ui/SearchTabServices.h"
#include "search/ui/SearchWordEdit.h"
#include "ui/combo/DropDownCombo.h"
#include "ui/combo/EditCombo.h"
#include "ui/controls/DibButton.h"
#include "ui/controls/DigitEdit.h"
#include "ui/controls/RadioButton.h"
#include "ui/lists/OVRefListBox.h"
#include "ui/windows/GenericTabWin.h"

#include <memory>

class CSearchTabWin : public CGenericTabWin, public ISearchTab {
    DECLARE_DYNAMIC(CSearchTabWin)
public:
    enum : UINT {
        idResultList = 101,
        idWordsOption = 106,
        idSecondWord = 108,
        idThirdWord = 109,
        idGo = 110,
        idWordSwitch = 115,
        idTopicSwitch = 116,
        idFirstOperator = 117,
        idSecondOperator = 118,
        idFirstWord = 119,
        idWordCount = 120,
        idTopicEntry = 122,
        idScopeList = 123,
        idScopeOption = 124,
        idKindAll = 125,
        idKindVideos = 126,
        idKindSounds = 127,
        idKindAnimations = 128,
        idKindSimulations = 129,
        idKindPictures = 130,
        idKindArticles = 131,
        idKindAtlas = 132,
        idKindBubbles = 134,
    };
    enum : DWORD { kAllTypes = 0x11EF00, kAllBit = 0x400 };
    enum { kWidth = 213, kHeight = 402 };

    // Either service may be null: the program without its search engine
    // finds nothing and has no spell check.
    CSearchTabWin(ITabSearcher* pSearcher, ISpellSource* pSpell);
    ~CSearchTabWin() override;

    BOOL Create(CWnd* pFrame, CPoint ptPosition);
    using CGenericTabWin::Create;

    // Takes the query (a heap string) and searches it in the current mode.
    void ShowQuery(CString* pQuery);
    // The same in word (TRUE) or topic mode (the automation's keyword search).
    void SearchFor(CString* pQuery, BOOL bWord) override;
    BOOL IsSearchControl(HWND hWnd) const;
    void OpenReference(CReference* pRef);
    void OpenCurrentHit();

    // Where the spell check, the wildcard list and the no-hits message open:
    // beside the tab, in the frame's client coordinates.
    CPoint GetDialogPoint();

    // The application's one search tab (null when there is none).
    static CSearchTabWin* GetSearchTab();

    BOOL IsWordMode() const { return m_bWordMode; }
    DWORD GetTypeMask() const { return m_dwTypeMask; }
    DWORD GetKindBits() const { return m_dwKindBits; }
    BOOL IsFilterShown() const { return m_bFilterShown; }
    int GetScope() const { return m_nScope; }
    const CString& GetTopicQuery() const { return m_strTopicQuery; }
    const CString& GetWordQuery() const { return m_strWordQuery; }
    // The query the controls give now (word mode: the scope is read as well).
    CString BuildQuery();
    void Go(BOOL bRefocus = TRUE);

    COVRefListBox* GetResultList() const { return m_pResultList.get(); }
    CEditCombo* GetTopicEntry() const { return m_pTopicEntry.get(); }
    CEdit* GetWordEdit(int n) const { return m_pWords[n].get(); }
    CDropDownCombo* GetOperator(int n) const { return m_pOperators[n].get(); }
    CDropDownCombo* GetScopeList() const { return m_pScopeList.get(); }
    CRadioButton* GetScopeOption() const { return m_pScopeOption.get(); }
    CRadioButton* GetWordsOption() const { return m_pWordsOption.get(); }
    CEdit* GetWordCount() const { return m_pWordCount.get(); }
    CRadioButton* GetKindButton(UINT nId) const;
    CDibButton* GetGoButton() const { return m_pGo.get(); }
    CDibButton* GetSwitchButton() const {
        return m_bWordMode ? m_pTopicSwitch.get() : m_pWordSwitch.get();
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnSetTypeMask(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenReferenceMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrintResults(WPARAM wParam, LPARAM lParam);
    LRESULT OnHasResults(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateControls();
    void RecordControls();
    void Layout();
    // The margin follows the screen width; it stays as it was without an application.
    void UpdateMargin();
    void LayoutTopicMode(int edge, int width);
    void LayoutWordMode(int edge, int width);
    int PanelEdge() const;
    int PanelWidth();
    CRect PanelRect();

    void RunSearch(CString query);
    void ShowResults(CReferenceList* pList);
    void ShowNoHits();
    void SwitchMode(BOOL bFromButton);
    void ChooseScope(UINT nCommand);
    // The scope of the next search: the query parser's, and the one before it kept.
    void TakeScope(int nScope);
    void OnKindButton(UINT nId);
    void UpdateFilterState(DWORD dwMask);
    void CloseDropLists(CDropDownCombo* pKeep);
    CWnd* FocusControl() const;
    void FocusEntry(BOOL bSelectAll);
    void PostToFrame(UINT nMsg, WPARAM wParam, LPARAM lParam);
    CReferenceList*& ModeResults() { return m_bWordMode ? m_pWordResults : m_pTopicResults; }
    CString& ModeQuery() { return m_bWordMode ? m_strWordQuery : m_strTopicQuery; }
    const CString& OtherModeQuery() const { return m_bWordMode ? m_strTopicQuery : m_strWordQuery; }

    ITabSearcher* m_pSearcher;
    ISpellSource* m_pSpell;
    std::unique_ptr<CDibButton> m_pGo, m_pTopicSwitch, m_pWordSwitch;
    std::unique_ptr<CEditCombo> m_pTopicEntry;
    std::unique_ptr<CDropDownCombo> m_pOperators[2];
    std::unique_ptr<CDropDownCombo> m_pScopeList;
    std::unique_ptr<CRadioButton> m_pScopeOption, m_pWordsOption;
    std::unique_ptr<COVRefListBox> m_pResultList;
    std::unique_ptr<CSearchWordEdit> m_pWords[3];
    std::unique_ptr<CSearchCountEdit> m_pWordCount;
    struct KindButton {
        UINT id;
        DWORD bit;
        DWORD types;
        std::unique_ptr<CRadioButton> button;
    };
    KindButton m_kinds[9];
    HWND m_hControls[17] = {};
    CFont m_labelFont, m_kindFont, m_entryFont;
    CBrush m_background;
    CPoint m_ptPosition;
    BOOL m_bSwitching = FALSE;
    CString m_strCarried;
    DWORD m_dwTypeMask = kAllTypes;
    int m_nPreviousScope = 2, m_nScope = 2;
    CString m_strTopicQuery;
    CReferenceList* m_pTopicResults = nullptr;
    CString m_strWordQuery;
    CReferenceList* m_pWordResults = nullptr;
    BOOL m_bFilterShown = FALSE;
    CRect m_rectFilter{3, 48, 103, 62};
    int m_nMargin = 3;
    DWORD m_dwKindBits = kAllBit;
    BOOL m_bWordMode = FALSE;
    int m_nVideosWidth = 0, m_nBubblesWidth = 0, m_nPicturesWidth = 0;
};
