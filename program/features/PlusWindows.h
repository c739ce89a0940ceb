#pragma once
// The What's Online hub (8009) as the frame's feature-window factory makes
// it, with the online manager and the update process the program has (each
// NULL while the program has none).
#include "platform/afx/win/afxwin.h"

#include <functional>

#include <memory>

class CArticleUpdateCache;
class CBaseWindow;
class CCloud;

// update: runs one whole update for the hub (its flag: the update notice
// first); FALSE, or no function, while the program has no update process.
// updates: the update files' cache the article window's tab also reads.
void RegisterPlusWindows(CBaseWindow& frame, std::function<CCloud*()> cloud,
                         std::function<BOOL(CWnd* pHub, BOOL* pbNotice)> update,
                         std::shared_ptr<CArticleUpdateCache> updates = nullptr);
