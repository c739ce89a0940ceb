#pragma once
// What the update asks of the modal stop window it runs under: whether the
// reader has pressed Stop (which also lets one waiting message through) and
// the progress bar. The program's stop window answers it; tests supply their own.
#include "platform/base/types.h"

class IUpdateStopWindow {
public:
    virtual ~IUpdateStopWindow() = default;
    virtual BOOL CheckForStop() = 0;
    virtual void SetProgress(int nPercent) = 0;
};
