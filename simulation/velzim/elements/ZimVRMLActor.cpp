/*
 * Draws a small 3D model in software and copies it onto the stage. The constructor builds a node
 * tree for the chosen preset and sizes the buffers; property links then tie actor attributes to
 * the matrices of named transforms. Place applies the links and finds the model's centre and
 * picture position. Draw calls Render, which places the model and walks the tree twice, for the
 * model and for its shadow, with RenderPolygon filling image, mask and depth. Mask and image are
 * then combined with the stage picture.
 */
#include "simulation/velzim/elements/ZimVRMLActor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "simulation/velzim/records/ZimProps.h"

namespace {

// Picture size to which the world extents of the presets belong; Place and the constructor convert
// between the two with it.
constexpr double kRefW = 440, kRefH = 300;

// The name matters: SetPropertyLinks finds the node by it.
ZIM_VRML_TRANSFORM* Transform(const char* name) {
    auto* t = new ZIM_VRML_TRANSFORM;
    t->SetName(name);
    return t;
}

ZIM_VRML_POLYGON* Polygon(std::initializer_list<int> indexes) {
    auto* p = new ZIM_VRML_POLYGON;
    p->SetIndexes(indexes.begin(), static_cast<int>(indexes.size()));
    return p;
}

ZIM_VRML_VERTEXLIST* Points(ZIM_VRML_VERTEXLIST* list, const char* name,
                            const std::vector<ZimPoint3>& points) {
    list->SetName(name);
    list->SetPoints(points.data(), static_cast<int>(points.size()));
    return list;
}

} // namespace

ZimVRMLActor::ZimVRMLActor(HINSTANCE, ZimStage* pStage, const ZimActorProps& props, int nState)
    : ZimActor(pStage, ZIM_ACTOR_3D, props, 4, nState), m_nW(std::max(1, props.n3dParam1)),
      m_nH(std::max(1, props.n3dParam2)), m_nPreset(props.nShape) {
    NumericAtt(-3) = 0;
    NumericAtt(-4) = 0;
    m_pRoot = std::make_unique<ZIM_VRML_BASE>();
    double xMin = 0, xMax = kRefW, yMin = 0;
    bool built = true;
    // Presets -3, -2 and 0 upwards have a model, a camera and world extents. Other values drop the
    // root, and the later passes then leave the picture blank.
    if (m_nPreset == -3) {
        BuildWinged();
        m_rc.SetCamera({0, 250, -1500}, {0, 0, 0}, {0, 1, 0}, 750);
        xMin = -550;
        xMax = 550;
        yMin = -70;
    } else if (m_nPreset == -2) {
        BuildCone();
        m_rc.SetCamera({0, 150, -100}, {0, 10, 0}, {0, 1, 0}, 120);
        xMin = -146;
        xMax = 146;
        yMin = -50;
    } else if (m_nPreset >= 0) {
        BuildCone();
        // The cross product is (0, 2300, 200), at right angles to (0, -200, 2300); normalizing
        // brings it to length 1.
        ZimVector3 up = ZimVector3(0, -200, 2300).Cross(ZimVector3(1, 0, 0));
        up.Normalize();
        m_rc.SetCamera({-100, 155, -300}, {0, 0, 2000}, up, 2300);
        xMin = -225;
        xMax = 1375;
        yMin = -825;
    } else {
        built = false;
        m_pRoot.reset();
    }
    if (built) {
        m_dXMin = xMin;
        m_dXMax = xMax;
        m_dYMin = yMin;
        // The height follows from the width so that both axes have the same scale. For preset -3,
        // 1100 units across give 1100 * 300 / 440 = 750, so y runs from -70 to 680.
        m_dYMax = yMin + (xMax - xMin) * kRefH / kRefW;
    }
    m_depth.assign(static_cast<size_t>(m_nW) * m_nH, 0);
    // Bitmap rows must fill whole groups of four bytes. A width of 50 gives 52 bytes for the image
    // and, at one bit a pixel, 8 bytes for the mask.
    m_nImageStride = (m_nW + 3) & ~3;
    m_nMaskStride = ((m_nW + 31) / 32) * 4;
    m_image.assign(static_cast<size_t>(m_nImageStride) * m_nH, 0);
    m_mask.assign(static_cast<size_t>(m_nMaskStride) * m_nH, 0xFF);
    auto header = [&](std::vector<BYTE>& info, int bits, int colours) {
        info.assign(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD), 0);
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        h->biSize = sizeof(BITMAPINFOHEADER);
        h->biWidth = m_nW;
        h->biHeight = m_nH; // bottom-up
        h->biPlanes = 1;
        h->biBitCount = static_cast<WORD>(bits);
        h->biCompression = BI_RGB;
        h->biClrUsed = static_cast<DWORD>(colours);
        return reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    };
    // Mask entry 0 stays black from the zeroed header and entry 1 is white, which is what the AND
    // in Draw relies on.
    RGBQUAD* mask = header(m_maskInfo, 1, 2);
    mask[1] = RGBQUAD{255, 255, 255, 0};
    RGBQUAD* ramp = header(m_imageInfo, 8, 256);
    // Four ramps of 64 shades. RGBQUAD starts with blue, so entries 64 to 127 are blue, 128 to 191
    // green and 192 to 255 red. Entry 0 is black, so untouched image pixels add nothing in Draw.
    for (int i = 0; i < 64; ++i) {
        const auto v = static_cast<BYTE>(4 * i);
        ramp[i] = RGBQUAD{v, static_cast<BYTE>(3 * i), 0, 0};
        ramp[64 + i] = RGBQUAD{v, 0, 0, 0};
        ramp[128 + i] = RGBQUAD{0, v, 0, 0};
        ramp[192 + i] = RGBQUAD{0, 0, v, 0};
    }
    // World size covered by the actor's own bitmap at the stage's scale. For preset -3 a bitmap of
    // 100 by 80 covers 250 by 200 units.
    m_dWorldW = (m_dXMax - m_dXMin) * m_nW / kRefW;
    m_dWorldH = (m_dYMax - m_dYMin) * m_nH / kRefH;
    if (m_pRoot) {
        m_rc.Clear();
        m_pRoot->PreparePass(m_rc);
    }
    SetSize(m_nW, m_nH);
}

