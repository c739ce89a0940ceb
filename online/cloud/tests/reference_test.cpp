// Online references: present exactly while their file is in the download
// folder, clones that outlive their source, and a missing folder.
#include "OnlineFixture.h"
#include "online/cloud/OnlineReference.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ov::testing {
namespace {

// Checks that a reference looks at the disk and the folder setting each time it is asked, and what
// it reports when the folder is missing. The tests write or remove a file, or change the setting,
// and then ask the same object again, so an answer remembered from an earlier call would fail. The
// mini article test stands apart and needs no fixture, because that reference holds its own text.
class OnlineReferences : public OnlineTest {};

TEST_F(OnlineReferences, AvailableExactlyWhileTheFileIsThere) {
    std::filesystem::create_directories(HostPath("download"));
    COnlineReference ref(CRin(12000345), "up970301.rcv");
    ref.SetTitle("Comets");
    EXPECT_EQ(ref.GetRin(), 12000345);
    EXPECT_STREQ(ref.GetFileName(), "C:\\OV01K7MS\\download\\up970301.rcv");
    EXPECT_FALSE(ref.IsAvailable());
    Write(HostPath("download/up970301.rcv"), "text");
    EXPECT_TRUE(ref.IsAvailable());

    std::unique_ptr<CReference> clone;
    {
        // The source is destroyed at the end of this block, before the clone is examined, so a
        // clone that pointed into its source would be left dangling.
        COnlineReference source(ref);
        clone.reset(source.Clone());
    }
    // Clone returns a base pointer; the cast shows that the copy kept its derived type and was not
    // cut down to a plain CReference.
    auto* online = dynamic_cast<COnlineReference*>(clone.get());
    ASSERT_NE(online, nullptr);
    EXPECT_STREQ(online->GetObjectName(), "up970301.rcv");
    EXPECT_EQ(online->GetRin(), 12000345);
    EXPECT_STREQ(online->GetTitle(), "Comets");
    std::filesystem::remove(HostPath("download/up970301.rcv"));
    EXPECT_FALSE(online->IsAvailable());

    // No object name: no file and nothing to find, without a word.
    COnlineReference empty(CRin(12000346), "");
    // An empty name must not yield the bare folder path, since that exists and could pass for the
    // file.
    EXPECT_STREQ(empty.GetFileName(), "");
    EXPECT_FALSE(empty.IsAvailable());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(OnlineReferences, AFolderThatIsNotThereIsReportedAndEmptied) {
    Profile("Download", "C:\\nowhere\\");
    COnlineReference ref(CRin(12000345), "up970301.rcv");
    // Filled beforehand so that the empty string below proves the call cleared it.
    CString folder = "x";
    EXPECT_FALSE(ref.GetDataFolder(folder, FALSE));
    EXPECT_STREQ(folder, "");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The download directory is not configured properly and could not be found.");
    EXPECT_TRUE(boxes.boxes[0].type & MB_ICONEXCLAMATION);
    EXPECT_FALSE(ref.IsAvailable());

    std::filesystem::create_directories(HostPath("download"));
    Profile("Download", "C:\\OV01K7MS\\download\\");
    // The same object succeeds once the setting is good, so the earlier failure was not kept.
    EXPECT_TRUE(ref.GetDataFolder(folder, FALSE));
    EXPECT_STREQ(folder, "C:\\OV01K7MS\\download\\");
}

TEST(MiniArticles, CarryTheirTextAsTheLink) {
    CMiniArticleReference mini(CRin(15000007), "Update", "The comet was seen again.");
    EXPECT_EQ(mini.GetRin(), 15000007);
    EXPECT_STREQ(mini.GetTitle(), "Update");
    EXPECT_STREQ(mini.GetLinkText(), "The comet was seen again.");
    EXPECT_EQ(mini.GetMediaType(), static_cast<DWORD>(OV_MEDIA_MINI_ARTICLE));
}

} // namespace
} // namespace ov::testing
