#pragma once
// Points, vectors and 4 by 4 matrices of the small 3-D renderer. Points are
// row vectors: p' = (x, y, z, 1) × M.
#include <cfloat>

struct ZimPoint3 {
    double x = 0, y = 0, z = 0;
};

class ZimVector3 {
public:
    ZimVector3() = default;
    ZimVector3(double x, double y, double z) { Set(x, y, z); }
    // A length not above the double epsilon is kept as 0.
    void Set(double x, double y, double z);
    // Components become 0 when the length is not above twice the epsilon.
    void Normalize();

    ZimVector3 operator+(const ZimVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    ZimVector3 operator-(const ZimVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    ZimVector3 operator*(double k) const { return {x * k, y * k, z * k}; }
    double Dot(const ZimVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    ZimVector3 Cross(const ZimVector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }

    double x = 0, y = 0, z = 0, length = 0;
};

class ZimMatrix4 {
public:
    ZimMatrix4() { SetIdentity(); }

    void SetIdentity();
    void SetTranslation(double tx, double ty, double tz);
    void SetScale(double sx, double sy, double sz);
    void SetUniformScale(double s) { SetScale(s, s, s); }
    // Leaves the matrix as it was when the axis is shorter than 1e-6.
    void SetRotation(double ax, double ay, double az, double angle);
    // The projection onto the plane n·p = d along l; applied as a column
    // transform (TransformColumn).
    void SetPlanarProjection(const ZimVector3& n, double d, const ZimVector3& l);
    // A camera at eye looking at target: x' = -(p - eye)·r, y' = (p - eye)·u,
    // z' = (p - eye)·n.
    void SetLookAt(const ZimVector3& eye, const ZimVector3& target, const ZimVector3& up);

    static ZimMatrix4 Multiply(const ZimMatrix4& a, const ZimMatrix4& b);
    // this = m × this, and this = this × m.
    void PreMultiply(const ZimMatrix4& m) { *this = Multiply(m, *this); }
    void PostMultiply(const ZimMatrix4& m) { *this = Multiply(*this, m); }

    ZimPoint3 Transform(const ZimPoint3& p) const;
    ZimVector3 TransformDirection(const ZimVector3& v) const;
    ZimPoint3 TransformColumn(const ZimPoint3& p) const;

    double m[4][4];
    bool bShared = false;
};
