#pragma once
// The distance calculator pane of the atlas: two place pickers over the
// distance calculator's place list, the great-circle distance between the
// places in miles and kilometres, a globe that spins until the reader acts,
// can be steered and turns to the middle of the places, and a flat map
// rotated by quarters with the route between them.
#include <memory>
#include <utility>
#include <vector>

#include "ui/controls/RollOverButton.h"
#include "ui/dib/Dib.h"
#include "ui/globe/Globe.h"
#include "ui/windows/GenericTabWin.h"

class CAtlasDistCalcVirtualList;
class CAtlasTreeControl;

// The pickers' edit boxes hand their keys and focus to the pane.
class CAtlasDistCalcEditBox : public CEdit {
    DECLARE_DYNAMIC(CAtlasDistCalcEditBox)
public:
    explicit CAtlasDistCalcEditBox(int nPicker) : m_nPicker(nPicker) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_nPicker;
};
class CAtlasDistCalcEditBox1 : public CAtlasDistCalcEditBox {
public:
    CAtlasDistCalcEditBox1() : CAtlasDistCalcEditBox(1) {}
};
class CAtlasDistCalcEditBox2 : public CAtlasDistCalcEditBox {
public:
    CAtlasDistCalcEditBox2() : CAtlasDistCalcEditBox(2) {}
};

class CAtlasDistanceCalculator : public CGenericTabWin {
    DECLARE_DYNAMIC(CAtlasDistanceCalculator)
public:
    enum {
        kRingTimer = 11061,
        kTypeTimer1 = 11063,
        kTypeTimer2 = 11064,
        kSpinTimer = 11067,
        kBlinkTimer = 11068,
        kTurnTimer = 11070,
        kTypeDelayMs = 300,
        kSpinMs = 300,
        kBlinkMs = 900,
        kTurnFrameMs = 15,
    };
    struct Place {
        CString name;
        double lat = 0, lon = -45;
        long mapRin = 0;
        long section = 0, offset = 0, length = 0;
        CString hover, shown, drawnName;
        BOOL marker = FALSE;
        CRect markerRect, labelRect;
        UINT_PTR typeTimer = 0;
    };

    // Opens both place lists (their failure messages and user exception pass on).
    CAtlasDistanceCalculator();
    ~CAtlasDistanceCalculator() override;

    BOOL Create(int x, int y, CWnd* pParent, UINT nID);
    using CGenericTabWin::Create;
    void SetRestoreFlag(BOOL bRestore) { m_bRestore = bRestore; }
    void ReopenPlaceFiles();
    void ClosePlaceFiles();

    // What tests and the atlas read.
    const Place& GetPlace(int n) const { return m_place[n - 1]; }
    long GetMiles() const { return m_nMiles; }
    long GetKilometres() const { return m_nKm; }
    BOOL IsBothSet() const { return m_bBothSet; }
    BOOL IsSpinning() const { return m_bAutoSpin; }
    BOOL IsTurning() const { return !m_turn.empty(); }
    int GetActivePicker() const { return m_nActive; }
    int GetViewLatitude() const { return m_nViewLat; }
    int GetViewLongitude() const { return m_nViewLon; }
    int GetGlobeDiameter() const { return m_nDiameter; }
    const CRect& GetGlobeRect() const { return m_rectGlobe; }
    const CRect& GetFlatMapRect() const { return m_rectFlat; }
    CEdit& GetEdit(int n) { return n == 1 ? static_cast<CEdit&>(m_edit1) : m_edit2; }
    CAtlasTreeControl* GetList(int n) const { return m_pDrop[n - 1].get(); }
    CAtlasDistCalcVirtualList* GetPlaces(int n) const { return m_pList[n - 1].get(); }
    // Picks the place selected in list n, as a click in it does.
    void PickFromList(int n);
    // The flat map's points of both places as painted last.
    POINT GetFlatPoint(int n) const { return m_flatPoint[n - 1]; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnPickerKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnPickerFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnStop(WPARAM wParam, LPARAM lParam);
    void OnClear1();
    void OnClear2();
    void OnGoToMap1();
    void OnGoToMap2();
    void OnDrop1();
    void OnDrop2();
    void OnListClick1();
    void OnListClick2();
    void OnCloseCommand();
    void OnClose();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Stop();
    void EndAutoSpin();
    void Render();
    void Steer(CPoint point);
    void ListClick(int n);
    void Pick(int n);
    void Clear(int n);
    void GoToMap(int n);
    void Drop(int n);
    void TypeAhead(int n);
    void ComputeDistance();
    void TurnGlobe(int n);
    void StepTurn();
    void InvalidateFlatMap();
    void LayoutGlobe(int cx, int cy);
    void PaintMarkers(CDC& dc);
    void PaintCoordinateLines(CDC& dc);
    void PaintResults(CDC& dc);
    void PaintFlatMap(CDC& dc);
    void KillTimers();
    CEdit& Edit(int n) { return GetEdit(n); }
    BOOL EditHasText(int n);

    Place m_place[2];
    std::unique_ptr<CAtlasDistCalcVirtualList> m_pList[2];
    std::unique_ptr<CAtlasTreeControl> m_pDrop[2];
    CAtlasDistCalcEditBox1 m_edit1;
    CAtlasDistCalcEditBox2 m_edit2;
    std::unique_ptr<CRollOverButton> m_pClear[2], m_pGoTo[2];
    std::unique_ptr<CDibButton> m_pDropButton[2];
    CWnd* m_pOwner = nullptr;
    int m_nActive = 0;
    BOOL m_bBothSet = FALSE;
    long m_nMiles = 0, m_nKm = 0;
    CString m_strLastLat = "0.0", m_strLastLon = "-45.0";
    BOOL m_bAnimate = TRUE;
    BOOL m_bRestore = FALSE;
    CSize m_size{-1, -1};

    CGlobe m_globe;
    int m_nViewLat = 0, m_nViewLon = -45;
    int m_nDiameter = 50, m_nMargin = 7;
    CRect m_rectFrame, m_rectGlobe, m_rectView;
    CPoint m_centre;
    CRgn m_rgnGlobe, m_rgnRing, m_rgnNorth, m_rgnSouth, m_rgnEast, m_rgnWest;
    BOOL m_bRegions = FALSE;
    BOOL m_bAutoSpin = TRUE;
    UINT_PTR m_nSpinTimer = 0, m_nRingTimer = 0, m_nBlinkTimer = 0, m_nTurnTimer = 0;
    CDib m_flat;
    CDib m_panel, m_corner;
    int m_nFlatW = 0, m_nFlatH = 0;
    CRect m_rectFlat;
    POINT m_flatPoint[2] = {};
    // The frames of the turn in progress: (longitude?, value).
    std::vector<std::pair<bool, int>> m_turn;

    static BOOL s_bBlink[2];
};
