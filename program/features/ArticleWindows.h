#pragma once
// The articles subsystem's windows as the frame makes them: the article
// window (8001) and the blank window (8015) through its feature-window
// factory, the blank window's colour and the History window of its command.
class CBaseWindow;

void RegisterArticleWindows(CBaseWindow& frame);
