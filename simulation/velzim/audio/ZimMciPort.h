#pragma once
// The media-device commands a sound clip sends: open a file under an alias,
// milliseconds as the time format, play a range with an end notice, stop,
// pause, status and close. Results are the device's error numbers (0 = done).
// The layer's media control interface carries them; a stage without one
// leaves its clips unplayable.
#include "platform/afx/win/afxwin.h"

// The modes a clip's status reads.
enum : DWORD {
    ZIM_MODE_NOT_READY = 524,
    ZIM_MODE_STOP = 525,
    ZIM_MODE_PLAY = 526,
    ZIM_MODE_PAUSE = 529,
    ZIM_MODE_OPEN = 530
};

class IZimMciPort {
public:
    virtual ~IZimMciPort() = default;
    // Opens pszFile under pszAlias without naming a device type; the device
    // identifier comes back in *pDeviceId.
    virtual DWORD Open(LPCSTR pszFile, LPCSTR pszAlias, HWND hNotify, UINT* pDeviceId) = 0;
    virtual DWORD SetTimeFormatMs(UINT nDevice) = 0;
    // From and to in milliseconds (bRange FALSE: from where it stands to the
    // end); a window gets the end notice; bWait returns only when it ends.
    virtual DWORD Play(UINT nDevice, BOOL bRange, DWORD dwFrom, DWORD dwTo, HWND hNotify,
                       BOOL bWait) = 0;
    virtual DWORD Stop(UINT nDevice) = 0;
    virtual DWORD Pause(UINT nDevice) = 0;
    virtual DWORD Close(UINT nDevice) = 0;
    // nItem: 1 the mode, 2 the position.
    virtual DWORD Status(UINT nDevice, DWORD nItem, DWORD* pValue) = 0;
    virtual void ErrorText(DWORD dwError, CString* pText) = 0;
};

enum : DWORD { ZIM_STATUS_MODE = 1, ZIM_STATUS_POSITION = 2 };

// The port over the layer's media control interface.
IZimMciPort* ZimDefaultMciPort();
