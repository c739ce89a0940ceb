/*
 * Compares a picture, or a rectangle of the headless screen, with a stored PNG pixel by pixel.
 */
#include "testing/golden.h"

#include "platform/screen/png.h"

#include <cstdlib>

namespace ov::testing {

::testing::AssertionResult MatchesGolden(const pl::Surface& got, const std::string& golden,
                                         const std::string& actual) {
    const RECT all{0, 0, got.Width(), got.Height()};
    // After an update the file is still read back and compared, so the saved PNG must reproduce
    // the picture.
    if (std::getenv("OV_UPDATE_GOLDEN") && !pl::SavePng(got, all, golden))
        return ::testing::AssertionFailure() << "cannot write " << golden;
    auto want = pl::LoadPng(golden);
    if (!want)
        return ::testing::AssertionFailure() << "no golden picture " << golden;
    if (got.SamePixels(*want))
        return ::testing::AssertionSuccess();
    // An empty path means the caller wants no copy of the differing picture.
    if (actual.empty())
        return ::testing::AssertionFailure() << "the picture differs from " << golden;
    pl::SavePng(got, all, actual);
    return ::testing::AssertionFailure()
           << "the picture differs from " << golden << "; see " << actual;
}

::testing::AssertionResult ScreenMatchesGolden(pl::HeadlessScreen& screen,
                                               const std::string& golden, const std::string& actual,
                                               const RECT& r) {
    // The part is moved to the origin: a rectangle from (10, 20) to (110, 70) becomes a 100 by 50
    // picture.
    pl::Surface got(r.right - r.left, r.bottom - r.top);
    got.Copy(0, 0, screen.Desktop(), r);
    return MatchesGolden(got, golden, actual);
}

} // namespace ov::testing