ZimVRMLActor::~ZimVRMLActor() = default;

// Points 0 to 9 form the lower ring of radius 13, 10 to 19 the upper ring of radius 6, and 20 is
// the tip. The polygons below depend on this numbering.
void ZimVRMLActor::BuildCone() {
    ZIM_VRML_BASE& root = *m_pRoot;
    ZIM_VRML_TRANSFORM* translate = Transform("translate");
    translate->matrix.SetTranslation(0, 0, 0);
    root.AddChild(translate);
    ZIM_VRML_TRANSFORM* theta = Transform("theta rotate");
    theta->matrix.SetRotation(0, 1, 0, 0);
    root.AddChild(theta);
    root.AddChild(Transform("phi rotate"));
    root.AddChild(
        Points(new ZIM_VRML_ViewPointTrackList, "center point tracking node", {{0, 0, 0}}));
    std::vector<ZimPoint3> points(21);
    // The step is 40 degrees, so point 9 lies at 360 degrees, on top of point 0, and the faces
    // from 9 back to 0 have no width.
    const double step = M_PI / 4 * 8 / 9;
    for (int k = 0; k < 10; ++k) {
        const double t = k * step;
        points[static_cast<size_t>(k)] = {13 * std::cos(t), -1, 13 * std::sin(t)};
        points[static_cast<size_t>(k + 10)] = {6 * std::cos(t), 1, 6 * std::sin(t)};
    }
    points[20] = {0, 1.5, 0};
    root.AddChild(Points(new ZIM_VRML_VERTEXLIST, "vertexlist", points));
    root.AddChild(new ZIM_VRML_MATERIAL(65));
    for (int k = 0; k < 10; ++k) {
        // For k = 0 the side is 0, 10, 11, 1 and the top face 20, 10, 11; the last k wraps to the
        // first point of both rings.
        const int next = k == 9 ? 0 : k + 1;
        root.AddChild(Polygon({k, k + 10, next + 10, next}));
        root.AddChild(Polygon({20, k + 10, next + 10}));
    }
}

