#pragma once
// What the toolbar asks of the frame it sits in (CBaseWindow answers it).
#include "platform/afx/win/afxwin.h"

class IToolbarFrame {
public:
    virtual ~IToolbarFrame() = default;
    virtual CWnd* GetSearchTabWin() const = 0;
    virtual CWnd* GetDictionaryTabWin() const = 0;
    virtual CWnd* GetCurrentMainWin() const = 0;
    // Before the start screen comes over the frame: the media display stops
    // its media, the article window its film strip's scrolling and its sound.
    virtual void StopMediaForHome() = 0;
};
