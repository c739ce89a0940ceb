// Byte layouts the readers of other modules rely on.
#include "resources/pe/ResourcePayloads.h"

#include <gtest/gtest.h>

namespace {

TEST(Payloads, Rle8UsesRunsAndLiteralsAndEndsTheBitmap) {
    ovres::IndexedImage im{6, 2, {5, 5, 5, 5, 1, 2, 1, 2, 3, 4, 4, 4}};
    // Bottom row first: literal 1 2 3 then run of 3 fours; then the top row.
    const std::vector<uint8_t> expected = {0, 3, 1, 2, 3, 0, 3, 4, 0, 0, 4, 5, 1, 1, 1, 2, 0, 1};
    EXPECT_EQ(ovres::EncodeRle8(im), expected);
}

TEST(Payloads, WaveHeaderDescribesMonoPcm) {
    const auto wav = ovres::MakeWave({0, 1000, -1000}, 22050);
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav[22], 1);                    // one channel
    EXPECT_EQ(wav[24] | wav[25] << 8, 22050); // rate
    EXPECT_EQ(wav[34], 16);                   // bits
}

} // namespace
