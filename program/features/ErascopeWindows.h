#pragma once
// The timeline window (8006) as the frame's feature-window factory makes it,
// searching through the application's search engine and making its cells
// with the application's thumbnail factory.
#include <functional>

class CBaseWindow;
class CSearchEngine;
class CThumbnailFactory;

// Either may be null (not present): the year search then finds nothing, or
// the cells stay empty.
void RegisterErascopeWindows(CBaseWindow& frame, CSearchEngine* pEngine,
                             std::function<CThumbnailFactory*()> thumbnails);
