#pragma once
// Wave sounds: sndPlaySound and PlaySound from memory, a WAVE resource or a
// file, looped or once, with the Win32 names and values. One sound plays at a
// time; a new one replaces it and NULL stops it. MessageBeep (winuser.h)
// plays through the same player.
#include "platform/base/windef.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_APPLICATION 0x0080
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L

BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound);
BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
