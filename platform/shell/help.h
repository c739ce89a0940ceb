#pragma once
// WinHelp: the help file the call names opens in the desktop's browser (what
// the file holds is the caller's business). The topic asked for goes along as
// the address's fragment: "#<context number>" or "#<keyword>".
#include "platform/base/windef.h"

#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_INDEX 0x0003L
#define HELP_CONTENTS 0x0003L
#define HELP_HELPONHELP 0x0004L
#define HELP_SETINDEX 0x0005L
#define HELP_CONTEXTPOPUP 0x0008L
#define HELP_FINDER 0x000BL
#define HELP_KEY 0x0101L
#define HELP_PARTIALKEY 0x0105L

// lpszHelp: a Windows path. FALSE with ERROR_FILE_NOT_FOUND when the file is
// not there; HELP_QUIT has nothing to close and answers TRUE.
BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
