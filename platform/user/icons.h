#pragma once
// Icons at a chosen size: LoadImage, DrawIconEx and the handles they share.
// (Included by winuser.h.)
#include "platform/base/windef.h"

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// IMAGE_ICON: the group icon's image best for cx by cy (0 and LR_DEFAULTSIZE:
// the system size, 32; 0 alone: the image's own size), scaled to that size.
// IMAGE_CURSOR and IMAGE_BITMAP as LoadCursor and LoadBitmap. LR_SHARED gives
// the same handle for the same resource and size. Files are not read (NULL).
HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
// Draws the icon at (x, y) in cx by cy (0: its own size, or 32 with
// DI_DEFAULTSIZE) blended over what is there; a brush fills the rectangle first.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon);
// Frees an icon LoadImage made without LR_SHARED; shared icons stay.
BOOL DestroyIcon(HICON hIcon);
