#pragma once
// What the floating panes and the group slider ask of the media display
// window that holds them.
#include "platform/afx/afx.h"

class IMediaPaneOwner {
public:
    virtual ~IMediaPaneOwner() = default;
    // Shows picture n (from 0) of the current item's group.
    virtual BOOL ShowGroupPicture(int nIndex) = 0;
};
