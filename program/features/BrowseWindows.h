#pragma once
// The browse-at-random window (8002) as the frame's feature-window factory
// makes it, with the media subsystem's thumbnails: the factory is asked for
// when a thumbnail is wanted (none while there is no factory).
#include <functional>

class CBaseWindow;
class CThumbnailFactory;

void RegisterBrowseWindows(CBaseWindow& frame, std::function<CThumbnailFactory*()> thumbnails);
