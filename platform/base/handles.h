#pragma once
// Handles are opaque small integers wrapped in distinct pointer types, so the
// compiler keeps an HWND from being passed where an HDC belongs.
#include "platform/base/types.h"

#define OV_DECLARE_HANDLE(name)                                                                    \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name

typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;

OV_DECLARE_HANDLE(HWND);
OV_DECLARE_HANDLE(HINSTANCE);
OV_DECLARE_HANDLE(HDC);
OV_DECLARE_HANDLE(HBITMAP);
OV_DECLARE_HANDLE(HBRUSH);
OV_DECLARE_HANDLE(HPEN);
OV_DECLARE_HANDLE(HFONT);
OV_DECLARE_HANDLE(HPALETTE);
OV_DECLARE_HANDLE(HRGN);
OV_DECLARE_HANDLE(HMENU);
OV_DECLARE_HANDLE(HICON);
OV_DECLARE_HANDLE(HRSRC);
OV_DECLARE_HANDLE(HKEY);
OV_DECLARE_HANDLE(HACCEL);
OV_DECLARE_HANDLE(HHOOK);
OV_DECLARE_HANDLE(HDROP);
OV_DECLARE_HANDLE(HTASK);
OV_DECLARE_HANDLE(HMIDIOUT);
OV_DECLARE_HANDLE(HWAVEOUT);
OV_DECLARE_HANDLE(HMMIO);
typedef void* HGDIOBJ;
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HKEY* PHKEY;

// A handle's numeric value and back; the layer hands out small integers.
template <typename H> inline uintptr_t HandleValue(H h) {
    return reinterpret_cast<uintptr_t>(h);
}
template <typename H> inline H MakeHandle(uintptr_t v) {
    return reinterpret_cast<H>(v);
}

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define HFILE_ERROR (-1)
typedef int HFILE;
