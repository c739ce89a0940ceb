#pragma once
// The scene graph of the 3-D actor's models: grouping, transform, material,
// vertex-list and polygon nodes, and the render context a traversal carries.
// Transforms apply to everything traversed after them, later siblings too.
#include <string>
#include <vector>

#include "simulation/velzim/render/ZimMath3.h"

class ZimRenderContext;
class ZIM_VRML_POLYGON;

enum { ZIM_VRML_MAX_POINTS = 100, ZIM_VRML_MAX_INDEXES = 6 };

// Where the draw pass sends each polygon, and what the tracking pass sums.
class IZimPolygonSink {
public:
    virtual ~IZimPolygonSink() = default;
    virtual void RenderPolygon(ZimRenderContext& rc, const ZIM_VRML_POLYGON& polygon) = 0;
};

class ZIM_VRML_BASE {
public:
    ZIM_VRML_BASE() = default;
    ZIM_VRML_BASE(const ZIM_VRML_BASE&) = delete;
    ZIM_VRML_BASE& operator=(const ZIM_VRML_BASE&) = delete;
    virtual ~ZIM_VRML_BASE();

    void AddChild(ZIM_VRML_BASE* pChild);
    // Deletes every child that is not shared.
    void ClearChildren();
    virtual void DrawPass(ZimRenderContext& rc);
    virtual void PreparePass(ZimRenderContext& rc);
    virtual void TrackingPass(ZimRenderContext& rc);
    // This node or the first of its descendants (depth first) with the name.
    ZIM_VRML_BASE* FindByName(const char* pszName);

    void SetName(const char* pszName) { m_name = pszName ? pszName : ""; }
    const std::string& GetName() const { return m_name; }
    virtual const char* GetClassName() const { return "ZIM_VRML_BASE"; }
    bool bShared = false;

protected:
    void DrawChildren(ZimRenderContext& rc);
    void PrepareChildren(ZimRenderContext& rc);
    void TrackChildren(ZimRenderContext& rc);

    std::vector<ZIM_VRML_BASE*> m_children;
    std::string m_name = "unnamed";
};

class ZIM_VRML_MATERIAL : public ZIM_VRML_BASE {
public:
    explicit ZIM_VRML_MATERIAL(int nColourBase = 0) : nColourBase(nColourBase) {}
    void DrawPass(ZimRenderContext& rc) override;
    const char* GetClassName() const override { return "ZIM_VRML_MATERIAL"; }
    int nColourBase;
};

class ZIM_VRML_POLYGON : public ZIM_VRML_BASE {
public:
    // Refused (FALSE, nothing changes) outside 1 to 6 indexes.
    bool SetIndexes(const int* pIndexes, int n);
    int GetCount() const { return m_nCount; }
    int GetIndex(int i) const { return m_indexes[i]; }
    const ZimVector3& GetNormal() const { return m_normal; }
    void DrawPass(ZimRenderContext& rc) override;
    void PreparePass(ZimRenderContext& rc) override;
    const char* GetClassName() const override { return "ZIM_VRML_POLYGON"; }

private:
    int m_indexes[ZIM_VRML_MAX_INDEXES] = {};
    int m_nCount = 0;
    ZimVector3 m_normal;
};

class ZIM_VRML_TRANSFORM : public ZIM_VRML_BASE {
public:
    void DrawPass(ZimRenderContext& rc) override;
    void TrackingPass(ZimRenderContext& rc) override;
    const char* GetClassName() const override { return "ZIM_VRML_TRANSFORM"; }
    ZimMatrix4 matrix;
};

class ZIM_VRML_VECTORLIST : public ZIM_VRML_BASE {
public:
    const char* GetClassName() const override { return "ZIM_VRML_VECTORLIST"; }
    std::vector<ZimVector3> vectors;
    ZimVector3 vector;
};

class ZIM_VRML_VERTEXLIST : public ZIM_VRML_BASE {
public:
    // Refused (FALSE, nothing changes) outside 1 to 100 points.
    bool SetPoints(const ZimPoint3* pPoints, int n);
    void CopyFrom(const ZIM_VRML_VERTEXLIST& other);
    int GetCount() const { return m_nCount; }
    // (0, 0, 0) outside the list.
    ZimPoint3 GetPoint(int i) const;
    void DrawPass(ZimRenderContext& rc) override;
    void PreparePass(ZimRenderContext& rc) override;
    const char* GetClassName() const override { return "ZIM_VRML_VERTEXLIST"; }

    // Replaces the context's current list with the projected points.
    void Project(ZimRenderContext& rc) const;
    ZimPoint3 m_points[ZIM_VRML_MAX_POINTS];
    int m_nCount = 0;
};

class ZIM_VRML_ViewPointTrackList : public ZIM_VRML_VERTEXLIST {
public:
    void DrawPass(ZimRenderContext& rc) override;
    void PreparePass(ZimRenderContext& rc) override;
    void TrackingPass(ZimRenderContext& rc) override;
    const char* GetClassName() const override { return "ZIM_VRML_ViewPointTrackList"; }
};

class ZimRenderContext {
public:
    ZimRenderContext();

    // Back to the base matrix, before every pass.
    void Clear() { top.SetIdentity(); }
    void SetCamera(const ZimVector3& eye, const ZimVector3& target, const ZimVector3& up,
                   double dDistance);
    // The point through the top, the shadow flattening when the flag is set,
    // the camera and the perspective division.
    ZimPoint3 Project(const ZimPoint3& p) const;

    // The matrix stack never grows: a transform replaces its top.
    ZimMatrix4 top;
    ZimMatrix4 camera;
    double dDistance = 1;
    ZimMatrix4 shadow;
    int bShadow = 0;
    ZIM_VRML_VERTEXLIST current;
    ZIM_VRML_MATERIAL material;
    IZimPolygonSink* pSink = nullptr;
    // The tracking sums of the projected tracked points.
    int nTracked = 0;
    double sumX = 0, sumY = 0, sumZ = 0;
};
