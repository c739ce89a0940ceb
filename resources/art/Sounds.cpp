/*
 * Synthesises the interface sounds and returns them as wave data keyed by resource number. Render
 * sums decaying notes and optional noise into floating-point samples, then converts them to 16
 * bits; MakeWave packs the result. Both use kRate, since a mismatch would change pitch and
 * duration.
 */
#include "resources/art/Sounds.h"

#include <algorithm>
#include <cmath>

#include "resources/pe/ResourcePayloads.h"

namespace ovart {

namespace {

constexpr uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Frequency in hertz, start and length in seconds. With the octave partial added, a note can
// approach 1.25 times its level.
struct Note {
    double freq, start, length, level;
};

// Sine partials with a quick attack and an exponential fall.
std::vector<int16_t> Render(const std::vector<Note>& notes, double seconds, double noise = 0) {
    std::vector<double> mix(static_cast<size_t>(seconds * kRate), 0.0);
    for (const Note& n : notes) {
        const size_t first = static_cast<size_t>(n.start * kRate);
        const size_t count = static_cast<size_t>(n.length * kRate);
        // A note running past the end of the sound is cut off there.
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / kRate;
            // Full level is reached after 4 ms, about 88 samples, which avoids a hard onset; by
            // the note's end the decay is down to exp(-4.5), about 1 percent.
            const double env = std::min(1.0, t / 0.004) * std::exp(-4.5 * t / n.length);
            mix[first + i] +=
                n.level * env *
                (std::sin(2 * kPi * n.freq * t) + 0.25 * std::sin(4 * kPi * n.freq * t));
        }
    }
    // The fixed seed makes the noise identical on every run.
    uint32_t seed = 12345;
    for (size_t i = 0; i < mix.size() && noise > 0; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double white = ((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
        const double t = double(i) / kRate;
        // The sine starts and ends the noise at silence, and the decay moves its peak to about a
        // quarter of the way in.
        mix[i] += noise * white * std::sin(kPi * t / seconds) * std::exp(-3 * t / seconds);
    }
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 30000));
    return out;
}

} // namespace

std::map<uint16_t, std::vector<uint8_t>> InterfaceSounds() {
    std::map<uint16_t, std::vector<uint8_t>> s;
    s[9026] = ovres::MakeWave(Render({{1800, 0, 0.03, 0.5}}, 0.04), kRate);
    s[9027] =
        ovres::MakeWave(Render({{880, 0, 0.35, 0.35}, {1318.5, 0.08, 0.35, 0.3}}, 0.45), kRate);
    s[9028] = ovres::MakeWave(Render({{520, 0, 0.07, 0.55}, {780, 0.01, 0.05, 0.2}}, 0.08), kRate);
    s[9029] = ovres::MakeWave(Render({}, 0.18, 0.35), kRate);
    s[9030] = ovres::MakeWave(Render({{987.8, 0, 0.18, 0.4}, {740, 0.16, 0.25, 0.4}}, 0.42), kRate);
    // The film's stop: one short click.
    s[9031] = ovres::MakeWave(Render({{1400, 0, 0.02, 0.6}, {700, 0.01, 0.03, 0.3}}, 0.05), kRate);
    s[9032] = ovres::MakeWave(Render({{523.3, 0, 0.3, 0.3},
                                      {659.3, 0.1, 0.3, 0.3},
                                      {784, 0.2, 0.45, 0.3},
                                      {1046.5, 0.3, 0.6, 0.25}},
                                     0.9),
                              kRate);
    return s;
}

} // namespace ovart
