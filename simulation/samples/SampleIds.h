#pragma once
// Resource numbers of the sample simulations' pictures, which their modules
// load and the writer of their pictures draws.
namespace ovsim::ids {
constexpr int kSceneFirst = 100; // scene n's background is kSceneFirst + n - 1
constexpr int kBob = 110;        // the moving body, and its mask after it
constexpr int kBobMask = 111;
constexpr int kStrip = 112; // a three-frame strip (tests)
constexpr int kTrail = 113; // a dot of the path behind the body
constexpr int kReset = 120; // four looks each: normal, selected, focused, disabled
constexpr int kRun = 124;   // Run's four looks, then Stop's four
constexpr int kNext = 132;
constexpr int kPrev = 136;
} // namespace ovsim::ids
