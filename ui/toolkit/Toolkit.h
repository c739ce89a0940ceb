#pragma once
// The ToolKit panel: a column of four buttons (Print, Sticky Note, the
// highlighter switch and Taskcraft) that rolls down from under the toolbar's
// ToolKit button and back up, one 16-pixel step per tick of a multimedia
// timer whose callback only posts to the panel.
#include "ui/toolkit/MultimediaTimer.h"
#include "ui/toolkit/TKRollOverButton.h"
#include "ui/windows/FilmStripScrollWnd.h"

// The toolbar as the panel sees it.
class IToolkitOwner {
public:
    virtual ~IToolkitOwner() = default;
    virtual void ReleaseToolKitButton() = 0;
};

class CToolkit : public CFilmStripScrollWnd {
public:
    enum : UINT { idStickyNote = 2, idPrint = 3, idTaskcraft = 4, idHighlighter = 5 };
    enum : UINT { ID_FILE_PRINT = 9002 };

    CToolkit();
    ~CToolkit() override;

    BOOL Create(CWnd* pParent, int x, int y) override;
    using CFilmStripScrollWnd::Create;
    void SetOwner(IToolkitOwner* pOwner) { m_pOwner = pOwner; }

    void Toggle();
    // Shut at once, without rolling.
    void Collapse();
    void EnableButtons(BOOL bPrint, BOOL bStickyNote, BOOL bHighlighter, BOOL bTaskcraft,
                       BOOL bRemember);
    void SetHighlighterState(BOOL bOn);
    void Open(int nUnused = 0) override;
    void Close(int nUnused = 0) override;

    BOOL IsAnimating() const { return m_bAnimating; }
    BOOL IsHighlighterOn() const { return m_bHighlighterOn; }
    int GetPendingScroll() const { return m_nPendingScroll; }
    int GetButtonHeight() const { return m_nButtonHeight; }
    // The last settings given with bRemember: print, sticky note, highlighter, Taskcraft.
    const BOOL* GetRememberedSettings() const { return m_bRemembered; }
    CTKRollOverButton* GetButton(UINT nId) const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    LRESULT OnScrollStep(WPARAM wParam, LPARAM lParam);
    void OnButton(UINT nId);
    DECLARE_MESSAGE_MAP()

    void MakeButtons();
    BOOL AddButton(CTKRollOverButton* pButton, int nHeight);
    void SetHeight(int cy);
    void PostToCurrent(UINT nMsg);
    void PostToMain(UINT nMsg, WPARAM wParam, LPARAM lParam);

    int m_nButtonWidth = 0;
    int m_nButtonHeight = 0;
    int m_nFirstButtonHeight = 0;
    CTKRollOverButton* m_pStickyNote = nullptr;
    CTKRollOverButton* m_pPrint = nullptr;
    CTKRollOverButton* m_pTaskcraft = nullptr;
    CTKRollOverButton* m_pHighlighter = nullptr;
    CMultimediaTimer m_timer;
    BOOL m_bRemembered[4] = {FALSE, FALSE, FALSE, FALSE};
    BOOL m_bHighlighterOn = FALSE;
    BOOL m_bAnimating = FALSE;
    BOOL m_bPrintPending = FALSE;
    BOOL m_bStickyNotePending = FALSE;
    // Where the next button goes, above the panel's top edge.
    int m_nOffset = 0;
    IToolkitOwner* m_pOwner = nullptr;
};