// Unlike the cone, this tree has no "phi rotate" node, so a link to that name finds nothing and is
// passed over.
void ZimVRMLActor::BuildWinged() {
    ZIM_VRML_BASE& root = *m_pRoot;
    ZIM_VRML_TRANSFORM* translate = Transform("translate");
    translate->matrix.SetTranslation(0, 0, 0);
    root.AddChild(translate);
    ZIM_VRML_TRANSFORM* theta = Transform("theta rotate");
    theta->matrix.SetRotation(0, 1, 0, 0);
    root.AddChild(theta);
    root.AddChild(
        Points(new ZIM_VRML_ViewPointTrackList, "center point tracking node", {{0, 0, 0}}));
    root.AddChild(Points(new ZIM_VRML_VERTEXLIST, "vertexlist",
                         {{-75, 0, 0},
                          {-30, 20, 0},
                          {-30, -10, 0},
                          {40, 5, 0},
                          {40, -5, 0},
                          {60, 0, 0},
                          {60, 30, 0},
                          {70, 30, 0},
                          {-50, 0, 0},
                          {0, 0, 0},
                          {-25, 2, 70},
                          {10, 2, 70},
                          {-25, 2, -70},
                          {10, 2, -70},
                          {-30, -10, -10},
                          {-30, -10, 10},
                          {40, -5, -5},
                          {40, -5, 5}}));
    root.AddChild(new ZIM_VRML_MATERIAL(193));
    root.AddChild(new ZIM_VRML_MATERIAL(193));
    root.AddChild(Polygon({0, 1, 2}));
    root.AddChild(Polygon({1, 3, 4, 2}));
    root.AddChild(Polygon({3, 5, 4}));
    root.AddChild(new ZIM_VRML_MATERIAL(65));
    root.AddChild(Polygon({3, 6, 7, 5}));
    root.AddChild(Polygon({8, 10, 11, 9}));
    root.AddChild(Polygon({8, 12, 13, 9}));
}

void ZimVRMLActor::SetPropertyLinks(int nCount, const tagZIM_VRML_MATRIX_PROPERTYLINK* pLinks) {
    // An empty request keeps the links already set.
    if (nCount <= 0 || !pLinks)
        return;
    m_links.clear();
    m_linkNames.clear();
    // Forgetting the old inputs makes the next Place walk the model with the new links.
    m_lastInputs.clear();
    m_links.assign(pLinks, pLinks + nCount);
    // The links point into these strings. Without the reserve, a growing vector could move them
    // and leave earlier pointers dangling.
    m_linkNames.reserve(static_cast<size_t>(nCount));
    for (tagZIM_VRML_MATRIX_PROPERTYLINK& l : m_links) {
        m_linkNames.emplace_back(l.pszNodeName ? l.pszNodeName : "");
        l.pszNodeName = m_linkNames.back().c_str();
        ZIM_VRML_BASE* node = m_pRoot ? m_pRoot->FindByName(l.pszNodeName) : nullptr;
        // ApplyLinks casts the node to a transform without checking, so a node of another class is
        // stored as null and skipped there.
        l.pNode =
            node && std::strcmp(node->GetClassName(), "ZIM_VRML_TRANSFORM") == 0 ? node : nullptr;
    }
}

// Links work in array order. Operations 0, 1, 3 and 5 set the matrix; 2, 4 and 6 multiply onto
// what is there. A setting link placed before multiplying ones on the same node gives them a fresh
// start; without it their effect adds up from one placing to the next.
void ZimVRMLActor::ApplyLinks() {
    for (const tagZIM_VRML_MATRIX_PROPERTYLINK& l : m_links) {
        if (!l.pNode)
            continue;
        ZimMatrix4& M = static_cast<ZIM_VRML_TRANSFORM*>(l.pNode)->matrix;
        const double a = Att(l.nAttA), b = Att(l.nAttB), c = Att(l.nAttC), d = Att(l.nAttD);
        ZimMatrix4 k;
        switch (l.nOperation) {
        case 0:
            M.SetIdentity();
            break;
        case 1:
            M.SetRotation(b, c, d, a);
            break;
        case 2:
            k.SetRotation(b, c, d, a);
            M.PostMultiply(k);
            break;
        case 3:
            M.SetUniformScale(a);
            break;
        case 4:
            k.SetUniformScale(a);
            M.PostMultiply(k);
            break;
        case 5:
            M.SetTranslation(b, c, d);
            break;
        case 6:
            k.SetTranslation(b, c, d);
            M.PostMultiply(k);
            break;
        default:
            break;
        }
    }
}

