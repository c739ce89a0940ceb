/*
 * Walks a tree of nodes in separate prepare, draw and tracking passes, with one context carrying
 * state from node to node. A vertex list projects its points into the context's current list, and
 * a polygon's indexes refer to that list, so the list must be traversed before its polygons.
 * Preparing works out polygon normals, drawing hands polygons to the sink, and tracking adds up
 * projected points. A node does not put back what it changed in the context, so the order of
 * siblings matters.
 */
#include "simulation/velzim/render/ZimVRML.h"

#include <algorithm>
#include <cstring>

ZIM_VRML_BASE::~ZIM_VRML_BASE() {
    ClearChildren();
}

void ZIM_VRML_BASE::AddChild(ZIM_VRML_BASE* pChild) {
    if (pChild)
        m_children.push_back(pChild);
}

// A node owns the children that are not shared, and deleting one clears its own subtree through
// the destructor. The flag is read from the child itself, so a shared child must still be alive
// when its parents clear.
void ZIM_VRML_BASE::ClearChildren() {
    for (ZIM_VRML_BASE* c : m_children)
        if (!c->bShared)
            delete c;
    m_children.clear();
}

void ZIM_VRML_BASE::DrawChildren(ZimRenderContext& rc) {
    for (ZIM_VRML_BASE* c : m_children)
        c->DrawPass(rc);
}

void ZIM_VRML_BASE::PrepareChildren(ZimRenderContext& rc) {
    for (ZIM_VRML_BASE* c : m_children)
        c->PreparePass(rc);
}

void ZIM_VRML_BASE::TrackChildren(ZimRenderContext& rc) {
    for (ZIM_VRML_BASE* c : m_children)
        c->TrackingPass(rc);
}

void ZIM_VRML_BASE::DrawPass(ZimRenderContext& rc) {
    DrawChildren(rc);
}

void ZIM_VRML_BASE::PreparePass(ZimRenderContext& rc) {
    PrepareChildren(rc);
}

void ZIM_VRML_BASE::TrackingPass(ZimRenderContext& rc) {
    TrackChildren(rc);
}

ZIM_VRML_BASE* ZIM_VRML_BASE::FindByName(const char* pszName) {
    if (!pszName)
        return nullptr;
    if (std::strcmp(m_name.c_str(), pszName) == 0)
        return this;
    for (ZIM_VRML_BASE* c : m_children)
        if (ZIM_VRML_BASE* found = c->FindByName(pszName))
            return found;
    return nullptr;
}

void ZIM_VRML_MATERIAL::DrawPass(ZimRenderContext& rc) {
    rc.material.nColourBase = nColourBase;
    DrawChildren(rc);
}

bool ZIM_VRML_POLYGON::SetIndexes(const int* pIndexes, int n) {
    if (!pIndexes || n < 1 || n > ZIM_VRML_MAX_INDEXES)
        return false;
    std::copy(pIndexes, pIndexes + n, m_indexes);
    m_nCount = n;
    return true;
}

void ZIM_VRML_POLYGON::DrawPass(ZimRenderContext& rc) {
    if (rc.pSink)
        rc.pSink->RenderPolygon(rc, *this);
    DrawChildren(rc);
}

void ZIM_VRML_POLYGON::PreparePass(ZimRenderContext& rc) {
    // Fewer than three corners span no plane, so a fixed unit vector stands in for the cross
    // product.
    if (m_nCount < 3) {
        m_normal.Set(1, 0, 0);
    } else {
        auto at = [&](int k) {
            const ZimPoint3 p = rc.current.GetPoint(m_indexes[k]);
            return ZimVector3(p.x, p.y, p.z);
        };
        // Both forms give a vector as long as twice the area, not a unit one. The triangle crosses
        // two edges; the others cross the diagonals of their first four corners: for (0,0), (1,0),
        // (1,1), (0,1) that is (1,1,0) x (-1,1,0) = (0,0,2).
        if (m_nCount == 3)
            m_normal = (at(1) - at(0)).Cross(at(2) - at(0));
        else
            m_normal = (at(2) - at(0)).Cross(at(3) - at(1));
    }
    PrepareChildren(rc);
}

