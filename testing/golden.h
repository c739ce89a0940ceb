#pragma once
// A part of the headless desktop compared pixel for pixel with a committed
// picture: OV_UPDATE_GOLDEN writes the picture instead (look at it, then run
// without), and a mismatch leaves the actual picture where the test says.
#include "platform/screen/headless_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace ov::testing {

::testing::AssertionResult ScreenMatchesGolden(pl::HeadlessScreen& screen,
                                               const std::string& goldenPath,
                                               const std::string& actualPath, const RECT& r);

} // namespace ov::testing
