#include "platform/fs/file_view.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

using ov::testing::TempDir;
using ov::testing::WriteHostFile;

TEST(FileViewTest, ShowsTheFileInPlaceOrNothing) {
    TempDir dir;
    WriteHostFile(dir / "data", "0123456789");
    WriteHostFile(dir / "empty", "");
    int fd = ::open((dir / "data").c_str(), O_RDONLY);
    int none = ::open((dir / "empty").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(none, 0);
    pl::FileView v;
    ASSERT_TRUE(v.Map(fd, 10));
    ::close(fd); // the view outlives the descriptor
    ASSERT_NE(v.Data(), nullptr);
    EXPECT_EQ(v.Size(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.Data()), v.Size()), "0123456789");
    // A file the host cannot map leaves the view empty (the caller reads instead).
    EXPECT_FALSE(v.Map(none, 0));
    EXPECT_EQ(v.Data(), nullptr);
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_FALSE(v.Map(-1, 10));
    EXPECT_EQ(v.Data(), nullptr);
    ::close(none);
}
