#pragma once
// The What's Online hub's Article Updates (9), Olden Days (12) and Special
// Reports (13) panes, made with the hub as their parent.
#include <memory>

class CArticleUpdateCache;
class COnlinePaneWnd;
class CWnd;

// NULL for another pane number, or when the pane's window cannot be made.
// updates: the update files' cache the Article Updates pane shares with the
// article window's tab, or none.
COnlinePaneWnd* MakeWhatsOnPane(int nPane, CWnd* pHub,
                                std::shared_ptr<CArticleUpdateCache> updates = nullptr);