void ZimVRMLActor::Place() {
    m_rc.bShadow = 0;
    // Links that set their matrices outright place the model the same way
    // for the same attributes: the model is walked again only when they
    // change. A link that multiplies onto its matrix changes it every time.
    std::vector<double> inputs{NumericAtt(-1), NumericAtt(-2)};
    bool repeatable = true;
    for (const tagZIM_VRML_MATRIX_PROPERTYLINK& l : m_links) {
        if (l.nOperation == 2 || l.nOperation == 4 || l.nOperation == 6)
            repeatable = false;
        // All four attributes are compared, even those the operation does not use.
        for (int i : {l.nAttA, l.nAttB, l.nAttC, l.nAttD})
            inputs.push_back(Att(i));
    }
    const bool follow = (m_nOptions & ZIM_OPTION_3D_FOLLOW_CENTRE) != 0;
    // Following writes the position back, so it is no input of its own.
    if (follow)
        inputs[0] = inputs[1] = 0;
    if (!repeatable || inputs != m_lastInputs || !m_pRoot) {
        ApplyLinks();
        // The tracking pass adds the tracked points into these sums, so they must start at zero
        // for the average below. With none tracked the centre is the origin.
        m_rc.nTracked = 0;
        m_rc.sumX = m_rc.sumY = m_rc.sumZ = 0;
        m_rc.Clear();
        if (m_pRoot) {
            m_pRoot->TrackingPass(m_rc);
            ++m_nPlacings;
        }
        m_centre = m_rc.nTracked ? ZimPoint3{m_rc.sumX / m_rc.nTracked, m_rc.sumY / m_rc.nTracked,
                                             m_rc.sumZ / m_rc.nTracked}
                                 : ZimPoint3{};
        // An empty list cannot equal inputs, which has at least two entries, so models with
        // multiplying links are walked again at the next call.
        m_lastInputs = repeatable ? inputs : std::vector<double>{};
    }
    if (!follow) {
        // Here the attributes are used as the bitmap's top left corner in pixels, without the
        // scaler.
        m_at = CPoint(static_cast<int>(NumericAtt(-1)), static_cast<int>(NumericAtt(-2)));
    } else {
        // Centres the bitmap's world window on the model. For preset -3 with a bitmap of 100 by
        // 80, a centre of (0, 305) gives px 220 and py 150. World y points up and picture y down,
        // so the corner is 220 - 50 = 170 and 300 - 150 - 40 = 110.
        m_dLeft = m_centre.x - m_dWorldW / 2;
        m_dTop = m_centre.y + m_dWorldH / 2;
        const int px = static_cast<int>((m_centre.x - m_dXMin) * kRefW / (m_dXMax - m_dXMin));
        const int py = static_cast<int>((m_centre.y - m_dYMin) * kRefH / (m_dYMax - m_dYMin));
        m_at = CPoint(px - m_nW / 2, static_cast<int>(kRefH) - py - m_nH / 2);
        NumericAtt(-1) = m_at.x;
        NumericAtt(-2) = m_at.y;
    }
    SetSize(m_nW, m_nH);
}

// Asking for the rectangle also places the model, so it can change matrices and, when following,
// the position attributes. The margin is 15 pixels at the left and top and 30 at the right and
// bottom.
CRect ZimVRMLActor::GetRect() {
    Place();
    return CRect(m_at.x - 15, m_at.y - 15, m_at.x + m_nW + 30, m_at.y + m_nH + 30);
}

