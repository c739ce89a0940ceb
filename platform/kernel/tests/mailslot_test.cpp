// Mailslots between the user's programs: a message written is read whole and
// in order, a slot nobody reads cannot be opened, and the names are checked.
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/mailslot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char* kSlot = "\\\\.\\mailslot\\Tomevale\\ispid";

HANDLE Writer(const char* name = kSlot) {
    return CreateFile(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(Mailslot, MessagesArriveWholeAndInOrder) {
    HANDLE reader = CreateMailslot(kSlot, 0, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE writer = Writer();
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const unsigned char pid[4] = {0x39, 0x30, 0x00, 0x00};
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(writer, pid, 4, &n, nullptr));
    EXPECT_EQ(n, 4u);
    ASSERT_TRUE(WriteFile(writer, "second", 6, &n, nullptr));

    unsigned char got[8] = {};
    // Too small a buffer leaves the message for a larger one.
    EXPECT_FALSE(ReadFile(reader, got, 3, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_TRUE(ReadFile(reader, got, sizeof got, &n, nullptr));
    ASSERT_EQ(n, 4u);
    EXPECT_EQ(std::memcmp(got, pid, 4), 0);
    ASSERT_TRUE(ReadFile(reader, got, sizeof got, &n, nullptr));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), n), "second");
    // Nothing more: the read timeout of 0 answers at once.
    EXPECT_FALSE(ReadFile(reader, got, sizeof got, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SEM_TIMEOUT));

    // One reader to a slot.
    EXPECT_EQ(CreateMailslot(kSlot, 0, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(writer);
    CloseHandle(reader);
}

TEST(Mailslot, ASlotWithoutAReaderIsNotThere) {
    EXPECT_EQ(Writer(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE reader = CreateMailslot(kSlot, 0, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE writer = Writer();
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    // The reader went away under the writer.
    EXPECT_FALSE(WriteFile(writer, "x", 1, nullptr, nullptr));
    CloseHandle(writer);
    EXPECT_EQ(Writer(), INVALID_HANDLE_VALUE);
}

TEST(Mailslot, NamesOutsideTheMailslotSpaceAreRefused) {
    for (const char* name : {"C:\\autoexec.bat", "\\\\.\\mailslot\\", "\\\\.\\mailslot\\a/b",
                             "\\\\.\\mailslot\\..\\x"}) {
        EXPECT_EQ(CreateMailslot(name, 0, 0, nullptr), INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(Writer(name), INVALID_HANDLE_VALUE) << name;
    }
    EXPECT_EQ(Writer("C:\\autoexec.bat"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

} // namespace
