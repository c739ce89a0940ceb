// The reader against images our writer makes, and against damaged ones.
#include "platform/res/pe_image.h"

#include <gtest/gtest.h>

#include "resources/pe/PeResourceWriter.h"

namespace {

// Covers the key forms the parser must tell apart: both numbers, a named type, and a named
// resource.
std::vector<BYTE> SmallImage() {
    ovres::PeResourceWriter w;
    w.Add(10, 130, {1, 2, 3, 4, 5});
    w.Add("WAVE", 9026, std::vector<uint8_t>(300, 7));
    w.Add(4, "OVMENU", {0, 0, 0x80, 0, 0, 0, 0, 0});
    return w.Build();
}

// The top byte is widened to unsigned before the shift, since as an int it could run into the sign
// bit.
uint32_t Get32(const std::vector<BYTE>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Put32(std::vector<BYTE>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

TEST(PeImage, ReadsTypesAndNamesByNumberAndByName) {
    std::string why;
    auto image = pl::PeImage::Parse(SmallImage(), &why);
    ASSERT_TRUE(image) << why;
    ASSERT_EQ(image->Resources().size(), 3u);
    const int rc = image->Find(pl::ResKey::FromId(10), pl::ResKey::FromId(130));
    ASSERT_GE(rc, 0);
    const auto& r = image->Resources()[rc];
    ASSERT_EQ(r.size, 5u);
    EXPECT_EQ(image->Data(r)[4], 5);
    // No language is passed to Add, so this value comes from the writer itself.
    EXPECT_EQ(r.language, 0x0409);
    // Lookups in another letter case than the one stored must still match.
    EXPECT_GE(image->Find(pl::ResKey::FromName("wave"), pl::ResKey::FromId(9026)), 0);
    EXPECT_GE(image->Find(pl::ResKey::FromId(4), pl::ResKey::FromName("OvMenu")), 0);
    EXPECT_LT(image->Find(pl::ResKey::FromId(10), pl::ResKey::FromId(131)), 0);
}

TEST(PeImage, EveryTruncationIsRefusedOrStaysInBounds) {
    const std::vector<BYTE> full = SmallImage();
    auto whole = pl::PeImage::Parse(full, nullptr);
    ASSERT_TRUE(whole);
    size_t dataEnd = 0;
    // Finds where the last resource's data ends. A shorter prefix has lost data and must be
    // refused with a message; a longer one lacks only trailing bytes, so either result is accepted
    // and the test only requires that parsing survives.
    for (const auto& r : whole->Resources())
        dataEnd = std::max(dataEnd, r.offset + r.size);
    for (size_t len = 0; len < full.size(); ++len) {
        std::string why;
        auto image = pl::PeImage::Parse(std::vector<BYTE>(full.begin(), full.begin() + len), &why);
        if (len < dataEnd) {
            EXPECT_FALSE(image) << "length " << len;
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(PeImage, RefusesDamagedDirectories) {
    const std::vector<BYTE> good = SmallImage();
    const size_t base = 0x200; // the writer's one section
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer; that is why
        // base is passed as an argument.
        void (*damage)(std::vector<BYTE>&, size_t);
    };
    // The fixed offsets follow the writer's layout. With the PE signature at 0x80, the optional
    // header starts at 0x80 + 4 + 20 = 0x98, its directories 96 bytes later, and the resource
    // entry 16 beyond that. In the section, the root's first entry is at base + 16, with its
    // target four bytes further on.
    const Case cases[] = {
        {"subdirectory pointing back at the root",
         [](std::vector<BYTE>& b, size_t base) { Put32(b, base + 16 + 4, 0x80000000u); }},
        {"subdirectory pointing at itself",
         [](std::vector<BYTE>& b, size_t base) {
             // The high bit only marks a directory, so it is masked off to get the offset and set
             // again when the type directory is made its own child.
             const uint32_t typeDir = Get32(b, base + 16 + 4) & 0x7FFFFFFF;
             Put32(b, base + typeDir + 16 + 4, 0x80000000u | typeDir);
         }},
        {"directory entry count beyond the section",
         [](std::vector<BYTE>& b, size_t base) {
             // Bytes 14 and 15 hold the count of id entries; 0x7FFF of them at eight bytes each
             // would need 262,136 bytes.
             b[base + 14] = 0xFF;
             b[base + 15] = 0x7F;
         }},
        {"data entry outside the file",
         [](std::vector<BYTE>& b, size_t base) {
             // The first data entry follows the directories and names; find it by its RVA.
             for (size_t at = base; at + 8 < b.size(); at += 4)
                 if (Get32(b, at) >= 0x1000 && Get32(b, at) < 0x2000 && Get32(b, at + 4) == 5) {
                     // Only the size is damaged. The address still lies in the section, so it is
                     // the length check on the data that must refuse it.
                     Put32(b, at + 4, 0x7FFFFFFF);
                     return;
                 }
         }},
        {"name offset outside the section",
         [](std::vector<BYTE>& b, size_t base) { Put32(b, base + 16, 0x8FFFFFF0u); }},
        {"no PE signature", [](std::vector<BYTE>& b, size_t) { b[0x80] = 'X'; }},
        {"PE header offset past the end",
         [](std::vector<BYTE>& b, size_t) { Put32(b, 0x3C, 0xFFFFFFF0u); }},
        {"resource directory outside the sections",
         [](std::vector<BYTE>& b, size_t) { Put32(b, 0x98 + 96 + 16, 0x50000); }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so a refusal can be put down to that one change.
        std::vector<BYTE> bad = good;
        c.damage(bad, base);
        std::string why;
        EXPECT_FALSE(pl::PeImage::Parse(bad, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// Having no resources is not an error: parsing succeeds and the list is empty.
TEST(PeImage, ImageWithoutResourcesIsEmpty) {
    ovres::PeResourceWriter w;
    auto image = pl::PeImage::Parse(w.Build(), nullptr);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->Resources().empty());
}

} // namespace
