// The generated libraries and program resources, read back as the program reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/dll/dll.h"
#include "platform/res/dialog_template.h"
#include "platform/res/menu_template.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "platform/res/string_table.h"
#include "resources/art/DibDecode.h"
#include "resources/art/Manifest.h"

bool OvRegisterProgramResources();

namespace {

class Libraries : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(manifest.Read(OV_MANIFEST_DIR, &error)) << error;
    }
    static ovart::Manifest manifest;
};
ovart::Manifest Libraries::manifest;

TEST_P(Libraries, HoldEveryPictureAtItsClassSizeInOneColourTable) {
    const int k = GetParam();
    const std::string path = std::string(OV_RESOURCE_DIR) + "/ov_res" + std::to_string(k) + ".dll";
    HINSTANCE lib = pl::dll::LoadLibraryFromHostPath(path);
    ASSERT_NE(lib, nullptr) << path;
    int bitmaps = 0;
    for (const auto& r : pl::res::ImageOf(lib)->Resources())
        bitmaps += r.type.isId && r.type.id == 2;
    EXPECT_EQ(bitmaps, 88);
    ASSERT_EQ(manifest.library[k].size(), 88u);

    std::vector<uint8_t> firstTable;
    for (const auto& item : manifest.library[k]) {
        const auto dib = pl::res::ResourceBytes(lib, MAKEINTRESOURCE(item.id), RT_BITMAP);
        ASSERT_FALSE(dib.empty()) << item.id;
        const auto pic = ovart::DecodeDib8(dib);
        ASSERT_TRUE(pic) << item.id;
        EXPECT_EQ(pic->width, item.width) << item.id;
        EXPECT_EQ(pic->height, item.height) << item.id;
        // One colour table for all: the start screen draws its buttons through its own.
        const std::vector<uint8_t> table(dib.begin() + 40, dib.begin() + 40 + 1024);
        if (firstTable.empty())
            firstTable = table;
        EXPECT_EQ(table, firstTable) << item.id;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 2 < pic->rgb.size(); i += 3)
            colours.insert(pic->rgb[i] << 16 | pic->rgb[i + 1] << 8 | pic->rgb[i + 2]);
        EXPECT_GE(colours.size(), 3u) << "picture " << item.id << " is nearly blank";
    }
    EXPECT_TRUE(pl::res::LoadMenuTemplate(lib, "OVMENU"));
    EXPECT_TRUE(FreeLibrary(lib));
}

INSTANTIATE_TEST_SUITE_P(SizeClasses, Libraries, ::testing::Values(0, 1, 2));

TEST(ProgramResources, PalettesStringsMenuDialogsSoundsAndIcons) {
    ASSERT_TRUE(OvRegisterProgramResources());
    for (auto [id, count] : {std::pair{130, 256}, std::pair{131, 74}, std::pair{135, 58}}) {
        const auto data = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(id), RT_RCDATA);
        ASSERT_EQ(data.size(), 2u + 6u * count) << id;
        EXPECT_EQ(data[0] | data[1] << 8, count) << id;
    }
    EXPECT_EQ(pl::res::LoadStringText(nullptr, 363).value_or(""), "OV01K7MS");
    EXPECT_EQ(pl::res::LoadStringText(nullptr, 57344).value_or(""), "Orvalen 2001");
    for (UINT help = 114; help <= 119; ++help)
        EXPECT_TRUE(pl::res::LoadStringText(nullptr, help)) << help;
    auto menu = pl::res::LoadMenuTemplate(nullptr, MAKEINTRESOURCE(264));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 5u);
    EXPECT_EQ((*menu)[1].items[4].text, "F&ont size");
    EXPECT_EQ((*menu)[1].items[4].items[2].id, 9038);
    const struct {
        int id;
        const char* title;
        short cx, cy;
        size_t controls;
    } dialogs[] = {{273, "Orvalen 2001", 295, 127, 0},
                   {316, "Options", 226, 274, 29},
                   {255, "Select a Wizard", 347, 270, 11}};
    for (const auto& d : dialogs) {
        auto t = pl::res::LoadDialogTemplate(nullptr, MAKEINTRESOURCE(d.id));
        ASSERT_TRUE(t) << d.id;
        EXPECT_EQ(t->title, d.title);
        EXPECT_EQ(t->cx, d.cx);
        EXPECT_EQ(t->cy, d.cy);
        EXPECT_EQ(t->items.size(), d.controls) << d.id;
        EXPECT_EQ(t->face, "MS Sans Serif");
    }
    auto options = pl::res::LoadDialogTemplate(nullptr, MAKEINTRESOURCE(316));
    EXPECT_EQ(options->items[0].title.text, "OK");
    EXPECT_EQ(options->items.back().id, 1088);
    EXPECT_EQ(options->items.back().title.text, "Quicktime");
    for (int w : {9026, 9027, 9028, 9029, 9030, 9032}) {
        const auto wave = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(w), "WAVE");
        ASSERT_GT(wave.size(), 44u) << w;
        EXPECT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
    }
    EXPECT_FALSE(pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(31234), RT_GROUP_ICON).empty());
    EXPECT_FALSE(pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(261), RT_GROUP_CURSOR).empty());
    for (const int bmp : {605, 617, 553, 580, 594})
        EXPECT_TRUE(
            ovart::DecodeDib8(pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(bmp), RT_BITMAP)))
            << bmp;
    pl::res::ResetProgramResources();
}

} // namespace
