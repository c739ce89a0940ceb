#pragma once
// The dictionary tab (window 8008): the word box with its history, Go, and
// two panes in one place, the definitions and the word list, with one button
// to switch between them. A look-up runs the search engine, puts the document
// on the entry found and shows its definition. The article text and the
// other panes hand it words; it prints and copies from the pane on view.
//
// The word looked up, a word handed in, and the view on show are one for
// the program: there is one dictionary tab.
#include <memory>

#include "core/mainwin/FeatureQueries.h"
#include "dictionary/window/DictionaryDefnWin.h"
#include "dictionary/window/DictionaryPaneHost.h"
#include "dictionary/window/DictionaryWordListWin.h"
#include "ui/combo/EditCombo.h"
#include "ui/controls/DibButton.h"
#include "ui/windows/GenericTabWin.h"

class CDictionaryDoc;
class CDictionarySearch;

class CDictionaryTabWin : public CGenericTabWin,
                          public IDictionaryLookUp,
                          public IDictionaryTab,
                          public IDictionaryPaneHost {
    DECLARE_DYNAMIC(CDictionaryTabWin)
public:
    // pSearch may be null (the program without its dictionary files): every
    // word then shows the first entry.
    explicit CDictionaryTabWin(CDictionarySearch* pSearch);
    ~CDictionaryTabWin() override;

    BOOL Create(CPoint ptTopLeft, CWnd* pParent);
    using CGenericTabWin::Create;
    COLORREF GetCaptionTextColor() override { return RGB(198, 198, 222); }
    COLORREF GetInactiveCaptionTextColor() override { return RGB(255, 255, 255); }

    void LookUpWord(const CString& strWord) override;
    BOOL IsOwnWindow(HWND hWnd) override;
    void OnUpdateCopy(CCmdUI* pCmdUI) override { UpdateCopyCommand(pCmdUI); }
    void Copy() override { CopySelection(); }

    void LookUpPendingWord();
    void LookUp();
    void PositionDocument();
    void ToggleView();
    void Print() override;
    virtual void UpdateCopyCommand(CCmdUI* pCmdUI);
    virtual void CopySelection();

    CDictionaryDoc* GetDocument() override;
    void PutWord(const CString& strWord) override;
    void LookUpBoxWord(const CString& strWord) override;

    static CString GetDictionaryWord();
    static BOOL IsDefinitionsOnView();
    CEditCombo* GetWordBox() { return &m_wordBox; }
    CDictionaryDefnWin* GetDefinitionPane() { return &m_definitions; }
    CDictionaryWordListWin* GetWordListPane() { return &m_wordList; }
    CDibButton* GetGoButton() { return &m_go; }
    CDibButton* GetViewButton();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnClose();
    void OnGo();
    void OnViewSwitch();
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateChildren();
    // The headword at the top of the view on show becomes the top headword.
    BOOL FindTopHeadword();
    int Margin() const;
    // Runs f inside the guard of a handler: a user exception ends it quietly.
    template <class F> void Guarded(F&& f);

    CDictionarySearch* m_pSearch;
    CEditCombo m_wordBox;
    CDibButton m_wordListButton;
    CDibButton m_definitionsButton;
    CDibButton m_go;
    BOOL m_bJustLookedUp = FALSE;
    BOOL m_bShownOnce = FALSE;
    CFont m_editFont;
    CFont m_labelFont;
    std::unique_ptr<CDictionaryDoc> m_pDoc;
    CDictionaryDefnWin m_definitions;
    CDictionaryWordListWin m_wordList;
};
