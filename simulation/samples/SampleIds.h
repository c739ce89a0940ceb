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
constexpr int kObject = 150;       // the mirror's object as the reader sees it
constexpr int kObjectTraced = 151; // the same, as the mirror tracer reads it
constexpr int kTraceTarget = 152;  // what the tracer draws into
constexpr int kMirrorView = 153;   // what the eye sees, the right way up
constexpr int kIcons = 154;        // a strip of icons, and its mask after it
constexpr int kIconsMask = 155;
constexpr int kStepButton = 160; // a button's four looks
} // namespace ovsim::ids
