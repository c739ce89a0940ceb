// The media corpus reader: an item's number has to lie in the item class of
// its type, as the program tells the kinds apart by their numbers.
#include "authoring/media/MediaCorpus.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Gives an empty string when the item was read with its number, and otherwise the reason, so one
// return value serves both the fitting and the refused cases.
std::string ReadOne(const ov::testing::TempDir& dir, const std::string& type, unsigned rin) {
    {
        // The inner block closes the stream, which flushes the file before the reader opens it.
        std::ofstream out(dir.path() + "/one.med");
        out << "rin: " << rin << "\ntype: " << type << "\ntitle: T\nsource: earth\n";
    }
    try {
        const auto items = ov::authoring::ReadMediaCorpus(dir.path());
        return items.size() == 1 && items[0].record.rin == rin ? "" : "not read";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST(MediaCorpus, AnItemsNumberLiesInItsTypesClass) {
    // Several refused numbers lie in another type's class, such as a picture with a video's
    // number, while 4090001 lies in none.
    const struct {
        const char* type;
        unsigned rin;
        bool fits;
    } cases[] = {
        {"picture", 2000466, true}, {"picture", 4020001, false}, {"map", 3000010, true},
        {"map", 2000010, false},    {"video", 4020019, true},    {"video", 4040019, false},
        {"scene", 4040006, true},   {"bubble", 4050001, true},   {"bubble", 4090001, false},
        {"bubble", 4040001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.rin));
        // A new folder for each case keeps the corpus to a single file and a single item.
        ov::testing::TempDir dir;
        const std::string error = ReadOne(dir, c.type, c.rin);
        if (c.fits)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(std::string("one.med:2: a ") + c.type + " is numbered"),
                      std::string::npos)
                << error;
    }
}

TEST(MediaCorpus, ASourceNamesAPictureOfItsFolder) {
    const struct {
        const char* source;
        const char* picture; // "" when refused
    } cases[] = {
        {"earth", "/p/earth.jpg"},
        {"planet sun.jpg", "/p/sun.jpg"},
        {"wallpaper a.jpg", "/w/a.jpg"},
        {"planet", ""},
        {"planet ../x.jpg", ""},
        {"wallpaper ..", ""},
        {"moon", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ov::testing::TempDir dir;
        {
            std::ofstream out(dir.path() + "/one.med");
            // The source is on the fourth line, which the message expected below has to name.
            out << "rin: 2000466\ntype: picture\ntitle: T\nsource: " << c.source << "\n";
        }
        // Stays empty when the reader throws, which matches the empty entry of a refused case, so
        // one comparison at the end covers both outcomes.
        std::string picture;
        try {
            const auto items = ov::authoring::ReadMediaCorpus(dir.path());
            ASSERT_EQ(items.size(), 1u);
            picture = ov::authoring::SourcePicture(items[0], {"/p/earth.jpg", "/w"});
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("one.med:4: the source is"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(picture, c.picture);
    }
}

TEST(MediaCorpus, TheSampleCorpusReads) {
    // Any mistake in the sample files throws and fails the test, so this checks their contents as
    // well as their number.
    EXPECT_GT(ov::authoring::ReadMediaCorpus(OV_MEDIA_CORPUS).size(), 10u);
}

} // namespace
