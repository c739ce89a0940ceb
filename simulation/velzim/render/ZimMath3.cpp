/*
 * Does the vector and matrix arithmetic for placing and viewing a model. The Set methods fill a
 * matrix, Multiply joins two, and the Transform methods apply the result. As points are rows, the
 * left factor of a product acts first. A vector carries its length with it, worked out by Set and
 * by the operators that build a new vector; code that writes x, y or z directly leaves that length
 * unchanged.
 */
#include "simulation/velzim/render/ZimMath3.h"

#include <cmath>

void ZimVector3::Set(double nx, double ny, double nz) {
    x = nx;
    y = ny;
    z = nz;
    length = std::sqrt(x * x + y * y + z * z);
    if (length <= DBL_EPSILON)
        length = 0;
}

void ZimVector3::Normalize() {
    // The stored length is used, not a fresh one, and the test keeps the divisions below away from
    // zero.
    if (length <= 2 * DBL_EPSILON) {
        x = y = z = 0;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
    length = 1.0;
}

void ZimMatrix4::SetIdentity() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

void ZimMatrix4::SetTranslation(double tx, double ty, double tz) {
    SetIdentity();
    m[3][0] = tx;
    m[3][1] = ty;
    m[3][2] = tz;
}

void ZimMatrix4::SetScale(double sx, double sy, double sz) {
    SetIdentity();
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
}

void ZimMatrix4::SetRotation(double ax, double ay, double az, double angle) {
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len < 1e-6)
        return;
    // The formulas below need a unit axis, and the angle is in radians.
    const double x = ax / len, y = ay / len, z = az / len;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    SetIdentity();
    // A quarter turn about z gives m[0][1] = -1 and m[1][0] = 1, so (1, 0, 0) goes to (0, -1, 0)
    // through Transform but to (0, 1, 0) through TransformColumn.
    m[0][0] = (1 - x * x) * c + x * x;
    m[0][1] = x * y * t - z * s;
    m[0][2] = x * z * t + y * s;
    m[1][0] = x * y * t + z * s;
    m[1][1] = (1 - y * y) * c + y * y;
    m[1][2] = y * z * t - x * s;
    m[2][0] = x * z * t - y * s;
    m[2][1] = y * z * t + x * s;
    m[2][2] = (1 - z * z) * c + z * z;
}

void ZimMatrix4::SetPlanarProjection(const ZimVector3& n, double d, const ZimVector3& l) {
    const double k = n.Dot(l);
    const double nv[3] = {n.x, n.y, n.z}, lv[3] = {l.x, l.y, l.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = (i == j ? k : 0.0) - nv[i] * lv[j];
        m[i][3] = 0;
    }
    m[3][0] = -d * l.x;
    m[3][1] = -d * l.y;
    m[3][2] = -d * l.z;
    m[3][3] = k;
}

void ZimMatrix4::SetLookAt(const ZimVector3& eye, const ZimVector3& target, const ZimVector3& up) {
    ZimVector3 n = target - eye;
    n.Normalize();
    // Taking away the part of up that lies along n leaves u square to the view. The up vector must
    // not be parallel to the view, or nothing useful is left to normalize.
    ZimVector3 u = up - n * up.Dot(n);
    u.Normalize();
    const ZimVector3 r = n.Cross(u);
    ZimMatrix4 t;
    t.SetTranslation(-eye.x, -eye.y, -eye.z);
    ZimMatrix4 rot;
    // The camera axes stand in the columns because points are rows. Looking from the origin to (0,
    // 0, 1) with up (0, 1, 0) gives r = (-1, 0, 0), so this part is the identity. The translation
    // is the left factor below, so the eye moves to the origin before the axes turn.
    const double rows[3][3] = {{-r.x, u.x, n.x}, {-r.y, u.y, n.y}, {-r.z, u.z, n.z}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rot.m[i][j] = rows[i][j];
    *this = Multiply(t, rot);
}

// The result is built in a matrix of its own, so PreMultiply and PostMultiply can assign it over
// one of the operands.
ZimMatrix4 ZimMatrix4::Multiply(const ZimMatrix4& a, const ZimMatrix4& b) {
    ZimMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

// The fourth column is not read and nothing is divided by a fourth coordinate, so this suits
// matrices whose last column is 0, 0, 0, 1.
ZimPoint3 ZimMatrix4::Transform(const ZimPoint3& p) const {
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

// The translation row is left out, as a direction has no position. The length of the result is
// worked out anew, so a scale shows in it.
ZimVector3 ZimMatrix4::TransformDirection(const ZimVector3& v) const {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

// Here the point is a column: each row of the matrix gives one coordinate, the offset comes from
// the fourth column, and the bottom row is not read. For a pure rotation this undoes Transform.
ZimPoint3 ZimMatrix4::TransformColumn(const ZimPoint3& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}
