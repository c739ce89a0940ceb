#pragma once
// The bubble-view kit: an all-round picture from a ".bub" file
// (platform/bubble/bub_format.h) shown in a window that the kit subclasses.
// Dragging with the left button turns the view, a double click zooms in a
// step (with Shift, out); the kit draws through the panorama renderer into
// its destination picture, a 32-bit DIB whose colour table holds a
// 256-colour palette for the picture. Calls answer 0 on success.
#include "platform/base/windef.h"
#include "platform/gdi/wingdi.h"

typedef struct IpxViewObject* HIPX;

#define IPX_OK 0
#define IPX_ERR_BADHANDLE 1
#define IPX_ERR_BADWINDOW 2
#define IPX_ERR_NOFILE 3
#define IPX_ERR_BADFILE 4
#define IPX_ERR_PATHTOOLONG 5
#define IPX_ERR_BADARG 6

// The longest path the kit takes (its buffer holds 128 bytes with the NUL).
#define IPX_MAX_PATH 127

// The kit's notices to the window, 0x7500 to 0x7528.
#define IPXN_FIRST 0x7500
#define IPXN_MEDIALOADED 0x7515 // a media object finished loading
#define IPXN_LAST 0x7528

// What ipxHitTest tells of a hot spot: its name first.
typedef struct tagIPXHITINFO {
    char szName[32];
    LONG left, top, right, bottom; // in the picture's pixels
    BYTE reserved[784];
} IPXHITINFO;
static_assert(sizeof(IPXHITINFO) == 832, "the hit record is 832 bytes");

// The three options are the kit's own; 1, 1, 1 is the usual set.
int ipxAttachIPIX(HWND hwnd, int opt1, int opt2, int opt3, HIPX* phView);
int ipxDetachIPIX(HIPX hView);
// The path is a Windows path; one longer than IPX_MAX_PATH is refused.
int ipxLoad(HIPX hView, LPCSTR pszPath, int flags);
int ipxResetPTRZ(HIPX hView);
// The destination picture (header, colour table, then the pixels); null before a load.
int ipxGetDestDibAddr(HIPX hView, BITMAPINFO** ppDib);
int ipxRealizePal(HIPX hView);
int ipxGetScriptState(HIPX hView, long* pState);
// *pHit is non-zero when (x, y) of the window is on a hot spot; pInfo
// (832 bytes) then names it.
int ipxHitTest(HIPX hView, int x, int y, int* pHit, void* pInfo);
// Where the view looks (degrees): for the program's checks.
int ipxGetPTRZ(HIPX hView, double* pPan, double* pTilt, double* pFov);