void ZimVRMLActor::Render() {
    m_bShadowPass = FALSE;
    m_rc.bShadow = 0;
    // Must come before the passes, because RenderPolygon needs the placed matrices and the
    // window's left and top edges.
    Place();
    // Depth 0 is the farthest value and a set mask bit means the stage shows through, so this
    // empties the picture.
    std::fill(m_depth.begin(), m_depth.end(), 0);
    std::fill(m_mask.begin(), m_mask.end(), 0xFF);
    std::fill(m_image.begin(), m_image.end(), 0);
    if (!m_pRoot)
        return;
    m_bRendering = TRUE;
    m_rc.pSink = this;
    m_rc.Clear();
    m_pRoot->DrawPass(m_rc);
    // The shadow shares the depth buffer with the model just drawn, so it appears only where it is
    // strictly nearer than what is there.
    m_bShadowPass = TRUE;
    m_rc.bShadow = 1;
    m_rc.Clear();
    m_pRoot->DrawPass(m_rc);
    m_bShadowPass = FALSE;
    m_rc.pSink = nullptr;
    m_bRendering = FALSE;
}

void ZimVRMLActor::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    if (!pDC)
        return;
    // The first copy ANDs the mask, blackening the model's pixels and keeping the rest; the second
    // ORs the image into the blackened places. In the other order the mask would wipe out the
    // model.
    Render();
    const int saved = pDC->SaveDC();
    HDC dc = pDC->GetSafeHdc();
    ::StretchDIBits(dc, m_at.x, m_at.y, m_nW, m_nH, 0, 0, m_nW, m_nH, m_mask.data(),
                    reinterpret_cast<const BITMAPINFO*>(m_maskInfo.data()), DIB_RGB_COLORS, SRCAND);
    ::StretchDIBits(dc, m_at.x, m_at.y, m_nW, m_nH, 0, 0, m_nW, m_nH, m_image.data(),
                    reinterpret_cast<const BITMAPINFO*>(m_imageInfo.data()), DIB_RGB_COLORS,
                    SRCPAINT);
    pDC->RestoreDC(saved);
}

// Rows are stored bottom-up, so y = 0 is the last row. Neither coordinate is checked; both must
// lie inside the bitmap.
BYTE ZimVRMLActor::ImageAt(int x, int y) const {
    return m_image[static_cast<size_t>(m_nH - 1 - y) * m_nImageStride + x];
}

// True where a polygon was drawn, which clears the bit. The leftmost pixel is the highest bit: x =
// 10 is bit 0x20 of byte 1.
bool ZimVRMLActor::MaskedAt(int x, int y) const {
    const BYTE b = m_mask[static_cast<size_t>(m_nH - 1 - y) * m_nMaskStride + x / 8];
    return (b & (0x80 >> (x % 8))) == 0;
}

namespace {

// One vertex of a polygon on the picture.
struct Screen {
    double x, y, z;
};

// An edge or a span end: where it stands on the current line and how it
// moves per line (or per pixel).
struct Walk {
    double x = 0, z = 0, dx = 0, dz = 0;
};

// Starts the walk from a to b at the centre of line y; returns the line at
// which the edge ends.
int StartEdge(const Screen& a, const Screen& b, int y, Walk* w) {
    double dy = b.y - a.y;
    // A level edge has no height to divide by.
    if (dy == 0)
        dy = 1;
    const double frac = y + 0.5 - a.y;
    w->dx = (b.x - a.x) / dy;
    w->dz = (b.z - a.z) / dy;
    w->x = a.x + w->dx * frac;
    w->z = a.z + w->dz * frac;
    return static_cast<int>(std::floor(b.y + 0.5));
}

// Keeps coordinates small enough for the casts to int, which are undefined for values out of
// range.
double Bounded(double v) {
    return std::clamp(v, -1e6, 1e6);
}

} // namespace

