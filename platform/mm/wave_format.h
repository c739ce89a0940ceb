#pragma once
// RIFF WAVE files as the player takes them: PCM, 8 or 16 bits, one or two
// channels. Every chunk size is checked against the bytes delivered; a data
// chunk cut short keeps the whole sample frames that are there.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pl::mm {

struct PcmFormat {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t FrameBytes() const { return channels * (bits / 8u); }
    bool operator==(const PcmFormat&) const = default;
};

struct Wave {
    PcmFormat format;
    std::vector<uint8_t> samples; // whole frames only
    uint32_t DurationMs() const;
    // Where the sound is ms milliseconds in: a byte offset on a whole frame,
    // at most the end of the samples.
    size_t OffsetOfMs(uint32_t ms) const;
};

// How long bytes of samples in that format play, rounded up to whole milliseconds.
uint32_t DurationMs(const PcmFormat& format, size_t bytes);

// The wave in bytes, or nothing with the reason in *error.
std::optional<Wave> ParseWave(std::span<const uint8_t> bytes, std::string* error = nullptr);
// A RIFF WAVE file of the samples (for sounds the layer makes itself).
std::vector<uint8_t> MakeWaveFile(const PcmFormat& format, std::span<const uint8_t> samples);

} // namespace pl::mm
