#pragma once
// The search subsystem's windows as the frame makes them: the search tab
// (8007), searching through the application's search engine.
class CBaseWindow;
class CSearchEngine;

// pEngine may be null (the program without its search): the tab then finds
// nothing and offers no spelling.
void RegisterSearchWindows(CBaseWindow& frame, CSearchEngine* pEngine);
