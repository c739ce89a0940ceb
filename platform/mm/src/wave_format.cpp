// RIFF WAVE reading and writing.
#include "platform/mm/wave_format.h"

#include <algorithm>

#include <cstring>

namespace pl::mm {

namespace {

// Converts between RIFF WAVE bytes and PCM samples, and between byte counts and milliseconds.
// ParseWave walks the chunks until it has both a format and data, checks the format and copies
// whole frames into a Wave; a failure returns nullopt with a reason. MakeWaveFile writes the
// reverse, a 44-byte header followed by the samples. The small helpers read and write
// little-endian numbers byte by byte, so neither alignment nor host byte order matters.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
// Lets the parser report and return in one statement; error may be null when the caller does not
// want the reason.
std::optional<Wave> Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return std::nullopt;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

} // namespace

// Rounds up, so even a single frame lasts 1 ms. At 22050 Hz, 2646 frames give exactly 120 ms. A
// format with no frame size or rate gives 0 instead of dividing by zero.
uint32_t DurationMs(const PcmFormat& format, size_t bytes) {
    const uint64_t frameBytes = format.FrameBytes();
    if (!frameBytes || !format.rate)
        return 0;
    const uint64_t frames = bytes / frameBytes;
    return static_cast<uint32_t>((frames * 1000 + format.rate - 1) / format.rate);
}

// The result is on a frame boundary and never past the last whole frame. At 22050 Hz with two-byte
// frames, 10 ms is 220.5 frames, cut to 220, so the offset is 440.
size_t Wave::OffsetOfMs(uint32_t ms) const {
    const size_t frame = format.FrameBytes() ? format.FrameBytes() : 1;
    const size_t frames = static_cast<size_t>(format.rate) * ms / 1000;
    return std::min(frames, samples.size() / frame) * frame;
}

uint32_t Wave::DurationMs() const {
    return pl::mm::DurationMs(format, samples.size());
}

std::optional<Wave> ParseWave(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    // The RIFF size may claim more than was delivered; read only what is there.
    size_t end = bytes.size();
    // Summed in 64 bits, since a claimed size near 4 GB plus 8 would wrap in 32.
    const uint64_t riffEnd = 8ull + U32(bytes.data() + 4);
    if (riffEnd < end)
        end = static_cast<size_t>(riffEnd);
    std::optional<PcmFormat> format;
    std::optional<std::span<const uint8_t>> data;
    size_t pos = 12;
    // The condition leaves room for a chunk header, so avail below cannot go negative. Chunks
    // after the first complete pair are not read.
    while (pos + 8 <= end && !(format && data)) {
        const uint8_t* h = bytes.data() + pos;
        const uint64_t size = U32(h + 4);
        const size_t body = pos + 8;
        const size_t avail = end - body;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16 || size > avail)
                return Fail(error, "format chunk cut short");
            const uint8_t* f = h + 8;
            uint16_t tag = U16(f);
            if (tag == kFormatExtensible && size >= 40)
                tag = U16(f + 24); // the sub-format's first two bytes
            if (tag != kFormatPcm)
                return Fail(error, "not PCM");
            PcmFormat pf{U32(f + 4), U16(f + 2), U16(f + 14)};
            if (pf.channels < 1 || pf.channels > 2 || (pf.bits != 8 && pf.bits != 16) ||
                pf.rate < 1000 || pf.rate > 192000)
                return Fail(error, "unsupported PCM format");
            format = pf;
        } else if (std::memcmp(h, "data", 4) == 0) {
            // A data chunk cut short keeps what arrived.
            data = bytes.subspan(body, static_cast<size_t>(size < avail ? size : avail));
        }
        // Any chunk that claims more than is left ends the walk; whatever was found before it
        // still counts.
        if (size > avail)
            break;
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body at
        // 20 puts the next header at 26.
        pos = body + static_cast<size_t>(size) + (size & 1);
    }
    if (!format)
        return Fail(error, "no format chunk");
    if (!data)
        return Fail(error, "no data chunk");
    Wave w;
    w.format = *format;
    // Drops a trailing partial frame: with 4-byte frames, 10 bytes become 8. The format checks
    // above ensure the divisor is not zero.
    const size_t whole = data->size() - data->size() % format->FrameBytes();
    w.samples.assign(data->begin(), data->begin() + static_cast<std::ptrdiff_t>(whole));
    return w;
}

std::vector<uint8_t> MakeWaveFile(const PcmFormat& format, std::span<const uint8_t> samples) {
    std::vector<uint8_t> v;
    v.reserve(44 + samples.size());
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The 36 is the WAVE tag (4), the format chunk with its header (24) and the data chunk's
    // header (8).
    Put32(v, static_cast<uint32_t>(36 + samples.size()));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(v, 16);
    Put16(v, kFormatPcm);
    Put16(v, format.channels);
    Put32(v, format.rate);
    Put32(v, format.rate * format.FrameBytes());
    Put16(v, static_cast<uint16_t>(format.FrameBytes()));
    Put16(v, format.bits);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    Put32(v, static_cast<uint32_t>(samples.size()));
    v.insert(v.end(), samples.begin(), samples.end());
    if (samples.size() & 1)
        v.push_back(0);
    return v;
}

} // namespace pl::mm
