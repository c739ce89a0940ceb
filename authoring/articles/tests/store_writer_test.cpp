// The store writer's runs inflate back to their records; ROM link lines are sorted.
#include <gtest/gtest.h>
#include <zlib.h>

#include "authoring/articles/ArticleStoreWriter.h"
#include "authoring/articles/RomLinkWriter.h"

using namespace ov::authoring;

namespace {
// Window bits of -15 make zlib expect raw deflate data, with no header or trailer. The input
// length covers whole blocks, so it may include filler after the stream; inflate stops at the
// stream's own end and total_out gives the record's true length.
std::vector<uint8_t> InflateRun(const std::vector<uint8_t>& store, StoreRun run) {
    z_stream z{};
    inflateInit2(&z, -15);
    std::vector<uint8_t> out(1 << 20);
    z.next_in = const_cast<Bytef*>(store.data() + run.firstBlock * 512);
    z.avail_in = run.blockCount * 512;
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}
} // namespace

TEST(ArticleStoreWriter, RunsAreWholeBlocksThatInflateBack) {
    ArticleStoreWriter store;
    std::vector<uint8_t> small(100, 'a'), noisy(5000);
    uint32_t x = 7;
    for (auto& c : noisy)
        c = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    StoreRun a = store.Add(small), b = store.Add(noisy);
    EXPECT_EQ(a.firstBlock, 0u);
    EXPECT_EQ(a.blockCount, 1u);
    EXPECT_EQ(b.firstBlock, 1u);
    // Noise hardly compresses, so 5000 bytes need at least 10 blocks of 512, nine holding only
    // 4608.
    EXPECT_GE(b.blockCount, 10u);
    EXPECT_EQ(store.Bytes().size(), (size_t)(1 + b.blockCount) * 512);
    EXPECT_EQ(InflateRun(store.Bytes(), a), small);
    EXPECT_EQ(InflateRun(store.Bytes(), b), noisy);
}

TEST(ArticleStoreWriter, RefusesARecordNeedingMoreThan255Blocks) {
    ArticleStoreWriter store;
    // 255 blocks hold 130560 bytes, and 200000 bytes of noise stay well above that after
    // compression. The refusal must also leave the store unchanged.
    std::vector<uint8_t> noise(200000);
    uint32_t x = 1;
    for (auto& c : noise)
        c = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    EXPECT_THROW(store.Add(noise), std::length_error);
    EXPECT_TRUE(store.Bytes().empty());
}

TEST(RomLinkWriter, SortsByRinAndWritesSevenFields) {
    // The records are given out of order, and the 255 that ends record 100001 must come out as 0.
    std::string text = FormatRomLinks({{100002, 1, 0, 0, 1, 7, 3}, {100001, 1, 0, 1, 1, 0, 255}});
    EXPECT_EQ(text, "100001|1|0|1|1|0|0\r\n100002|1|0|0|1|7|3\r\n");
}