// Called back during DrawPass with Render's state in place. The corner array holds
// ZIM_VRML_MAX_INDEXES entries, so a polygon must not have more.
void ZimVRMLActor::RenderPolygon(ZimRenderContext& rc, const ZIM_VRML_POLYGON& polygon) {
    const int n = polygon.GetCount();
    if (n == 0 || !m_bRendering)
        return;
    Screen v[ZIM_VRML_MAX_INDEXES];
    for (int i = 0; i < n; ++i) {
        const int index = polygon.GetIndex(i);
        // A polygon that names a point the list does not have is left out.
        if (index < 0 || index >= rc.current.GetCount())
            return;
        const ZimPoint3 p = rc.current.GetPoint(index);
        v[i] = {Bounded((p.x - m_dLeft) * m_nW / m_dWorldW),
                Bounded((m_dTop - p.y) * m_nH / m_dWorldH), Bounded(p.z)};
    }
    // The shadow pass keeps this 0, which is black in the ramp.
    int colour = 0;
    if (!m_bShadowPass) {
        ZimVector3 normal =
            rc.camera.TransformDirection(rc.top.TransformDirection(polygon.GetNormal()));
        normal.Normalize();
        // Only the size of z counts, so a face is lit alike from both sides. With a base of 65, an
        // edge-on face gets 65 and one facing the viewer 127, the end of the blue ramp.
        colour = std::clamp(static_cast<int>(std::fabs(normal.z) * 62) + rc.material.nColourBase, 0,
                            255);
    }
    // Convex scan conversion at pixel centres: from the top vertex the left
    // edge walks to lower vertex numbers and the right edge to higher ones.
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (v[i].y < v[top].y)
            top = i;
    // Both sides draw on one count of unused edges, so the walk ends once the n edges have been
    // handed out.
    int li = top, ri = top, rem = n;
    int y = static_cast<int>(std::ceil(v[top].y - 0.5));
    int ly = y - 1, ry = y - 1;
    Walk l, r;
    while (rem > 0) {
        // Passes over edges that end before reaching a line centre, such as short or level ones.
        while (ly <= y && rem > 0) {
            --rem;
            const int i = li > 0 ? li - 1 : n - 1;
            ly = StartEdge(v[li], v[i], y, &l);
            li = i;
        }
        while (ry <= y && rem > 0) {
            --rem;
            const int i = ri < n - 1 ? ri + 1 : 0;
            ry = StartEdge(v[ri], v[i], y, &r);
            ri = i;
        }
        for (; y < ly && y < ry; ++y) {
            // Lines outside the bitmap are not drawn, but the walks below still advance so that
            // the edges are right once they enter it.
            if (y >= 0 && y < m_nH) {
                // Corners may run either way round, so the sides are ordered by x on the line.
                const Walk& a = l.x <= r.x ? l : r;
                const Walk& b = l.x <= r.x ? r : l;
                // Takes the pixels whose centres lie in the span: 3.2 to 7.8 gives 3 to 7.
                int x0 = static_cast<int>(std::ceil(a.x - 0.5));
                int x1 = static_cast<int>(std::floor(b.x - 0.5));
                x0 = std::max(x0, 0);
                x1 = std::min(x1, m_nW - 1);
                double dxs = b.x - a.x;
                if (dxs == 0)
                    dxs = 1;
                const double dz = (b.z - a.z) / dxs;
                // Taken at the first pixel after clipping, so a span that starts left of the
                // bitmap still has the right depth.
                double z = a.z + dz * (x0 + 0.5 - a.x);
                BYTE* image = &m_image[static_cast<size_t>(m_nH - 1 - y) * m_nImageStride];
                BYTE* mask = &m_mask[static_cast<size_t>(m_nH - 1 - y) * m_nMaskStride];
                WORD* depth = &m_depth[static_cast<size_t>(y) * m_nW];
                for (int x = x0; x <= x1; ++x, z += dz) {
                    // Nearer means a smaller z and so a larger stored value: z = 1000 gives 64535.
                    // The value must fit a WORD and exceed the cleared 0, so z has to lie from 0
                    // to 65534. Equal depth keeps the earlier pixel.
                    const auto d = static_cast<WORD>(65535 - static_cast<int>(z));
                    if (d <= depth[x])
                        continue;
                    depth[x] = d;
                    image[x] = static_cast<BYTE>(colour);
                    mask[x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
                }
            }
            l.x += l.dx;
            l.z += l.dz;
            r.x += r.dx;
            r.z += r.dz;
        }
    }
}
