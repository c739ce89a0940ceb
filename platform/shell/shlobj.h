#pragma once
// The folder browser, with the Windows names and values: a modal dialog of
// the drives and folders of the Windows view of files, answering with an item
// list that SHGetPathFromIDList turns into its folder.
#include "platform/base/windef.h"

struct ItemIdList; // a chosen folder, made by SHBrowseForFolder, freed by ILFree
typedef ItemIdList ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

typedef struct _browseinfoA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot; // where the tree starts; null for every drive
    LPSTR pszDisplayName;   // out, MAX_PATH characters: the chosen folder's name
    LPCSTR lpszTitle;       // shown above the tree
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
} BROWSEINFO, BROWSEINFOA, *LPBROWSEINFO, *LPBROWSEINFOA;

#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_STATUSTEXT 0x0004
#define BIF_RETURNFSANCESTORS 0x0008
#define BIF_BROWSEFORCOMPUTER 0x1000
#define BIF_BROWSEFORPRINTER 0x2000

// To the callback: the dialog is up (lParam 0); the chosen folder changed (lParam its item list).
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2

// Null when the user cancels. Browsing for computers or printers is not built:
// such a request answers null.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi);
// The folder as a Windows path without a trailing backslash (a drive's root keeps
// its own); FALSE for a list the browser did not make.
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath);
void ILFree(LPITEMIDLIST pidl);
