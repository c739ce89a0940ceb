#pragma once
// Comparisons that say where two byte strings or texts part.
#include <gtest/gtest.h>

#include <string_view>

namespace ov::testing {

// Equal bytes; otherwise the first differing offset, both lengths and a hex
// view of each side around it.
::testing::AssertionResult BytesEqual(std::string_view expected, std::string_view actual);
// Equal texts; otherwise the number and both versions of the first differing
// line. "\r\n" and "\n" are different line ends unless ignoreLineEnds.
::testing::AssertionResult TextEqual(std::string_view expected, std::string_view actual,
                                     bool ignoreLineEnds = false);

} // namespace ov::testing

#define EXPECT_BYTES_EQ(expected, actual)                                                          \
    EXPECT_TRUE(::ov::testing::BytesEqual((expected), (actual)))
#define EXPECT_TEXT_EQ(expected, actual) EXPECT_TRUE(::ov::testing::TextEqual((expected), (actual)))
