#pragma once
// The movie window of the media display window: the record's movie (a video,
// an animation or a scene) with the record's hot spots linking from it.
#include "media/players/QTWin.h"

class CGrfDocument;

class CGrfMovieWin : public CQTWin {
    DECLARE_DYNAMIC(CGrfMovieWin)
public:
    BOOL Create(CGrfDocument* pDoc, CWnd* pParent, CRect rect);
    // The movie's path with "rgb" for its last three characters: the palette
    // the media display window shows it with.
    const CString& GetPaletteFileName() const { return m_strPaletteFile; }
    // The movie path of a record; FALSE (the reader told why) when there is none.
    static BOOL MoviePath(CGrfDocument* pDoc, CString* pPath);

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

    CGrfDocument* m_pDoc = nullptr;
    BOOL m_bCaptured = FALSE;
    CString m_strPaletteFile;
};
