#pragma once
// What the test module and its tests share.
#include <functional>
#include <vector>

#include "simulation/velzim/ZimTypes.h"

struct TestModuleControl {
    int setups = 0, engines = 0, cleanups = 0;
    double lastStep = 0;
    bool buttons = true;
    int buttonSounds = 0;
    bool sound = false;
    bool readRequests = false;
    int runStop = 0;
    std::vector<int> runStopSeen;
    ZimActor* background = nullptr;
    ZimActor* masked = nullptr;
    ZimActor* attached = nullptr;
    ZimHotSpot* spot = nullptr;
    std::function<void(ZimStage*)> onSetup;
    std::function<void(ZimStage*, double)> onEngine;
};

// The test program's block; the module finds it when it is loaded.
extern "C" TestModuleControl test_control;
