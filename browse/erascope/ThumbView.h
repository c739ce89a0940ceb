#pragma once
// The timeline's large scrolling pane: a welcome panel until the first
// search, then the result as a grid of at most 100 thumbnails, articles and
// media interleaved. A thumbnail is made only when its cell comes into view.
#include <memory>
#include <vector>

#include "core/data/ReferenceList.h"
#include "ui/windows/OVScrollWnd.h"

class CThumbnail;
class IErascopeNeighbours;

struct ThumbSlot {
    CThumbnail* pThumb = nullptr; // owned
    CReference* pRef = nullptr;   // in the view's media or article list
    int x = 0;
    int y = 0;
};

class CThumbView : public COVScrollWnd {
public:
    enum {
        kMaxThumbs = 100,
        kCellHeight = 170,
        kMargin = 10,
        kLineStep = 25,
        kAbove = 157,
        kWelcomeLeft = 172
    };
    static constexpr DWORD kMediaMask = 0x11BE00;

    explicit CThumbView(IErascopeNeighbours* pNeighbours = nullptr);
    ~CThumbView() override;

    COLORREF GetBackgroundColor() override { return PALETTERGB(255, 249, 224); }
    COLORREF GetSecondaryColor() override { return PALETTERGB(255, 238, 166); }

    // Builds the slots from pList (the caller keeps it).
    void SetReferences(CReferenceList* pList);
    void LayoutCells(CReferenceList* pUnused = nullptr);
    void ShowVisibleThumbnails(CReferenceList* pUnused, BOOL bReposition);
    void ClearThumbnails();
    // The scroll state the dial resets before a search.
    void ResetScrollState();

    void SetWelcome(BOOL bWelcome) { m_bWelcome = bWelcome; }
    BOOL IsWelcome() const { return m_bWelcome; }
    const std::vector<ThumbSlot>& GetMediaSlots() const { return m_media; }
    const std::vector<ThumbSlot>& GetArticleSlots() const { return m_articles; }
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetScrollMaximum() const { return m_nScrollMax; }
    // The cell width for a view width.
    static int CellWidth(int nViewWidth);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    LRESULT OnThumbnailPicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void DrawWelcome(CDC* pDC, const CRect& rect);

    IErascopeNeighbours* m_pNeighbours;
    std::unique_ptr<CDC> m_pBackDC;
    CBitmap m_backBitmap;
    CBitmap* m_pOldBackBitmap = nullptr;
    CSize m_backSize;
    std::vector<ThumbSlot> m_media;
    std::vector<ThumbSlot> m_articles;
    std::unique_ptr<CReferenceList> m_pMediaList;
    std::unique_ptr<CReferenceList> m_pArticleList;
    BOOL m_bWelcome = TRUE;
    int m_nScrollMax = 0;
    int m_nHorzOffset = 0;
    int m_nLastDelta = 0;
    int m_nScrollPos = 0;
    int m_nTarget = 0;
};
