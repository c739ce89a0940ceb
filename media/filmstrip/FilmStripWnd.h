#pragma once
// The film strip under an article's media: a narrow column of frames, one
// thumbnail button each, above the "Film Roll Bottom" button. Rolled up only
// the bottom button shows, at the top; unrolling slides the whole film down
// 4 pixels every 15 ms, to the rolling film's sound, until every frame is in
// view, and rolling up slides it back. The window that holds the strip is an
// IFilmStripOwner: its one-frame buttons follow the roll.
#include <memory>

#include "core/mainwin/FeatureHost.h"
#include "ui/controls/DibButton.h"
#include "ui/windows/FilmStripScrollWnd.h"

class CFilmStripWnd : public CFilmStripScrollWnd, public IFilmStrip {
public:
    enum : UINT { kRollBottomId = 25001, kBottomBitmap = 334 };
    enum : UINT { kRollingSound = 9029, kStartSound = 9030, kEndSound = 9031 };
    enum { kStep = 4, kStepPeriod = 15 };

    CFilmStripWnd();
    ~CFilmStripWnd() override;

    // IFilmStrip.
    BOOL Create(CWnd* pParent, int x, int y) override;
    CWnd* GetWnd() override { return this; }
    BOOL AddFrame(CWnd* pItem, int cx, int cy) override;
    int RemoveAllFrames() override;
    int GetFrameCount() const override { return m_nControls; }
    void RollDown() override;
    void RollUp() override;
    void FinishScroll() override;
    void CancelScroll() override;
    void KillRollTimer() override;
    UINT GetTimerId() const override { return m_nScrollTimer; }
    State& GetRollState() override { return m_state; }
    void StepFilm(int dy) override;
    int GetStepped() const override { return m_nStepped; }
    int GetFrameWidth() const override { return m_sizeBottom.cx; }
    int GetRollBottomHeight() const override { return m_sizeBottom.cy; }
    CWnd* GetRollBottomButton() override;
    void SetRollBottomImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled) override;
    void SetRollBottomRect(const CRect& r) override;

    // The base's operations.
    int GetState() override { return m_state.nDirection; }
    BOOL AddControl(CWnd* pControl, int cx, int cy) override { return AddFrame(pControl, cx, cy); }
    int RemoveAllControls() override { return RemoveAllFrames(); }
    void Close(int) override { RollUp(); }
    void Open(int) override { RollDown(); }

    // The bottom button's steps: roll down, reverse or roll up.
    void Toggle();
    int ArrangeFrames() override;
    // How far the film is unrolled, in pixels.
    int GetUnrolled() const { return m_nUnrolled; }
    BOOL IsStartSoundDue() const { return m_bStartSound; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnSetFocus(CWnd* pOldWnd);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    IFilmStripOwner* Owner() const;
    // Starts the step timer and, once it runs, the film's sounds and the
    // playing notice; FALSE (nothing started) when it cannot be set.
    BOOL StartRoll(BOOL bStartSound);
    void PutBackSteps();
    void Roll(BOOL bDown, BOOL bStartSound);
    void EndRoll();
    void Step();
    // Moves the film and the bottom button by dy pixels.
    void MoveFilm(int dy);
    void PlayStartSound();
    static void PostPlaying(BOOL bPlaying);

    State m_state;
    std::unique_ptr<CDibButton> m_pBottom;
    CSize m_sizeBottom{45, 16};
    CRect m_rcBottom;
    int m_nUnrolled = 0;
    int m_nStepped = 0;
    // The distance the running roll set out to cover.
    int m_nRollDistance = 0;
    BOOL m_bStartSound = FALSE;
};
