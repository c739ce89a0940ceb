/*
 * Works out how many thumbnails suit a client area, where each one goes, and which run of
 * random-order numbers a draw takes. Positions are kept as fractions of the client size, so a
 * layout stretches with the window. Nothing is stored between calls; only the run-time generator
 * behind DrawWide moves on.
 */
#include "browse/wanderlane/WanderlaneSlots.h"

#include "platform/base/crt_rand.h"

namespace wanderlane {

namespace {
struct Fraction {
    double fx, fy;
};
const Fraction k8[8] = {{0.015, 0.02}, {0.25, 0.01}, {0.49, 0.01}, {0.75, 0.031},
                        {0.76, 0.6},   {0.52, 0.66}, {0.28, 0.66}, {0.02, 0.65}};
const Fraction k12[12] = {{0.02, 0.1},  {0.22, 0.066}, {0.41, 0.05}, {0.6, 0.03},
                          {0.8, 0.11},  {0.75, 0.45},  {0.81, 0.7},  {0.6, 0.73},
                          {0.39, 0.69}, {0.2, 0.71},   {0.01, 0.74}, {0.035, 0.4}};
const Fraction k20[20] = {{0.005, 0.049}, {0.167, 0.01}, {0.267, 0.212}, {0.4, 0.01},
                          {0.55, 0.04},   {0.6, 0.23},   {0.7, 0.05},    {0.84, 0.13},
                          {0.82, 0.33},   {0.84, 0.57},  {0.6, 0.6},     {0.85, 0.825},
                          {0.685, 0.793}, {0.42, 0.835}, {0.385, 0.615}, {0.24, 0.785},
                          {0.062, 0.827}, {0.01, 0.609}, {0.189, 0.512}, {0.075, 0.25}};
} // namespace

int SlotCountFor(int cx, int cy) {
    // One short side is enough to lower the count: 1000 by 500 gets 12 slots.
    if (cx < 640 || cy < 400)
        return 8;
    if (cx < 800 || cy < 600)
        return 12;
    return 20;
}

CPoint SlotPosition(int n, int i, int cx, int cy) {
    const Fraction* table = n == 8 ? k8 : n == 12 ? k12 : k20;
    const int count = n == 8 ? 8 : n == 12 ? 12 : 20;
    // An index outside the chosen table yields the corner (0, 0) instead of a read past the array.
    if (i < 0 || i >= count)
        return CPoint(0, 0);
    return CPoint(static_cast<int>(cx * table[i].fx), static_cast<int>(cy * table[i].fy));
}

RandomWindow ChooseRandomWindow(long nPool, int nSlots, unsigned long r) {
    RandomWindow w;
    if (nPool <= 0 || nSlots <= 0)
        return w;
    if (nPool > nSlots) {
        // With 50 rows and 20 slots there are 31 starts, 0 to 30; r = 61 gives 30, so the window
        // is 30 to 49 and reaches the last number.
        const unsigned long starts = static_cast<unsigned long>(nPool - nSlots) + 1;
        w.nBottom = static_cast<long>(r % starts);
        w.nCount = nSlots;
    } else {
        w.nBottom = 0;
        w.nCount = nPool;
    }
    w.nTop = w.nBottom + w.nCount - 1;
    return w;
}

unsigned long DrawWide() {
    // Two statements fix the order of the draws, which a single expression would leave open.
    const auto high = static_cast<unsigned long>(ov_rand());
    return (high << 15) | static_cast<unsigned long>(ov_rand());
}

} // namespace wanderlane
