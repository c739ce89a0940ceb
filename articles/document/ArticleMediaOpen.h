#pragma once
// Opening an item of an article where its kind is shown: maps in the atlas,
// articles and tables in the article window, media in the media display with
// the article's media to browse. The panes of the article window share it.
#include "platform/afx/win/afxwin.h"

class CArticleDocument;
class CReference;

// A medium whose number lies from 6,000,000 to 6,999,999 is a sound.
inline BOOL IsSoundRin(long nRin) {
    return nRin >= 6000000 && nRin <= 6999999;
}

// The article's media items: the entry count, halved for editions before 1998.
int ArticleMediaItemCount(const CArticleDocument* pDoc);

// Posts the reference (taken over) to the frame of pFrom for the window its
// kind belongs to; with bWithoutSounds the media list leaves the sounds out.
// An unknown kind shows "Bad Media Type in Topic " and its link text.
void OpenArticleItem(CWnd* pFrom, CReference* pRef, CArticleDocument* pDoc, BOOL bWithoutSounds);