void ZIM_VRML_TRANSFORM::DrawPass(ZimRenderContext& rc) {
    // The product stays in top after the children are done, so two sibling transforms compound,
    // and a pass begun without Clear would start from the last one's matrix.
    rc.top = ZimMatrix4::Multiply(matrix, rc.top);
    DrawChildren(rc);
}

void ZIM_VRML_TRANSFORM::TrackingPass(ZimRenderContext& rc) {
    rc.top = ZimMatrix4::Multiply(matrix, rc.top);
    TrackChildren(rc);
}

bool ZIM_VRML_VERTEXLIST::SetPoints(const ZimPoint3* pPoints, int n) {
    if (!pPoints || n < 1 || n > ZIM_VRML_MAX_POINTS)
        return false;
    std::copy(pPoints, pPoints + n, m_points);
    m_nCount = n;
    return true;
}

void ZIM_VRML_VERTEXLIST::CopyFrom(const ZIM_VRML_VERTEXLIST& other) {
    std::copy(other.m_points, other.m_points + other.m_nCount, m_points);
    m_nCount = other.m_nCount;
}

ZimPoint3 ZIM_VRML_VERTEXLIST::GetPoint(int i) const {
    return i >= 0 && i < m_nCount ? m_points[i] : ZimPoint3{};
}

void ZIM_VRML_VERTEXLIST::Project(ZimRenderContext& rc) const {
    // An empty list leaves the previous list current instead of clearing it.
    if (m_nCount == 0)
        return;
    for (int i = 0; i < m_nCount; ++i)
        rc.current.m_points[i] = rc.Project(m_points[i]);
    rc.current.m_nCount = m_nCount;
}

void ZIM_VRML_VERTEXLIST::DrawPass(ZimRenderContext& rc) {
    Project(rc);
    DrawChildren(rc);
}

void ZIM_VRML_VERTEXLIST::PreparePass(ZimRenderContext& rc) {
    Project(rc);
    PrepareChildren(rc);
}

void ZIM_VRML_ViewPointTrackList::DrawPass(ZimRenderContext& rc) {
    // Unlike an ordinary vertex list it does not project here, so polygons drawn after it still
    // index the list before it.
    DrawChildren(rc);
}

void ZIM_VRML_ViewPointTrackList::PreparePass(ZimRenderContext& rc) {
    Project(rc);
    PrepareChildren(rc);
}

void ZIM_VRML_ViewPointTrackList::TrackingPass(ZimRenderContext& rc) {
    // The sums only grow here: the caller zeroes them before a pass and must allow for nTracked
    // being 0 before taking a mean.
    Project(rc);
    for (int i = 0; i < m_nCount; ++i) {
        const ZimPoint3& p = rc.current.m_points[i];
        rc.sumX += p.x;
        rc.sumY += p.y;
        rc.sumZ += p.z;
        ++rc.nTracked;
    }
    TrackChildren(rc);
}

ZimRenderContext::ZimRenderContext() {
    shadow.SetPlanarProjection(ZimVector3(0, 1, 0), 0, ZimVector3(0, -1, 0));
}

void ZimRenderContext::SetCamera(const ZimVector3& eye, const ZimVector3& target,
                                 const ZimVector3& up, double d) {
    camera.SetLookAt(eye, target, up);
    dDistance = d;
}

ZimPoint3 ZimRenderContext::Project(const ZimPoint3& point) const {
    ZimPoint3 p = top.Transform(point);
    if (bShadow) {
        p = shadow.TransformColumn(p);
        p = {-p.x, p.y, -p.z};
    }
    p = camera.Transform(p);
    // A point at or behind the eye would divide by nothing: it is kept just
    // in front of it, far off the picture.
    const double z = p.z > 1e-6 ? p.z : 1e-6;
    // With a distance of 2, (3, 1, 6) becomes (1, 0.33, 6). The depth goes back undivided and
    // without the lower limit, so a point behind the eye can still be told by its z.
    return {p.x * dDistance / z, p.y * dDistance / z, p.z};
}
