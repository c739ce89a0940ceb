// Reading WAVE files: what is taken, what is refused, and files that claim
// more than they hold.
#include "platform/mm/wave_format.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pl::mm;

namespace {

// Builds WAVE files in memory, feeds them to ParseWave and checks the format, the number of sample
// bytes or the exact error text. Riff joins named chunks with little-endian sizes and pads odd
// ones to an even length; its claim argument puts a size of the test's choosing in the RIFF
// header, while -1 gives the true one. Fmt supplies the format chunk. A last test sends samples
// through MakeWaveFile and back.
std::vector<uint8_t> Riff(std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks,
                          int64_t claim = -1) {
    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    for (auto& [id, bytes] : chunks) {
        body.insert(body.end(), id.begin(), id.end());
        const uint32_t n = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<uint8_t>(n >> (8 * i)));
        body.insert(body.end(), bytes.begin(), bytes.end());
        if (n & 1)
            body.push_back(0);
    }
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    const uint32_t size =
        claim >= 0 ? static_cast<uint32_t>(claim) : static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(size >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Lays out the 16 bytes of a PCM format chunk and derives two of its fields: 2 channels of 16 bits
// at 22050 Hz give 4 bytes a frame and 88200 bytes a second. The copies use the host's byte order,
// which has to be little-endian to match the file format.
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> f(16);
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t bps = rate * align;
    std::memcpy(&f[0], &tag, 2);
    std::memcpy(&f[2], &channels, 2);
    std::memcpy(&f[4], &rate, 4);
    std::memcpy(&f[8], &bps, 4);
    std::memcpy(&f[12], &align, 2);
    std::memcpy(&f[14], &bits, 2);
    return f;
}

TEST(WaveFormat, TakesPcmAndRefusesWhatItCannotPlay) {
    // Five is odd on purpose: the reader must skip the pad byte after that chunk to find the data
    // chunk.
    const std::vector<uint8_t> five(5, 0x40), eight(8, 0x11);
    // One row claims 1 << 30 bytes and is still read from the bytes present. Another claims 4 + 8
    // + 16 = 28, which covers "WAVE" and the whole format chunk, so the data chunk lies outside
    // and counts as absent.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        bool ok;
        PcmFormat format;
        size_t samples;
        const char* error;
    } cases[] = {
        {"16-bit mono",
         Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", eight}}),
         true,
         {22050, 1, 16},
         8,
         ""},
        {"8-bit stereo after an odd LIST chunk",
         Riff({{"fmt ", Fmt(1, 2, 11025, 8)}, {"LIST", five}, {"data", eight}}),
         true,
         {11025, 2, 8},
         8,
         ""},
        {"a data chunk cut short keeps whole frames",
         [&] {
             auto f = Riff({{"fmt ", Fmt(1, 2, 22050, 16)}, {"data", eight}});
             // Five of the eight data bytes remain. A frame takes four, so one whole frame is kept
             // and the odd byte dropped.
             f.resize(f.size() - 3);
             return f;
         }(),
         true,
         {22050, 2, 16},
         4,
         ""},
        {"a RIFF size beyond the bytes is not believed",
         Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", eight}}, 1 << 30),
         true,
         {8000, 1, 8},
         8,
         ""},
        {"a RIFF size that ends before the data",
         Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", eight}}, 4 + 8 + 16),
         false,
         {},
         0,
         "no data chunk"},
        {"compressed",
         Riff({{"fmt ", Fmt(2, 1, 22050, 4)}, {"data", eight}}),
         false,
         {},
         0,
         "not PCM"},
        {"24-bit",
         Riff({{"fmt ", Fmt(1, 1, 22050, 24)}, {"data", eight}}),
         false,
         {},
         0,
         "unsupported PCM format"},
        {"format chunk too short",
         Riff({{"fmt ", std::vector<uint8_t>(10)}, {"data", eight}}),
         false,
         {},
         0,
         "format chunk cut short"},
        {"no data", Riff({{"fmt ", Fmt(1, 1, 22050, 16)}}), false, {}, 0, "no data chunk"},
        {"not RIFF", std::vector<uint8_t>(40, 'x'), false, {}, 0, "not a RIFF WAVE file"},
        {"empty", {}, false, {}, 0, "not a RIFF WAVE file"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto w = ParseWave(c.file, &error);
        // Stops the test on a mismatch, because the checks below read through w.
        ASSERT_EQ(w.has_value(), c.ok) << c.what << ": " << error;
        if (c.ok) {
            EXPECT_EQ(w->format, c.format) << c.what;
            EXPECT_EQ(w->samples.size(), c.samples) << c.what;
        } else {
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

TEST(WaveFormat, WrittenFilesReadBackAndKnowTheirLength) {
    // The division gives 5512 frames, or 11024 bytes. That is 249.98 ms, so the 250 expected below
    // holds only if DurationMs does not simply round down.
    std::vector<uint8_t> samples(22050 / 4 * 2, 0x7F); // a quarter second, 16-bit mono
    auto w = ParseWave(MakeWaveFile({22050, 1, 16}, samples));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->samples, samples);
    EXPECT_EQ(w->DurationMs(), 250u);
}

} // namespace
