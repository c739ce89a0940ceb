// Events in one process: the reset kinds, pulses, names and waits from other threads.
#include "platform/base/errors.h"
#include "platform/kernel/event.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

DWORD Poll(HANDLE e) {
    return WaitForSingleObject(e, 0);
}

struct Kind {
    const char* name; // nullptr: this process's own
    BOOL manual;
};

class EventKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(EventKinds, SetResetAndPulseFollowTheResetKind) {
    Kind k = GetParam();
    HANDLE e = CreateEvent(nullptr, k.manual, TRUE, k.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Poll(e), static_cast<DWORD>(WAIT_OBJECT_0));
    // A manual event stays signalled for every wait; an automatic one serves one.
    EXPECT_EQ(Poll(e), static_cast<DWORD>(k.manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT));
    EXPECT_TRUE(ResetEvent(e));
    EXPECT_EQ(Poll(e), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(SetEvent(e));
    EXPECT_TRUE(SetEvent(e)); // no count: one signal
    EXPECT_EQ(Poll(e), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(ResetEvent(e));
    // A pulse with nobody waiting leaves nothing behind.
    EXPECT_TRUE(PulseEvent(e));
    EXPECT_EQ(Poll(e), static_cast<DWORD>(WAIT_TIMEOUT));

    // A wait under way on another thread is released by a set and by a pulse.
    for (bool pulse : {false, true}) {
        HANDLE released = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        std::thread t([&] {
            EXPECT_EQ(WaitForSingleObject(e, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
            SetEvent(released);
        });
        // Again and again until it is let go: a pulse before its wait began is lost.
        do
            pulse ? PulseEvent(e) : SetEvent(e);
        while (WaitForSingleObject(released, 5) == WAIT_TIMEOUT);
        t.join();
        ResetEvent(e);
        CloseHandle(released);
    }
    EXPECT_EQ(Poll(e), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(CloseHandle(e));
}

INSTANTIATE_TEST_SUITE_P(Events, EventKinds,
                         ::testing::Values(Kind{nullptr, TRUE}, Kind{nullptr, FALSE},
                                           Kind{"Test:Manual", TRUE}, Kind{"Test:Auto", FALSE}));

TEST(NamedEventTest, ASecondCreateOpensTheSameEventAndSaysSo) {
    HANDLE a = CreateEvent(nullptr, TRUE, FALSE, "Test:Shared");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // The kind and state are the first one's, whatever the second asks.
    HANDLE b = CreateEvent(nullptr, FALSE, TRUE, "Test:Shared");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Poll(b), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(SetEvent(b));
    EXPECT_EQ(Poll(a), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(Poll(a), static_cast<DWORD>(WAIT_OBJECT_0)); // manual, as made first
    HANDLE c = OpenEvent(SYNCHRONIZE, FALSE, "Test:Shared");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Poll(c), static_cast<DWORD>(WAIT_OBJECT_0));
    // Names are case-sensitive.
    EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, "test:shared"), nullptr);
    for (HANDLE h : {a, b, c})
        CloseHandle(h);
    // The last handle gone, the name is free.
    EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, "Test:Shared"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(NamedEventTest, BadNamesAndHandlesAreRefused) {
    EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, std::string(121, 'x').c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    HANDLE odd = CreateEvent(nullptr, TRUE, FALSE, "a/b\\c:..\x01");
    EXPECT_NE(odd, nullptr); // any bytes may name an event; none reaches a path
    CloseHandle(odd);
    EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, nullptr), nullptr);
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

} // namespace
