#pragma once
// Movie windows: CQTWin plays one movie under the standard controller;
// CQTAudioWin is a hidden one that plays a sound file and tells the main
// window when playing starts and stops. The movie toolbox is started once for
// the program (InitializeQuickTime) and ended at its exit.
#include "core/mainwin/FeatureHost.h"
#include "platform/afx/win/afxwin.h"
#include "platform/movie/movies.h"

// 0 when the toolbox runs now, 1 when it cannot be started (the program goes
// on without movies).
short InitializeQuickTime();
void TerminateQuickTime();

class CQTWin : public CWnd {
    DECLARE_DYNAMIC(CQTWin)
public:
    CQTWin();
    ~CQTWin() override;

    BOOL Create(CWnd* pParent, const RECT& rect, DWORD dwStyle, LPCTSTR pszFile, BOOL bQTVR);
    BOOL OpenMovie(LPCTSTR pszFile, const RECT* pRect);
    void Play();
    void Stop();
    void CloseMovie();
    void ReopenMovie();
    virtual BOOL Recreate();
    BOOL DestroyWindow() override;

    BOOL IsQTVR() const { return m_bQTVR; }
    BOOL HasMovie() const { return m_mc != nullptr; }
    // Whether the controller asks for the window palette (mcFlagsUseWindowPalette).
    BOOL UsesWindowPalette() const;
    MovieController GetController() const { return m_mc; }
    const CString& GetPath() const { return m_strPath; }
    static int GetState() { return s_nState; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    static void PostPlayState(BOOL bPlaying);
    DECLARE_MESSAGE_MAP()

    CRect m_rcSaved;
    CWnd* m_pSavedParent = nullptr;
    BOOL m_bPaletteAllowed = TRUE;
    short m_nRefNum = 0;
    MovieRect m_box{};
    Movie m_movie = nullptr;
    MovieController m_mc = nullptr;
    CObject* m_pAux = nullptr;
    CString m_strPath;
    BOOL m_bQTVR = FALSE;
    BOOL m_bNoWindowPalette = FALSE;
    BOOL m_bReportedPlaying = FALSE;

    friend short InitializeQuickTime();
    friend void TerminateQuickTime();
    static int s_nState;
};

class CQTAudioWin : public CQTWin, public IAudioWindow {
    DECLARE_DYNAMIC(CQTAudioWin)
public:
    CQTAudioWin();
    ~CQTAudioWin() override;
    BOOL Create(CWnd* pParent) override;
    int Play(LPCTSTR pszFile) override;
    void Stop();
    BOOL IsSoundPlaying() const { return m_bSoundPlaying; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bSoundPlaying = FALSE;
};
