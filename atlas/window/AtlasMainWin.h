#pragma once
// The atlas feature window (8003, "Atlas Main Window"): one map at a time in
// the Big Map picture window, under a row of five buttons, with the overlay
// control pad and, on demand, the map search and the distance calculator.
// It starts on the flat world map with its welcome banner. Maps come as
// references (the frame's open request, the history, Zoom Out); every map
// shown goes into the back and forward history with its theme.
#include <memory>
#include <vector>

#include "ui/controls/RollOverButton.h"
#include "ui/palette/PaletteMainWin.h"

class CAtlasControlPad;
class CAtlasDistanceCalculator;
class CAtlasMapSearch;
class CAtlasStateObj;
class CGrfDocument;
class CGrfPictureWin;
class CReference;
class CReferenceList;
class CStatic;
class IStickyNoteTopic;

class CAtlasMainWin : public CPaletteMainWin {
    DECLARE_DYNAMIC(CAtlasMainWin)
public:
    enum { kButtonCount = 5 };
    CAtlasMainWin();
    ~CAtlasMainWin() override;

    virtual BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;

    void Print() override;
    BOOL CanPrint() override { return m_bCanPrint; }
    void Copy() override;
    void OnUpdateCopy(CCmdUI* pCmdUI) override;
    void OnActivateMainWin(BOOL bActivate) override;
    // The frame's activation: pushes the state shown; with lParam set, opens
    // the map search too.
    LRESULT Activate(WPARAM wParam, LPARAM lParam) override;

    // Shows the map of the reference, which the window owns from here. A map
    // whose record cannot be read is dropped and the map before stays: FALSE.
    BOOL ShowMap(CReference* pRef);
    // The frame is minimised: remember where the panes are.
    void RememberChildPositions(BOOL bRestore);
    // Panel modes: 0 the map alone, 1 with the map search, 6 with the calculator.
    void SetPanelMode(int nMode);

    // What tests and the program read.
    long GetMapRin() const { return m_nMapRin; }
    const CString& GetMapTitle() const { return m_strMapTitle; }
    CGrfDocument* GetDocument() const { return m_pDoc.get(); }
    CGrfPictureWin* GetPictureWin() const { return m_pPicture.get(); }
    CAtlasMapSearch* GetMapSearch() const { return m_pMapSearch.get(); }
    CAtlasDistanceCalculator* GetCalculator() const { return m_pCalculator.get(); }
    CAtlasControlPad* GetControlPad() const { return m_pPad.get(); }
    CRollOverButton* GetButton(UINT nId);
    const CRect& GetWelcomeRect() const { return m_rectWelcome; }
    int GetButtonRowBottom() const { return m_nButtonBottom; }
    // The map's sticky-note icon, shown while the map has a note.
    CStatic* GetStickyIcon() const { return m_pStickyIcon.get(); }
    IStickyNoteTopic* GetNoteTopic() const { return m_pNotes.get(); }
    // Forgets the size handled last and the first-layout switch (tests).
    static void ResetRunState();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    LRESULT OnOpenReference(WPARAM wParam, LPARAM lParam);
    LRESULT OnRestoreState(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnZoomOutMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTogglePadMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnOptionsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnStop(WPARAM wParam, LPARAM lParam);
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnStickyNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNoteInfo(WPARAM wParam, LPARAM lParam);
    void OnOpenNote();
    void OnOverlays();
    void OnArticle();
    void OnMapSearch();
    void OnPrintCommand();
    void OnDistance();
    void OnZoomOut();
    DECLARE_MESSAGE_MAP()

private:
    void Layout(int cx, int cy);
    void LayoutPicture(BOOL bCreate);
    void LayoutMapSearch();
    void PlaceCalculator();
    void PlacePad();
    void TogglePad();
    BOOL MakeMapSearch();
    void RefreshPrintState();
    void PushState(WPARAM wParam, CAtlasStateObj* pState);
    void ShowSelf();
    BOOL IsWorldMap() const;
    void PaintWelcome(CDC& dc);
    int GapBelowButtons() const;
    void PlaceStickyIcon();
    void UpdateStickyIcon();

    int m_nClass = 0;
    CSize m_size{-1, -1};
    int m_nButtonTop = 0, m_nButtonBottom = 0;
    CRect m_rectWelcome;
    CString m_strWelcome;
    std::unique_ptr<CGrfDocument> m_pDoc;
    std::unique_ptr<CReference> m_pRef;
    std::unique_ptr<CRollOverButton> m_buttons[kButtonCount];
    BOOL m_bRestoreSearch = FALSE, m_bRestorePicture = FALSE;
    CRect m_rectSearchSaved, m_rectPictureSaved;
    CRect m_rectPicture;
    std::unique_ptr<CGrfPictureWin> m_pPicture;
    std::unique_ptr<CAtlasMapSearch> m_pMapSearch;
    std::unique_ptr<CAtlasDistanceCalculator> m_pCalculator;
    std::unique_ptr<CAtlasControlPad> m_pPad;
    std::unique_ptr<CStatic> m_pStickyIcon;
    std::unique_ptr<IStickyNoteTopic> m_pNotes;
    BOOL m_bNoteExists = FALSE;
    BOOL m_bCalculatorWasVisible = FALSE;
    BOOL m_bCanPrint = TRUE;
    // Overlay lists of maps shown before, kept while the pad's drop-down may show them.
    std::vector<std::unique_ptr<CReferenceList>> m_retiredOverlays;
    long m_nMapRin = 0;
    CString m_strMapTitle;

    static BOOL s_bFirstSearchLayout;
};
