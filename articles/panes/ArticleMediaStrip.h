#pragma once
// The article's media as a film ("Article Media"): a roll-top button that
// winds the film strip out and in, two small buttons beside it that move the
// film a frame at a time (held down, once every 500 ms), and the strip with
// one thumbnail per media item. A click on a thumbnail scrolls the text to
// the item, a double click opens it. Its parent is the article window.
#include <memory>

#include "core/mainwin/FeatureHost.h"
#include "ui/controls/DibButton.h"
#include "ui/controls/RollOverButton.h"
#include "ui/thumbs/MediaListThumbnail.h"

class CArticleDocument;

class CArticleMediaStrip : public CWnd, public IFilmStripOwner, public IMediaStripHost {
    DECLARE_DYNAMIC(CArticleMediaStrip)
public:
    enum : UINT { kRollTopId = 25000, kScrollDownId = 25001, kScrollUpId = 25002 };
    enum : UINT { kRollingSound = 9029, kStartSound = 9030, kStopSound = 9031 };
    enum : UINT { kSoundThumbnail = 583, kRepeatPeriod = 500 };
    enum { kFrame = 32, kThumbWidth = 44 };
    static constexpr const char* kNoPictureMessage =
        "GIF Decoder ERROR thumbnail will show detailed information";

    CArticleMediaStrip();
    ~CArticleMediaStrip() override;

    BOOL Create(CWnd* pParent, const RECT& rect);
    using CWnd::Create;

    // Fills the film with the article's media (none: the strip is disabled).
    void LoadMedia(CArticleDocument* pDoc);

    // IMediaStripHost: what the thumbnails ask.
    void OnThumbnailClick(int nIndex) override;
    void OpenMedia(int nIndex) override;
    CDibButton* GetCheckButton() override { return m_pRollTop.get(); }

    // IFilmStripOwner: what the film asks while it rolls.
    void EnableScrollUp(BOOL bEnable, BOOL bShow) override;
    void EnableScrollDown(BOOL bEnable, BOOL bShow) override;
    void CheckRollTop() override;

    void ScrollOneFrameUp();
    void ScrollOneFrameDown();
    // The roll-top button's click: winds the film out or in, or finishes a roll.
    void OnRollTop();

    // The Home button and the window's stopping: the roll is cancelled or finished.
    void CancelScroll();
    void FinishScroll();

    IFilmStrip* GetFilm() const { return m_pFilm.get(); }
    CRollOverButton* GetRollTop() const { return m_pRollTop.get(); }
    CDibButton* GetUpButton() const { return m_pUp.get(); }
    CDibButton* GetDownButton() const { return m_pDown.get(); }
    const CRect& GetFrameRect() const { return m_rcFrame; }
    // How far the film has been stepped up, in pixels.
    int GetStepOffset() const { return m_nStepOffset; }
    UINT GetRepeatTimer() const { return m_nRepeatTimer; }
    int GetItemCount() const { return m_nItems; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnClose();
    void OnSetFocus(CWnd* pOldWnd);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CArticleDocument* Document() const;
    void KillRepeatTimer();
    // The roll-bottom button's look for where the film stands.
    void UpdateRollBottom();
    void UpdateStepButtons();

    std::unique_ptr<CRollOverButton> m_pRollTop;
    std::unique_ptr<CDibButton> m_pDown;
    std::unique_ptr<CDibButton> m_pUp;
    std::unique_ptr<IFilmStrip> m_pFilm;
    CSize m_sizeRollTop{55, 29};
    CSize m_sizeButton{13, 18};
    CRect m_rcRollTop, m_rcDown, m_rcUp, m_rcFrame;
    BOOL m_bScrollingUp = FALSE;
    BOOL m_bScrollingDown = FALSE;
    UINT m_nRepeatTimer = 0;
    int m_nRepeat = 0;
    int m_nStepOffset = 0;
    int m_nItems = 0;
    // One per program: the film sound was started while stepping up or down.
    static BOOL s_bUpSound;
    static BOOL s_bDownSound;
};
