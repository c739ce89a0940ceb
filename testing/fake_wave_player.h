#pragma once
// A wave player that records what it was asked to play.
#include <vector>

#include "core/app/WavePlayer.h"

namespace ov::testing {

class FakeWavePlayer : public IWavePlayer {
public:
    struct Call {
        UINT id;
        BOOL loop;
    };
    BOOL Play(UINT nSoundID, BOOL bLoop) override {
        plays.push_back({nSoundID, bLoop});
        return TRUE;
    }
    BOOL Stop() override {
        ++stops;
        return TRUE;
    }
    std::vector<Call> plays;
    int stops = 0;
};

} // namespace ov::testing
