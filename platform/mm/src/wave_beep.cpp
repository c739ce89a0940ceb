// MessageBeep: a short tone of its own for each kind of message, played
// through the wave player like any other sound.
#include "platform/mm/wave_out.h"
#include "platform/user/winuser.h"

#include <cmath>

namespace {

std::shared_ptr<const pl::mm::Sound> Beep(UINT type) {
    // Frequencies (Hz) and lengths (ms) by kind: plain, hand, question, exclamation, asterisk.
    double hz = 880, ms = 120;
    switch (type) {
    case MB_ICONHAND:
        hz = 330, ms = 220;
        break;
    case MB_ICONQUESTION:
        hz = 660, ms = 140;
        break;
    case MB_ICONEXCLAMATION:
        hz = 740, ms = 180;
        break;
    case MB_ICONASTERISK:
        hz = 988, ms = 140;
        break;
    default:
        break;
    }
    auto s = std::make_shared<pl::mm::Sound>();
    s->source = "beep " + std::to_string(type);
    s->wave.format = {22050, 1, 16};
    const int n = static_cast<int>(22050 * ms / 1000);
    s->wave.samples.resize(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        // A soft start and end keep the tone from clicking.
        const double edge = std::min(1.0, std::min(i, n - 1 - i) / 220.0);
        const double v = 0.3 * edge * std::sin(2 * M_PI * hz * i / 22050.0);
        const auto x = static_cast<int16_t>(std::lround(v * 32767));
        s->wave.samples[2 * static_cast<size_t>(i)] = static_cast<uint8_t>(x & 0xFF);
        s->wave.samples[2 * static_cast<size_t>(i) + 1] = static_cast<uint8_t>((x >> 8) & 0xFF);
    }
    return s;
}

} // namespace

BOOL MessageBeep(UINT uType) {
    pl::mm::Play(Beep(uType));
    return TRUE;
}
