#pragma once
// A picture compared pixel for pixel with a committed one, the one way every
// golden-picture test compares. With OV_UPDATE_GOLDEN set the picture is
// written over the committed one first (look at it, then run without); a
// picture that cannot be written or a golden that cannot be read fails in
// either mode, so an update never passes without a comparison. A mismatch
// leaves the picture at the actual path (none when it is empty).
#include "platform/gdi/surface.h"
#include "platform/screen/headless_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace ov::testing {

::testing::AssertionResult MatchesGolden(const pl::Surface& got, const std::string& goldenPath,
                                         const std::string& actualPath);

// The part r of the headless desktop.
::testing::AssertionResult ScreenMatchesGolden(pl::HeadlessScreen& screen,
                                               const std::string& goldenPath,
                                               const std::string& actualPath, const RECT& r);

} // namespace ov::testing
