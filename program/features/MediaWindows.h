#pragma once
// The media subsystem's windows as the frame makes them: the media display
// window (8005) through the feature-window factory, and the reader of linked
// media that the media requests use.
class CBaseWindow;

void RegisterMediaWindows(CBaseWindow& frame);
