#pragma once
// The dictionary's window as the frame makes it: the dictionary tab (8008),
// looking words up through the application's dictionary search engine.
class CBaseWindow;
class CDictionarySearch;

// pSearch may be null: every word then shows the dictionary's first entry.
void RegisterDictionaryWindows(CBaseWindow& frame, CDictionarySearch* pSearch);
