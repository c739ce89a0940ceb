#pragma once
// What the What's Online hub runs when the reader presses Update Now: one
// whole update, with the hub as the window it reports to (its update-date
// message and the panes' load messages go to the hub and its children). The
// program's top hands the hub one; without one the hub has no update.
#include "platform/afx/win/afxwin.h"

class IUpdateNowProcess {
public:
    virtual ~IUpdateNowProcess() = default;
    // bNotice: show the update notice before anything else.
    virtual void Run(CWnd* pHub, BOOL bNotice) = 0;
};
