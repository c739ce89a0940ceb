#pragma once
// LoadBitmap: a bitmap resource as a device bitmap of the screen's format.
#include "platform/base/windef.h"

// Null when the resource is missing or its picture does not fit its bytes.
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName);
