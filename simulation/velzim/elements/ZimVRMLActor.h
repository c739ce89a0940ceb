#pragma once
// The 3-D actor: a small built-in polygon model, flat shaded by how squarely
// each polygon faces the camera and with a shadow on the ground, rendered
// with a depth buffer into an 8-bit picture and a mask of its own size.
#include <memory>
#include <string>
#include <vector>

#include "simulation/velzim/elements/ZimPlayer.h"
#include "simulation/velzim/render/ZimVRML.h"

enum : int { ZIM_OPTION_3D_FOLLOW_CENTRE = 0x80000 };

// What a module links: an operation on a named transform node that reads
// up to four numeric attributes of the actor.
struct tagZIM_VRML_MATRIX_PROPERTYLINK {
    const char* pszNodeName;
    int nOperation;
    int nAttA, nAttB, nAttC, nAttD;
    ZIM_VRML_BASE* pNode;
};

class ZimVRMLActor : public ZimActor, private IZimPolygonSink {
public:
    ZimVRMLActor(HINSTANCE hModule, ZimStage* pStage, const ZimActorProps& props, int nState);
    ~ZimVRMLActor() override;

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;

    void SetPropertyLinks(int nCount, const tagZIM_VRML_MATRIX_PROPERTYLINK* pLinks);
    // Places the actor and renders the model into the picture and the mask.
    void Render();

    int GetPreset() const { return m_nPreset; }
    BOOL HasModel() const { return m_pRoot != nullptr; }
    ZIM_VRML_BASE* GetRoot() { return m_pRoot.get(); }
    ZimRenderContext& GetContext() { return m_rc; }
    int GetBitmapWidth() const { return m_nW; }
    int GetBitmapHeight() const { return m_nH; }
    // The colour index at (x, y) from the top, and whether the mask there is
    // cleared (something was drawn).
    BYTE ImageAt(int x, int y) const;
    bool MaskedAt(int x, int y) const;
    WORD DepthAt(int x, int y) const { return m_depth[static_cast<size_t>(y) * m_nW + x]; }
    ZimPoint3 GetTrackedCentre() const { return m_centre; }
    CPoint GetPixelPosition() const { return m_at; }
    // How many times the model was traversed for placing.
    int GetPlacings() const { return m_nPlacings; }
    const std::vector<tagZIM_VRML_MATRIX_PROPERTYLINK>& GetLinks() const { return m_links; }

private:
    void BuildCone();
    void BuildWinged();
    void Place();
    void ApplyLinks();
    double Att(int i) { return IsNumericIndex(i) ? NumericAtt(i) : 0.0; }
    void RenderPolygon(ZimRenderContext& rc, const ZIM_VRML_POLYGON& polygon) override;

    int m_nW, m_nH, m_nPreset;
    std::unique_ptr<ZIM_VRML_BASE> m_pRoot;
    ZimRenderContext m_rc;
    std::vector<WORD> m_depth;
    std::vector<BYTE> m_image, m_mask;
    std::vector<BYTE> m_imageInfo, m_maskInfo;
    int m_nImageStride = 0, m_nMaskStride = 0;
    std::vector<tagZIM_VRML_MATRIX_PROPERTYLINK> m_links;
    std::vector<std::string> m_linkNames;
    double m_dLeft = -200, m_dTop = -50, m_dWorldW = 1, m_dWorldH = 1;
    double m_dXMin = 0, m_dXMax = 440, m_dYMin = 0, m_dYMax = 300;
    ZimPoint3 m_centre;
    CPoint m_at{0, 0};
    BOOL m_bShadowPass = FALSE;
    BOOL m_bRendering = FALSE;
    int m_nPlacings = 0;
    // What the last placing read; the same inputs place the same way when
    // every link sets its matrix outright.
    std::vector<double> m_lastInputs;
};
