// The sample simulations' physics against the known solutions: the exact
// period of a pendulum at small and wide swings, its energy, and a ball with
// and without air drag against the closed-form path.
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/samples/Physics.h"

namespace {

// The time between the first two passes through the lowest point, doubled.
double MeasuredPeriod(ovsim::Pendulum p) {
    double crossings[2] = {0, 0};
    int found = 0;
    const double dt = 0.05;
    double prev = p.theta;
    while (found < 2 && p.time < 100) {
        p.Advance(dt);
        if ((prev > 0) != (p.theta > 0)) {
            // Linear interpolation inside the step is far finer than the tolerance.
            crossings[found++] = p.time - dt * std::fabs(p.theta) / std::fabs(p.theta - prev);
        }
        prev = p.theta;
    }
    return 2 * (crossings[1] - crossings[0]);
}

TEST(PendulumPhysics, PeriodMatchesTheExactSolution) {
    for (double theta0 : {0.35, 1.2, 2.5}) {
        ovsim::Pendulum p;
        p.theta = theta0;
        const double exact = ovsim::ExactPendulumPeriod(p.length, p.gravity, theta0);
        EXPECT_NEAR(MeasuredPeriod(p), exact, exact * 1e-4) << theta0;
    }
    // The small-angle formula is close only for small swings.
    const double small = 2 * M_PI * std::sqrt(6.0 / 9.81);
    EXPECT_NEAR(ovsim::ExactPendulumPeriod(6, 9.81, 0.01), small, small * 1e-5);
    EXPECT_GT(ovsim::ExactPendulumPeriod(6, 9.81, 1.2), small * 1.09);
}

TEST(PendulumPhysics, EnergyStaysWithoutDampingAndDrainsWithIt) {
    ovsim::Pendulum free, damped;
    free.theta = damped.theta = 1.2;
    damped.damping = 0.3;
    const double e0 = free.Energy();
    for (int i = 0; i < 400; ++i) {
        free.Advance(0.05);
        damped.Advance(0.05);
    }
    EXPECT_NEAR(free.Energy(), e0, e0 * 1e-6);
    // A damping rate c takes the energy down by about e^(-c t) over 20 s.
    EXPECT_LT(damped.Energy(), e0 * std::exp(-0.3 * 20) * 1.5);
}

TEST(ProjectilePhysics, PathMatchesTheClosedForm) {
    for (double drag : {0.0, 0.2}) {
        ovsim::Projectile b;
        b.drag = drag;
        b.Launch(25, M_PI / 4);
        // Uneven steps, as a busy timer gives them.
        const double steps[] = {0.05, 0.049, 0.061, 0.05, 0.2, 0.033};
        for (int i = 0; i < 60; ++i) {
            b.Advance(steps[i % 6]);
            double x, y;
            ovsim::ExactProjectile(9.81, drag, 25, M_PI / 4, b.time, &x, &y);
            ASSERT_NEAR(b.x, x, 1e-6) << drag << " at " << b.time;
            ASSERT_NEAR(b.y, y, 1e-6) << drag << " at " << b.time;
        }
    }
    // Without air the range is v^2 sin(2a) / g; drag makes it shorter.
    double x, y;
    const double flight = 2 * 25 * std::sin(M_PI / 4) / 9.81;
    ovsim::ExactProjectile(9.81, 0, 25, M_PI / 4, flight, &x, &y);
    EXPECT_NEAR(x, 25 * 25 / 9.81, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    ovsim::ExactProjectile(9.81, 0.2, 25, M_PI / 4, flight, &x, &y);
    EXPECT_LT(y, 0) << "with drag the ball is down before the drag-free flight ends";
}

TEST(MirrorPhysics, TheMirrorEquationPlacesAndTurnsTheImage) {
    struct Case {
        double radius;
        bool concave;
        double focal, distance, magnification;
        bool real;
    };
    const Case cases[] = {
        {8, true, 4, 12, -2, true},       // beyond the focus: real, upside down, larger
        {4, true, 2, 3, -0.5, true},      // beyond the centre: real and smaller
        {20, true, 10, -15, 2.5, false},  // inside the focus: virtual and upright
        {8, false, -4, -2.4, 0.4, false}, // convex: virtual, upright, smaller
    };
    for (const Case& c : cases) {
        const ovsim::MirrorImage m = ovsim::SphericalMirrorImage(c.radius, c.concave, 6);
        EXPECT_DOUBLE_EQ(m.focal, c.focal) << c.radius;
        EXPECT_NEAR(m.distance, c.distance, 1e-12) << c.radius;
        EXPECT_NEAR(m.magnification, c.magnification, 1e-12) << c.radius;
        EXPECT_EQ(m.real, c.real) << c.radius;
        // The answer satisfies 1/f = 1/d + 1/d'.
        EXPECT_NEAR(1 / m.focal, 1 / 6.0 + 1 / m.distance, 1e-12);
    }
    EXPECT_TRUE(ovsim::SphericalMirrorImage(12, true, 6).atInfinity);
}

TEST(WingPhysics, LiftGrowsWithTheAngleUntilTheStall) {
    ovsim::Wing w;
    // 5 degrees at 50 m/s at sea level: CL = 2 pi (5 pi / 180) = 0.548.
    EXPECT_NEAR(w.LiftCoefficient(5), 0.5483, 1e-4);
    EXPECT_NEAR(w.Lift(5, 50, ovsim::Wing::kSeaLevelDensity), 13434, 1);
    EXPECT_NEAR(w.Lift(10, 50, 1.225) / w.Lift(5, 50, 1.225), 2, 1e-12) << "linear before";
    EXPECT_NEAR(w.Lift(5, 100, 1.225) / w.Lift(5, 50, 1.225), 4, 1e-12) << "speed squared";
    EXPECT_FALSE(w.Stalled(15));
    EXPECT_TRUE(w.Stalled(16));
    EXPECT_LT(w.LiftCoefficient(20), w.LiftCoefficient(15)) << "past the stall it falls";
    EXPECT_NEAR(w.LiftCoefficient(30), w.LiftCoefficient(15) / 2, 1e-12);
}

} // namespace
