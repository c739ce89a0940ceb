#pragma once
// The windows that show the media kinds other than pictures (movies, bubble
// views, simulations) as the media display window holds them. Their
// subsystems make them; a kind that nobody makes is refused with a message.
#include "platform/afx/win/afxwin.h"

class CGrfDocument;

class IMediaItemWindow {
public:
    virtual ~IMediaItemWindow() = default;
    virtual CWnd* GetWnd() = 0;
    // Its size within the room given.
    virtual CSize CalcSize(int cxMax, int cyMax) = 0;
    // Starts a prepared item; FALSE when there is nothing to start.
    virtual BOOL Play() = 0;
    virtual void Stop() = 0;
    // Its palette, or NULL (the window then keeps the picture's).
    virtual CPalette* GetPalette() { return nullptr; }
    // A palette file to show it with when it offers no palette (a movie's
    // ".rgb" file); empty when there is none.
    virtual CString GetPaletteFile() { return CString(); }
    // Its disc went out: a kind that holds its file open lets it go and
    // answers TRUE, to be opened again by ReopenFromDisc once the disc is back.
    virtual BOOL CloseForDisc() { return FALSE; }
    virtual void ReopenFromDisc() {}
    // The media window is left (after the window was hidden) and come back
    // to (before it is shown): a kind that cannot wait hidden ends and starts again.
    virtual void Suspend() {}
    virtual void Resume() {}
};

class IMediaItemMaker {
public:
    virtual ~IMediaItemMaker() = default;
    // A new hidden child of pParent for the record's media type, or NULL when
    // it cannot be made (the maker has told the reader why).
    virtual IMediaItemWindow* MakeItemWindow(DWORD dwMediaType, CGrfDocument& doc, CWnd* pParent,
                                             const CRect& rect) = 0;
};
