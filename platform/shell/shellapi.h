#pragma once
// ShellExecute: a document or folder opens in the desktop's own program for it
// (through the screen, platform/screen/screen.h), a program starts, an
// address opens in the browser. No command line is ever made of the name: it
// is handed on as one argument, or as a program's path.
#include "platform/base/windef.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Verbs "open" (or NULL) and "explore". lpFile: a Windows path (a program
// found as CreateProcess finds one, else a document or folder) or an http,
// https or mailto address. Above 32 on success, else an SE_ERR_ code.
HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                       LPCSTR lpDirectory, INT nShowCmd);
