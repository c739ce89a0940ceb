#pragma once
// What the online manager needs of the program's windows: the modal stop
// window that long operations run under, the What's Online hub, the main
// window and the wait cursor. The program's top answers it.
#include "online/update/UpdateStopWindow.h"
#include "platform/afx/win/afxwin.h"

#include <memory>

class IOnlineStopWindow : public IUpdateStopWindow {
public:
    // CheckForStop for a loop that has nothing to do but wait on a transfer's
    // events: the window may first sleep until a message comes.
    virtual BOOL WaitForStop() { return CheckForStop(); }
    virtual void SetStatusText(LPCTSTR pszText) = 0;
    virtual void ClearStatusText() = 0;
    virtual void ResetProgress() = 0;
};

// A stop window that only lets waiting messages through and is never
// stopped, for operations run without one of the program's.
std::unique_ptr<IOnlineStopWindow> MakePumpOnlyStopWindow();

class ICloudHost {
public:
    virtual ~ICloudHost() = default;
    // A stop window over the frame for the length of one operation.
    virtual std::unique_ptr<IOnlineStopWindow> MakeStopWindow() = 0;
    // The What's Online hub, NULL while it was never made.
    virtual CWnd* GetHubWindow() = 0;
    virtual CWnd* GetMainWindow() { return AfxGetMainWnd(); }
    virtual void SetWaitCursor(bool bOn) { (void)bOn; }
};
