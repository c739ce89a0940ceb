#pragma once
// The year dial that floats over the timeline's thumbnail view: a four-digit
// year with stepping arrows, the span (year, decade, century, millennium),
// A.D. or B.C., a subject category, or a named era from the era file. GO
// finds the items of the choice, fills the view, captions the status strip
// and hands a state to the frame's history.
#include <memory>

#include "browse/erascope/EraData.h"
#include "browse/erascope/EradialSelection.h"
#include "core/data/ReferenceList.h"
#include "platform/afx/win/afxwin.h"

class CDateEdit;
class CDib;
class CDibButton;
class CErascopeChoiceWnd;
class COVListWindow;
class CRollOverButton;
class CThumbView;
class CTimeStatWnd;
class IErascopeNeighbours;

extern const char* const StepNames[5];
extern const char* const CategoryCaptions[9];

class CEradialWnd : public CWnd {
public:
    enum { kWidth = 152, kHeight = 200, kRepeatPeriod = 100, kRepeatDelay = 8 };

    explicit CEradialWnd(IErascopeNeighbours* pNeighbours = nullptr);
    ~CEradialWnd() override;

    // The strip and the view GO fills.
    void SetPartners(CTimeStatWnd* pStrip, CThumbView* pView) {
        m_pStrip = pStrip;
        m_pView = pView;
    }

    EradialSelection* GetSelection() { return &m_selection; }
    void SetSelection(const EradialSelection* pSelection);
    // restoring = (nMsg == WM_OV_RESTORE_STATE); applies the key and runs GO.
    void ApplySelectionKey(const CString& strKey, UINT nMsg);
    static void FormatEraCaption(CString strTitle, CString& strOut);

    void OnYear();
    void OnDecade();
    void OnCentury();
    void OnMillennium();
    void OnEra();
    void OnAD();
    void OnBC();
    void OnGo();
    void OnCloseDial();
    void CloseLists();
    void SetStripCaptions();

    // What the window and the tests reach.
    CDateEdit* GetYearEdit() const { return m_pYearEdit.get(); }
    CErascopeChoiceWnd* GetEraChooser() const { return m_pEraChooser.get(); }
    CErascopeChoiceWnd* GetCategoryChooser() const { return m_pCategoryChooser.get(); }
    COVListWindow* GetEraList() const { return m_pEraList.get(); }
    COVListWindow* GetCategoryList() const { return m_pCategoryList.get(); }
    CDibButton* GetModeButton(int nMode) const;
    CDibButton* GetADButton() const { return m_pAD.get(); }
    CDibButton* GetBCButton() const { return m_pBC.get(); }
    CDibButton* GetGreyedCategories() const { return m_pGreyed.get(); }
    const CEraData& GetEraData() const { return m_eras; }
    BOOL IsRestoring() const { return m_bRestoring; }
    int GetRepeatCounter() const { return m_nRepeat; }
    BOOL IsEraListShown() const { return m_bEraListShown; }
    BOOL IsCategoryListShown() const { return m_bCategoryListShown; }
    // The title search's runs so far (the cache spares a rerun).
    int GetSearchCount() const { return m_nSearches; }

protected:
    void ReadEraFile();
    void SetMode(int nMode);
    void NormaliseYearText();
    void PostState();
    void StepYear(BOOL bUp);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnToggleCategories();
    void OnToggleEras();
    void OnEraChosen(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCategoryChosen(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    IErascopeNeighbours* m_pNeighbours;
    CTimeStatWnd* m_pStrip = nullptr;
    CThumbView* m_pView = nullptr;
    CRect m_rectPicture;
    BOOL m_bCategoryListShown = FALSE;
    BOOL m_bEraListShown = FALSE;
    CString m_strCachedKey;
    CString m_strTitle = "Erascope";
    std::unique_ptr<CReferenceList> m_pCached;
    std::unique_ptr<COVListWindow> m_pCategoryList;
    std::unique_ptr<COVListWindow> m_pEraList;
    CEraData m_eras;
    CFont m_font;
    std::unique_ptr<CDateEdit> m_pYearEdit;
    int m_nDigitPos = 2;
    BYTE m_bRestoring = FALSE;
    CRect m_rectUp, m_rectDown;
    int m_nRepeat = 0;
    BOOL m_bRepeatUp = FALSE;
    EradialSelection m_selection;
    int m_nSearches = 0;
    std::unique_ptr<CErascopeChoiceWnd> m_pCategoryChooser, m_pEraChooser;
    std::unique_ptr<CRollOverButton> m_pGo;
    std::unique_ptr<CDibButton> m_pEra, m_pDecade, m_pMillennium, m_pYear, m_pCentury, m_pAD, m_pBC,
        m_pUp, m_pDown, m_pGreyed, m_pClose;
    std::unique_ptr<CDib> m_pPicture;
};
