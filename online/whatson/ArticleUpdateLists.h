#pragma once
// What the two readers of the article-update files make of them: the updates
// of one article for the article window's What's Online tab, and the list of
// every updated article with its updates for the Article Updates pane.
#include <vector>

#include "online/whatson/ArticleUpdateFolder.h"

struct ArticleUpdateItem {
    CString code;
    CString title;
    CString text;
};

// The updates of the article, file by file: the update lines whose code an
// article line of the same file gives for it, in the order of the update
// lines. A file with an article line whose code names no class raises
// CRinException there; the items of the files before it stay in items.
void CollectArticleUpdates(const CArticleUpdateFolder& folder, long nArticleRin,
                           std::vector<ArticleUpdateItem>& items);

struct ArticleUpdateListLine {
    CString text; // a heading, or a tab and the update's title
    long nData;   // the article's number, or the update's online number
};

// One heading per article (the first heading met for its code), ordered by
// heading without regard to case (equal headings as met), each followed by
// its updates in the order its article lines give them, with the text of the
// last update line for the code (a bare tab when none names it). A code that
// names no class raises CRinException there; the lines before it stay.
void BuildArticleUpdateList(const CArticleUpdateFolder& folder,
                            std::vector<ArticleUpdateListLine>& lines);
