#pragma once
// Sound and movie files read through the host's decoders: what a file holds,
// its whole sound track as PCM, and its pictures one at a time. Paths are the
// host's. A file that is damaged part way gives what came before the damage
// and says so; one that cannot be read at all gives nothing and a reason.
#include "platform/mm/wave_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pl::mm {

struct MediaInfo {
    uint32_t durationMs = 0;
    bool audio = false;
    bool video = false;
    int width = 0; // of the pictures, when there are any
    int height = 0;
    bool panorama = false; // the file's "comment" tag says "panorama": one all-round picture
};

std::optional<MediaInfo> ProbeMedia(const std::string& hostPath, std::string* error = nullptr);

// Sound tracks longer than this are cut here, so a damaged length cannot ask
// for unbounded memory.
constexpr uint32_t kMaxDecodedSoundMs = 20 * 60 * 1000;

struct DecodedSound {
    Wave wave; // 16-bit, one or two channels, the track's own rate
    bool damaged = false;
};
// Nothing when the file cannot be opened or has no sound track.
std::optional<DecodedSound> DecodeSound(const std::string& hostPath, std::string* error = nullptr);

struct VideoFrame {
    int width = 0;
    int height = 0;
    uint32_t timeMs = 0;
    int stride = 0;            // pixels from one row to the next, at least width
    std::vector<uint8_t> bgra; // top row first, 4 bytes a pixel (blue, green, red, unused)
};

// One JPEG or PNG picture from memory; nothing (and the reason) for anything
// else or a damaged one.
std::optional<VideoFrame> DecodePicture(std::span<const uint8_t> bytes,
                                        std::string* error = nullptr);

// The pictures of a movie, decoded forward and seeking back when asked for an
// earlier time.
class VideoReader {
public:
    virtual ~VideoReader() = default;
    static std::unique_ptr<VideoReader> Open(const std::string& hostPath,
                                             std::string* error = nullptr);
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual uint32_t DurationMs() const = 0;
    // The picture showing at timeMs (the last one not after it); the first
    // picture for times before it. NULL when no picture could be decoded.
    virtual const VideoFrame* FrameAt(uint32_t timeMs) = 0;
    // The time of the picture FrameAt would give, without making its pixels.
    virtual std::optional<uint32_t> PictureAt(uint32_t timeMs) = 0;
    // Writes the picture the last FrameAt or PictureAt gave, Width() by
    // Height(), straight into rows of XRGB pixels (the unused byte zero);
    // stride in pixels. False when there is none.
    virtual bool DrawShown(uint32_t* topLeft, ptrdiff_t stride) = 0;
    // When the picture after the one FrameAt gave comes due, if it is known
    // yet; nothing at the end.
    virtual std::optional<uint32_t> NextFrameMs() const = 0;
    // Whether decoding met damage (the pictures after it are missing).
    virtual bool Damaged() const = 0;
};

} // namespace pl::mm
