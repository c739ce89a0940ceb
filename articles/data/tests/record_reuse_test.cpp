// A closed record's buffer and blocks serve the thread's next record; what a
// record was not given stays out of reach of a checked build.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "articles/data/ArticleStore.h"
#include "articles/data/tests/RecordFixture.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

bool Hidden(const void* p) {
#if defined(__SANITIZE_ADDRESS__)
    return __asan_address_is_poisoned(p) != 0;
#else
    (void)p;
    return true;
#endif
}

TEST(RecordReuse, ABufferGivenBackServesASizeItFitsAndNoOther) {
    const BYTE* given = nullptr;
    {
        auto record = std::make_unique<ArticleRecord>();
        ASSERT_TRUE(record->AllocateBuffer(1000));
        std::memset(record->Buffer(), 'x', 1000);
        given = record->Buffer();
    }
    // Larger, or much smaller: a buffer of its own.
    std::unique_ptr<ArticleRecord> others[2];
    const DWORD sizes[] = {1001, 400};
    for (int i = 0; i < 2; ++i) {
        others[i] = std::make_unique<ArticleRecord>();
        ASSERT_TRUE(others[i]->AllocateBuffer(sizes[i]));
        EXPECT_NE(others[i]->Buffer(), given) << sizes[i];
        others[i]->Buffer()[sizes[i] - 1] = 0;
    }
    // A little smaller: the same buffer, the rest out of reach.
    auto near = std::make_unique<ArticleRecord>();
    ASSERT_TRUE(near->AllocateBuffer(960));
    EXPECT_EQ(near->Buffer(), given);
    EXPECT_EQ(near->slot[0].size, 960u);
    near->Buffer()[959] = 0;
    EXPECT_TRUE(Hidden(near->Buffer() + 960));

    // A buffer a caller put in itself is freed with the record, never kept.
    {
        auto record = std::make_unique<ArticleRecord>();
        record->slot[0].memory.reset(new BYTE[1000]);
        record->slot[0].size = 1000;
        given = record->Buffer();
    }
    EXPECT_TRUE(Hidden(given));
}

TEST(RecordReuse, AClosedRecordReadsAsFreedUntilTheNextOneIsMade) {
    ArticleRecord* first = new ArticleRecord;
    ArticleRecord* address = first;
    delete first;
    EXPECT_TRUE(Hidden(address));
    auto second = std::unique_ptr<ArticleRecord>(new ArticleRecord);
    EXPECT_EQ(second.get(), address);
    EXPECT_FALSE(Hidden(&second->tag));
    EXPECT_EQ(second->tag, kArticleRecordTag);

    auto view = CreateArticleView(std::move(second));
    ArticleViewRecord* viewAddress = view.get();
    view.reset();
    EXPECT_TRUE(Hidden(viewAddress));
}

} // namespace
