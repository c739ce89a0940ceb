#pragma once
// The wave player the application forwards its sounds to (the toolkit's
// CAudio implements it).
#include "platform/base/windef.h"

class IWavePlayer {
public:
    virtual ~IWavePlayer() = default;
    virtual BOOL Play(UINT nSoundID, BOOL bLoop) = 0;
    // Stops whatever plays.
    virtual BOOL Stop() = 0;
};
