#include "testing/golden.h"

#include "platform/screen/png.h"

#include <cstdlib>

namespace ov::testing {

::testing::AssertionResult ScreenMatchesGolden(pl::HeadlessScreen& screen,
                                               const std::string& golden, const std::string& actual,
                                               const RECT& r) {
    if (std::getenv("OV_UPDATE_GOLDEN") && !screen.SavePng(golden, r))
        return ::testing::AssertionFailure() << "cannot write " << golden;
    auto want = pl::LoadPng(golden);
    if (!want)
        return ::testing::AssertionFailure() << "no golden picture " << golden;
    pl::Surface got(r.right - r.left, r.bottom - r.top);
    got.Copy(0, 0, screen.Desktop(), r);
    if (got.SamePixels(*want))
        return ::testing::AssertionSuccess();
    screen.SavePng(actual, r);
    return ::testing::AssertionFailure() << golden << " differs; see " << actual;
}

} // namespace ov::testing
