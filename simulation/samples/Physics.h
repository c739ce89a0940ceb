#pragma once
// The equations the sample simulations step, kept apart from the stage so
// that their answers can be checked against the known solutions.
#include <algorithm>
#include <cmath>

namespace ovsim {

// A rigid pendulum with viscous damping: theta'' = -(g / L) sin theta - c theta'.
struct Pendulum {
    double length = 6.0;   // m
    double gravity = 9.81; // m/s^2
    double damping = 0.0;  // 1/s
    double theta = 0.0;    // rad, positive to the right
    double omega = 0.0;    // rad/s
    double time = 0.0;     // s

    double Acceleration(double th, double om) const {
        return -(gravity / length) * std::sin(th) - damping * om;
    }
    // Classic fourth-order Runge-Kutta in steps of at most 5 ms, so a long
    // engine step (a slow machine) stays accurate.
    void Advance(double dt) {
        const int n = dt > 0 ? static_cast<int>(std::ceil(dt / 0.005)) : 0;
        const double h = n ? dt / n : 0;
        for (int i = 0; i < n; ++i) {
            const double k1t = omega, k1o = Acceleration(theta, omega);
            const double k2t = omega + h / 2 * k1o,
                         k2o = Acceleration(theta + h / 2 * k1t, omega + h / 2 * k1o);
            const double k3t = omega + h / 2 * k2o,
                         k3o = Acceleration(theta + h / 2 * k2t, omega + h / 2 * k2o);
            const double k4t = omega + h * k3o,
                         k4o = Acceleration(theta + h * k3t, omega + h * k3o);
            theta += h / 6 * (k1t + 2 * k2t + 2 * k3t + k4t);
            omega += h / 6 * (k1o + 2 * k2o + 2 * k3o + k4o);
            time += h;
        }
    }
    // Energy per unit mass, about the lowest point.
    double Energy() const {
        return 0.5 * length * length * omega * omega + gravity * length * (1 - std::cos(theta));
    }
};

// The exact period of an undamped pendulum released at rest from theta0:
// 4 sqrt(L / g) K(sin(theta0 / 2)), with K from the arithmetic-geometric mean.
inline double ExactPendulumPeriod(double length, double gravity, double theta0) {
    double a = 1.0, b = std::cos(theta0 / 2);
    for (int i = 0; i < 30 && std::fabs(a - b) > 1e-15; ++i) {
        const double m = (a + b) / 2;
        b = std::sqrt(a * b);
        a = m;
    }
    const double k = M_PI / (2 * a);
    return 4 * std::sqrt(length / gravity) * k;
}

// A ball under gravity with air drag proportional to its speed:
// x'' = -k x', y'' = -g - k y'.
struct Projectile {
    double gravity = 9.81;
    double drag = 0.0; // 1/s
    double x = 0, y = 0, vx = 0, vy = 0, time = 0;

    void Launch(double speed, double angle) {
        x = y = time = 0;
        vx = speed * std::cos(angle);
        vy = speed * std::sin(angle);
    }
    void Advance(double dt) {
        const int n = dt > 0 ? static_cast<int>(std::ceil(dt / 0.005)) : 0;
        const double h = n ? dt / n : 0;
        for (int i = 0; i < n; ++i) {
            // Fourth-order Runge-Kutta on (position, velocity).
            auto ax = [&](double v) { return -drag * v; };
            auto ay = [&](double v) { return -gravity - drag * v; };
            const double k1x = vx, k1y = vy, l1x = ax(vx), l1y = ay(vy);
            const double k2x = vx + h / 2 * l1x, k2y = vy + h / 2 * l1y;
            const double l2x = ax(k2x), l2y = ay(k2y);
            const double k3x = vx + h / 2 * l2x, k3y = vy + h / 2 * l2y;
            const double l3x = ax(k3x), l3y = ay(k3y);
            const double k4x = vx + h * l3x, k4y = vy + h * l3y;
            const double l4x = ax(k4x), l4y = ay(k4y);
            x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
            y += h / 6 * (k1y + 2 * k2y + 2 * k3y + k4y);
            vx += h / 6 * (l1x + 2 * l2x + 2 * l3x + l4x);
            vy += h / 6 * (l1y + 2 * l2y + 2 * l3y + l4y);
            time += h;
        }
    }
};

// Where the drag-free or dragged ball stands at time t after a launch from
// the origin: the closed-form solution.
inline void ExactProjectile(double gravity, double drag, double speed, double angle, double t,
                            double* px, double* py) {
    const double vx = speed * std::cos(angle), vy = speed * std::sin(angle);
    if (drag == 0) {
        *px = vx * t;
        *py = vy * t - 0.5 * gravity * t * t;
        return;
    }
    const double e = 1 - std::exp(-drag * t);
    *px = vx / drag * e;
    *py = (vy + gravity / drag) / drag * e - gravity * t / drag;
}

// The image a spherical mirror makes of an object in front of it, from the
// mirror equation 1/f = 1/d + 1/d' with f = R/2 (negative for a convex
// mirror): where it stands, how large and which way up, and whether light
// really meets there.
struct MirrorImage {
    double focal = 0;         // m, negative behind a convex mirror
    double distance = 0;      // m in front of the mirror; negative behind it
    double magnification = 0; // negative: upside down
    bool real = false;
    bool atInfinity = false; // the object stands at the focus
};

inline MirrorImage SphericalMirrorImage(double radius, bool concave, double objectDistance) {
    MirrorImage m;
    m.focal = (concave ? 1 : -1) * radius / 2;
    if (std::fabs(objectDistance - m.focal) < 1e-12) {
        m.atInfinity = true;
        return m;
    }
    m.distance = m.focal * objectDistance / (objectDistance - m.focal);
    m.magnification = -m.distance / objectDistance;
    m.real = m.distance > 0;
    return m;
}

// The lift of a thin wing: the coefficient grows by 2 pi a radian of attack
// up to the stall, and falls away past it as the flow breaks from the top.
struct Wing {
    double area = 16;                                                       // m^2
    double stallAngle = 15;                                                 // degrees
    static constexpr double kSeaLevelDensity = 1.225, kHighDensity = 0.736; // kg/m^3, 5 km

    double LiftCoefficient(double degrees) const {
        const double rad = degrees * M_PI / 180;
        if (degrees <= stallAngle)
            return 2 * M_PI * rad;
        // Past the stall the coefficient drops by half over the next 10 degrees
        // and stays there.
        const double peak = 2 * M_PI * stallAngle * M_PI / 180;
        const double past = std::min(degrees - stallAngle, 10.0) / 10.0;
        return peak * (1 - 0.5 * past);
    }
    // Newtons at the airspeed (m/s) in air of the density.
    double Lift(double degrees, double airspeed, double density) const {
        return 0.5 * density * airspeed * airspeed * area * LiftCoefficient(degrees);
    }
    bool Stalled(double degrees) const { return degrees > stallAngle; }
};

} // namespace ovsim
