#pragma once
// The main picture of a graphic record in a scrolling child window (a
// picture in the media display window, a map in the atlas): hot spots with
// their cursors and status text that open an item, play a sound or pop up
// their text, red frames around the hot spots a search found, printing with
// the title, legend and captions, and copying with the credit texts.
#include <memory>

#include "ui/windows/OVScrollWnd.h"

class CDib;
class CGrfDocument;
class CReference;
class IAudioWindow;
class IMiniArticleView;

class CGrfPictureWin : public COVScrollWnd {
    DECLARE_DYNAMIC(CGrfPictureWin)
public:
    enum { kLineStep = 10, kPageStep = 100, kMarginX = 100, kMarginY = 50 };
    enum { kSoundPicture = 582 };

    CGrfPictureWin(COLORREF crFirst, COLORREF crSecond);
    ~CGrfPictureWin() override;

    // A hidden child of pParent at (0, 0, size) showing pDoc (not owned).
    BOOL Create(CWnd* pParent, CSize size, CGrfDocument* pDoc, BOOL bBigMap, BOOL bNoBorder);
    // Shows another record; a folder that cannot be had raises the user
    // exception, a picture that cannot be read leaves the window without one.
    void SetDocument(CGrfDocument* pDoc, BOOL bKeepSize);
    // Forgets the record without showing another (its owner is deleting it).
    void ReleaseDocument();
    CGrfDocument* GetDocument() const { return m_pDoc; }
    CSize CalcWindowSize(int cxMax, int cyMax) const;
    CPalette* CreatePalette() const;
    BOOL Print();
    void CopyToClipboard();
    void StopSound();
    BOOL HasPicture() const;
    CSize GetPictureSize() const;
    CPoint GetOrigin() const { return CPoint(m_nOriginX, m_nOriginY); }

    COLORREF GetBackgroundColor() override { return m_crFirst; }
    COLORREF GetSecondaryColor() override { return m_crSecond; }
    COLORREF GetFirstColor() const { return m_crFirst; }
    COLORREF GetSecondColor() const { return m_crSecond; }

    // The window size for a picture within limits: w by h plus the borders,
    // with the scroll bars that it needs.
    static CSize CalcSizeFor(CSize picture, int cxMax, int cyMax, int nVBarWidth, int nHBarHeight,
                             int nBorderX, int nBorderY);
    // The print scale in whole percent; 0 when there is no picture to scale.
    static int PrintScale(int nPageWidth, int nHeightLeft, int nPictureWidth, int nPictureHeight);
    // The scroll position a request gives: limit when max(p, 0) reaches it.
    static int ClampScroll(int nPos, int nLimit);
    // A caption as printed: without its style marks, paragraphs on lines of their own.
    static CString PrintableText(LPCTSTR pszText);
    // The note, three blanks and the alternate caption, less the style bytes.
    static CString CreditText(const CGrfDocument& doc);
    // Whether the shown item is a sound item (the last record any window showed).
    static BOOL IsSoundItem() { return s_bSoundItem; }

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ScrollVertTo(int nPos);
    // Moves the picture to the origin (x, y), repainting what it uncovers.
    void ShiftOrigin(int x, int y);
    void MakeScreenCopy();
    void ScrollHorzTo(int nPos);
    void UpdateScrollBars();
    // The hot spot (from 1) under a client point; 0 for none.
    int HotSpotAt(CPoint point) const;
    void OpenHotSpot(int n);
    BOOL PlayHotSpotSound(DWORD dwSound);
    void ShowTextPopup(int nSection);
    void ClosePopup();
    static void PostStatus(CString* pText);
    static HCURSOR LoadProgramCursor(int nId, bool bLibraryFirst);

    COLORREF m_crFirst, m_crSecond;
    CGrfDocument* m_pDoc = nullptr;
    std::unique_ptr<CDib> m_pPicture;
    std::unique_ptr<CPalette> m_pPalette;
    std::unique_ptr<CBitmap> m_pScreenCopy; // the picture as the screen shows it
    int m_nOriginX = 0, m_nOriginY = 0;
    BOOL m_bKeepSize = TRUE;
    int m_nVLimit = 0, m_nHLimit = 0;
    int m_nVBarWidth, m_nHBarHeight;
    int m_nHotSpot = 0;
    std::unique_ptr<IAudioWindow> m_pSound;
    BOOL m_bSoundPlaying = FALSE;
    BOOL m_bBigMap = FALSE, m_bNoBorder = FALSE;
    std::unique_ptr<IMiniArticleView> m_pPopup;
    CSize m_lastSize{-1, -1};
    BOOL m_bInSize = FALSE, m_bInStop = FALSE;

    static BOOL s_bSoundItem;
    static BOOL s_bStatusCleared;
};
