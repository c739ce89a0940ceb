// The 3-D renderer's arithmetic, scene graph and actor, and the mirror
// tracer's geometry.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "simulation/velzim/elements/ZimVRMLActor.h"
#include "simulation/velzim/render/ZimRayTrace.h"
#include "simulation/velzim/tests/stage_fixture.h"

using namespace ov::velzim_testing;

namespace {

// The tolerance absorbs rounding such as cos(pi/2) coming out near 6e-17 instead of 0.
void ExpectPoint(const ZimPoint3& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(Math3Test, VectorsKeepTinyLengthsAsZero) {
    // A length of 1e-17 is stored as exactly 0, and Normalize then clears the components instead
    // of dividing by a vanishing length.
    ZimVector3 tiny(1e-17, 0, 0);
    EXPECT_EQ(tiny.length, 0);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 0);
    ZimVector3 v(3, 4, 0);
    EXPECT_DOUBLE_EQ(v.length, 5);
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    // The length is a stored field, so Normalize has to refresh it along with the components: (3,
    // 4, 0) of length 5 becomes (0.6, 0.8, 0) of length 1.
    EXPECT_DOUBLE_EQ(v.length, 1);
    const ZimVector3 c = ZimVector3(1, 0, 0).Cross(ZimVector3(0, 1, 0));
    EXPECT_EQ(c.z, 1);
    EXPECT_EQ(c.length, 1);
}

TEST(Math3Test, MatricesAsRowVectorTransforms) {
    ZimMatrix4 m;
    m.SetTranslation(1, 2, 3);
    const ZimMatrix4 before = m;
    m.SetRotation(0, 0, 0, 1.0);
    // Comparing the raw bytes demands that a rotation about a zero axis leaves the matrix
    // untouched to the last bit, not just nearly equal.
    EXPECT_EQ(std::memcmp(m.m, before.m, sizeof m.m), 0) << "no axis, no change";
    // The translation is still in force after the refused rotation: (1, 1, 1) + (1, 2, 3) = (2, 3,
    // 4).
    ExpectPoint(m.Transform({1, 1, 1}), 2, 3, 4);
    EXPECT_EQ(m.TransformDirection(ZimVector3(1, 1, 1)).x, 1) << "directions ignore the move";
    // The axis has length 5, so the rotation must not depend on the axis being a unit vector. It
    // also replaces the earlier translation: the result below carries no trace of (1, 2, 3). A
    // positive quarter turn about +z takes +x to -y.
    m.SetRotation(0, 0, 5, M_PI / 2);
    ExpectPoint(m.Transform({1, 0, 0}), 0, -1, 0);
    // The look-at camera: 10 in front of the eye, the target's right is +x.
    m.SetLookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    // In camera space z is the distance in front of the eye, so the target, 10 away from (0, 0,
    // -10), lands at z = 10 with x and y at 0.
    ExpectPoint(m.Transform({0, 0, 0}), 0, 0, 10);
    ExpectPoint(m.Transform({1, 2, 0}), 1, 2, 10);
    // The shadow projection flattens onto y = 0.
    ZimRenderContext rc;
    // Projection divides by depth. With a distance of 1 and a point at depth 1 that division
    // changes nothing, so the flattening of y from 7 to 0 is the one visible effect.
    rc.bShadow = 1;
    rc.dDistance = 1;
    ExpectPoint(rc.Project({3, 7, 1}), 3, 0, 1);
}

// The transforms are siblings of the vertex list, not its parents. A transform node changes the
// context for whatever is drawn after it, so the order of the AddChild calls decides the result.
TEST(SceneGraphTest, TransformsStayInForceAndComposeInOrder) {
    ZIM_VRML_BASE root;
    auto* move = new ZIM_VRML_TRANSFORM;
    move->matrix.SetTranslation(10, 0, 0);
    auto* grow = new ZIM_VRML_TRANSFORM;
    grow->matrix.SetUniformScale(2);
    auto* list = new ZIM_VRML_VERTEXLIST;
    const ZimPoint3 p{1, 0, 1};
    ASSERT_TRUE(list->SetPoints(&p, 1));
    root.AddChild(move);
    root.AddChild(grow);
    root.AddChild(list); // a later sibling of both
    ZimRenderContext rc;
    // The context needs a known starting transform, because a pass leaves its transforms in
    // rc.top, which is what the check after the pass reads.
    rc.Clear();
    root.DrawPass(rc);
    // The later scale applies first: (2, 0, 2), then the move: (12, 0, 2).
    ExpectPoint(rc.top.Transform({1, 0, 1}), 12, 0, 2);
    ASSERT_EQ(rc.current.GetCount(), 1);
    // The list publishes its points already projected: x = 12 is divided by the depth 2, giving 6,
    // while z keeps the depth.
    ExpectPoint(rc.current.GetPoint(0), 6, 0, 2);
    // The search includes the node it is called on, and a node that was given no name answers to
    // "unnamed".
    EXPECT_EQ(root.FindByName("unnamed"), &root);
    list->SetName("vertexlist");
    EXPECT_EQ(root.FindByName("vertexlist"), list);
    EXPECT_STREQ(list->GetClassName(), "ZIM_VRML_VERTEXLIST");
}

// Both node types have a fixed capacity, 100 points and 6 polygon corners. A refused call must
// leave the count as it was, so later drawing never meets a half-filled list.
TEST(SceneGraphTest, OversizedListsAreRefusedAndOutsideIndexesReadZero) {
    std::vector<ZimPoint3> points(101, ZimPoint3{1, 2, 3});
    ZIM_VRML_VERTEXLIST list;
    EXPECT_FALSE(list.SetPoints(points.data(), 101));
    EXPECT_FALSE(list.SetPoints(points.data(), 0));
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(list.SetPoints(points.data(), 100));
    ExpectPoint(list.GetPoint(99), 1, 2, 3);
    // Index 100 is the first one past the end. Reading (0, 0, 0) there, not (1, 2, 3), shows that
    // the index is checked against the count.
    ExpectPoint(list.GetPoint(100), 0, 0, 0);
    ExpectPoint(list.GetPoint(-1), 0, 0, 0);
    ZIM_VRML_POLYGON polygon;
    const int seven[7] = {0, 1, 2, 3, 4, 5, 6};
    // Seven corners are one more than a polygon takes; the same array is accepted below when just
    // six are passed.
    EXPECT_FALSE(polygon.SetIndexes(seven, 7));
    EXPECT_EQ(polygon.GetCount(), 0);
    EXPECT_TRUE(polygon.SetIndexes(seven, 6));
}

// The 3-D actor on the test stage, with a scene of the test's own where
// it wants one, seen by a camera looking along +z from 100 in front.
class ActorTest : public StageTest {
protected:
    void SetUp() override {
        // The base set-up comes first because Make needs the module on the drive and the parent
        // window.
        StageTest::SetUp();
        Make();
    }
    // Registers a 3-D actor whose model is chosen by nShape and whose picture is w by h pixels, so
    // pixel (150, 100) is the middle at the default size. A failed registration comes through the
    // cast as null. The four attributes leave room for the indexes that property links refer to.
    ZimVRMLActor* Actor(int preset, int options = ZIM_OPTION_3D_FOLLOW_CENTRE, int w = 300,
                        int h = 200) {
        ZimActorProps ap;
        ap.nShape = preset;
        ap.n3dParam1 = w;
        ap.n3dParam2 = h;
        ap.nOptions = options;
        ap.nNumAtts = 4;
        return static_cast<ZimVRMLActor*>(stage->RegisterActor(ZIM_ACTOR_3D, ap, nullptr));
    }
    // Replaces the model with the given nodes after a track point at the
    // origin, and prepares it.
    void Scene(ZimVRMLActor* a, std::initializer_list<ZIM_VRML_BASE*> nodes) {
        ZIM_VRML_BASE* root = a->GetRoot();
        // The preset's own nodes are dropped, so the pixels a test reads come from its own nodes.
        root->ClearChildren();
        auto* track = new ZIM_VRML_ViewPointTrackList;
        const ZimPoint3 origin{};
        track->SetPoints(&origin, 1);
        root->AddChild(track);
        for (ZIM_VRML_BASE* n : nodes)
            root->AddChild(n);
        a->GetContext().SetCamera({0, 0, -100}, {0, 0, 0}, {0, 1, 0}, 100);
        // Transforms met in an earlier pass would stay in force, so the context is cleared before
        // the new nodes are walked. The camera is set first because the pass works with it.
        a->GetContext().Clear();
        root->PreparePass(a->GetContext());
    }
    // A square facing the camera at depth z, of half side s.
    static ZIM_VRML_BASE* Square(double z, double s, int base) {
        // The order within the group matters: the polygon's indexes refer to the vertex list drawn
        // before it, and its colour comes from the material drawn before it. All four corners
        // share one z, which is what makes an exact depth tie between two squares possible.
        auto* group = new ZIM_VRML_BASE;
        auto* list = new ZIM_VRML_VERTEXLIST;
        const ZimPoint3 p[4] = {{-s, -s, z}, {s, -s, z}, {s, s, z}, {-s, s, z}};
        list->SetPoints(p, 4);
        group->AddChild(list);
        group->AddChild(new ZIM_VRML_MATERIAL(base));
        auto* poly = new ZIM_VRML_POLYGON;
        const int i[4] = {0, 1, 2, 3};
        poly->SetIndexes(i, 4);
        group->AddChild(poly);
        return group;
    }
};

TEST_F(ActorTest, AnUnknownPresetDrawsNothing) {
    // Registration succeeds even though no model belongs to the preset, so Render has to cope with
    // an actor that has nothing to draw.
    ZimVRMLActor* a = Actor(-1);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->HasModel());
    a->Render();
    EXPECT_FALSE(a->MaskedAt(150, 100));
}

TEST_F(ActorTest, TheNearerPolygonWinsAndTiesKeepTheFirst) {
    // The camera stands at z = -100, so a smaller z is nearer. In the first case the depths are
    // 150 and 100 and the second square wins with 193 + 62 = 255. In the second they are 100 and
    // 150, and the later, farther square must not overwrite 65 + 62 = 127. In the third both are
    // 120 and the first one drawn stays.
    struct Case {
        double z1, z2;
        int want;
    };
    // Base 65 drawn first, base 193 second; squares facing the camera get
    // their ramp's brightest entry, base + 62.
    const Case cases[] = {{50, 0, 193 + 62}, {0, 50, 65 + 62}, {20, 20, 65 + 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z1);
        // Each case gets an actor of its own, so no depth or picture is carried over from the case
        // before.
        ZimVRMLActor* a = Actor(-2);
        Scene(a, {Square(c.z1, 40, 65), Square(c.z2, 40, 193)});
        a->Render();
        EXPECT_EQ(a->ImageAt(150, 100), c.want);
        EXPECT_TRUE(a->MaskedAt(150, 100));
        EXPECT_FALSE(a->MaskedAt(2, 2)) << "outside every polygon the stage shows through";
        EXPECT_EQ(a->ImageAt(2, 2), 0);
    }
}

TEST_F(ActorTest, TheShadowFallsInColourZeroWhereNothingNearerIs) {
    ZimVRMLActor* a = Actor(-2);
    // A floor-parallel square 30 above the ground, seen from above and in front.
    auto* list = new ZIM_VRML_VERTEXLIST;
    // The square lies at y = 30, so its projection onto y = 0 lands apart from it when seen from
    // above.
    const ZimPoint3 p[4] = {{-20, 30, -20}, {20, 30, -20}, {20, 30, 20}, {-20, 30, 20}};
    list->SetPoints(p, 4);
    auto* poly = new ZIM_VRML_POLYGON;
    const int i[4] = {0, 1, 2, 3};
    poly->SetIndexes(i, 4);
    Scene(a, {list, new ZIM_VRML_MATERIAL(193), poly});
    // Scene has just put its own camera at y = 0, which would look at this square from underneath.
    // The raised one therefore has to be set after Scene and before Render.
    a->GetContext().SetCamera({0, 120, -120}, {0, 0, 0}, {0, 1, 0}, 100);
    a->Render();
    int shadow = 0, lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (a->MaskedAt(x, y)) {
                // Colour 0 is also what undrawn pixels hold, so the mask is tested first; only
                // then does 0 mean shadow and any other index the lit square.
                ++(a->ImageAt(x, y) == 0 ? shadow : lit);
            }
    EXPECT_GT(lit, 100);
    EXPECT_GT(shadow, 100);
    // Every picture pixel is either the square or its shadow: the mask is
    // cleared exactly where something was drawn.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (!a->MaskedAt(x, y)) {
                ASSERT_EQ(a->ImageAt(x, y), 0);
            }
}

TEST_F(ActorTest, LinksMoveTheActorAndSkipWhatIsNoTransform) {
    ZimVRMLActor* a = Actor(-2);
    // The node pointer at the end of each link starts as null, and the stage fills it in by
    // looking up the name in the model. "vertexlist" names a node that is not a transform, so that
    // link stays in the actor's list with a null node.
    tagZIM_VRML_MATRIX_PROPERTYLINK links[2] = {
        {"translate", 5, 0, 0, 1, 2, nullptr},
        {"vertexlist", 1, 0, 1, 2, 3, nullptr},
    };
    stage->SetVRMLPropertyLinks(a, 2, links);
    ASSERT_EQ(a->GetLinks().size(), 2u);
    EXPECT_TRUE(a->GetLinks()[0].pNode);
    EXPECT_FALSE(a->GetLinks()[1].pNode);
    // GetRect brings the actor's placing up to date, so it is called before the pixel position is
    // read for comparison.
    a->GetRect();
    const CPoint before = a->GetPixelPosition();
    stage->SetNumericAtt(a, 0, 40); // 40 along x
    a->Render();
    const CPoint after = a->GetPixelPosition();
    // How many pixels 40 units make depends on the perspective, so only a clear move to the right
    // is demanded.
    EXPECT_GT(after.x, before.x + 20);
    // Attribute -1 reads back the x at which the actor was placed, so it has to agree with the
    // pixel position after the move.
    EXPECT_EQ(static_cast<int>(stage->GetNumericAtt(a, -1)), after.x);
    // The model stays in the middle of its own picture.
    EXPECT_TRUE(a->MaskedAt(150, 100));
    // The same attributes place it without walking the model again.
    const int placings = a->GetPlacings();
    a->GetRect();
    a->GetRect();
    EXPECT_EQ(a->GetPlacings(), placings);
}

TEST_F(ActorTest, TheBuiltInModelsDrawInTheirRamps) {
    struct Case {
        int preset;
        int lo, hi;
    };
    // The last preset may use indexes up to 255, the other two only those from 65 to 127. Index 0
    // is accepted for all of them because the shadow is drawn in it.
    for (const Case& c : {Case{-2, 65, 127}, Case{0, 65, 127}, Case{-3, 65, 255}}) {
        SCOPED_TRACE(c.preset);
        ZimVRMLActor* a = Actor(c.preset);
        a->Render();
        std::map<int, int> seen;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                if (a->MaskedAt(x, y))
                    ++seen[a->ImageAt(x, y)];
        // With nothing drawn, the range check below would have no entries to look at and would
        // pass without testing anything.
        ASSERT_FALSE(seen.empty());
        for (auto [index, count] : seen)
            EXPECT_TRUE(index == 0 || (index >= c.lo && index <= c.hi)) << index;
    }
}

// ---- the mirror

tagZIM_RAYTRACE_INFO Mirror(int arcs, double radius, bool concave) {
    // Value-initialising the struct leaves the tracking count, the result arrays, the bitmaps and
    // the palette empty, so a test switches on only what it sets. All four radius slots are filled
    // whatever nArcs is. The eye at z = 2 faces the middle of a mirror 4 wide, which makes the
    // expected geometry symmetrical.
    tagZIM_RAYTRACE_INFO info{};
    info.nSourceWidth = 64;
    info.nSourceHeight = 64;
    info.dImagePlaneHeight = 4;
    info.dImagePlaneWidth = 4;
    info.dMirrorDistance = 6;
    info.dMirrorWidth = 4;
    info.dMirrorHeight = 4;
    info.nArcs = arcs;
    for (int i = 0; i < 4; ++i) {
        info.dRadius[i] = radius;
        info.bConcave[i] = concave;
    }
    info.nTargetWidth = 40;
    info.nTargetHeight = 40;
    info.dEyeZ = 2;
    return info;
}

// Pixels that the test can count: the source has a colour per pixel.
class CountingPixels : public IZimTracePixels {
public:
    // Steps of 4 keep the colours distinct and within a byte: the last of the 64 columns gives 63
    // * 4 = 252.
    BOOL Source(int u, int v, COLORREF* c) override {
        *c = RGB(u * 4, v * 4, 0);
        return TRUE;
    }
    // Keyed by position, so a target pixel written twice still counts once in set.size().
    void SetTarget(int i, int j, COLORREF c) override { set[{i, j}] = c; }
    // fillTop stays at -1 until a fill is asked for, which lets a test tell "no fill" from a fill
    // starting at row 0.
    void FillTarget(int top, COLORREF) override { fillTop = top; }
    std::map<std::pair<int, int>, COLORREF> set;
    int fillTop = -1;
};

TEST(MirrorTest, ArcsAreLaidOutAlongTheMirror) {
    tagZIM_RAYTRACE_INFO one = Mirror(1, 10, true);
    ASSERT_TRUE(ZimLayOutMirror(one));
    // Half the angle of an arc whose chord is 4 and radius 10: asin(2 / 10), about 0.2014. The
    // centre sits at 6 - 10 * cos(theta), about -3.798, which puts both ends of the arc at the
    // mirror distance 6.
    const double theta = std::asin(4.0 / 20);
    EXPECT_NEAR(one.arcs[0].dCentreX, 6 - 10 * std::cos(theta), 1e-12);
    EXPECT_NEAR(one.arcs[0].dCentreZ, 2, 1e-12);
    EXPECT_NEAR(one.arcs[0].dStartAngle, -theta, 1e-12);
    EXPECT_NEAR(one.arcs[0].dEndAngle, theta, 1e-12);

    tagZIM_RAYTRACE_INFO two = Mirror(2, 10, false);
    ASSERT_TRUE(ZimLayOutMirror(two));
    // Two arcs share the width of 4, so each has a chord of 2 and a half angle of asin(1 / 10),
    // about 0.1002. A convex mirror has its centre behind it, at 6 + 10 = 16. Angle pi is then the
    // joint at (6, 2), and each arc turns 2 * half away from it, one to each side.
    const double half = std::asin(2.0 / 20);
    EXPECT_NEAR(two.arcs[0].dCentreX, 16, 1e-12);
    EXPECT_NEAR(two.arcs[0].dCentreZ, 2, 1e-12);
    EXPECT_NEAR(two.arcs[0].dEndAngle, M_PI + 2 * half, 1e-12);
    EXPECT_NEAR(two.arcs[1].dCentreZ, 2, 1e-12);
    EXPECT_NEAR(two.arcs[1].dStartAngle, M_PI - 2 * half, 1e-12);

    // Two arcs of chord 1 and radius 0.4 cannot be drawn.
    tagZIM_RAYTRACE_INFO tight = Mirror(2, 0.4, true);
    // A chord of 1 needs a radius of at least 0.5, since 0.4 would ask for the arcsine of 1.25.
    // The tracer must give up before it touches any pixel.
    tight.dMirrorWidth = 2;
    CountingPixels none;
    ZimTraceMirror(tight, none);
    EXPECT_TRUE(none.set.empty());
    EXPECT_EQ(none.fillTop, -1);
}

TEST(MirrorTest, AConcaveMirrorShowsThePictureAndTracksItsPoints) {
    tagZIM_RAYTRACE_INFO info = Mirror(1, 8, true);
    // The value -9 marks a result nobody wrote. It cannot be mistaken for a real x, as points on
    // this arc lie between 6 and about 6.25.
    double mx[3] = {-9, -9, -9}, my[3] = {-9, -9, -9}, mz[3] = {-9, -9, -9};
    info.nTracked = 3;
    info.nTrackedX[0] = 32;
    info.nTrackedY[0] = 32;
    info.nTrackedX[1] = 1000; // beyond the picture: no ray gets there
    info.nTrackedY[1] = 1000;
    info.nTrackedX[2] = 10;
    info.nTrackedY[2] = 50;
    // The three arrays belong to the caller and run parallel to nTrackedX and nTrackedY: entry i
    // receives the mirror point where the ray for picture point i was reflected.
    info.pTrackedMirrorX = mx;
    info.pTrackedMirrorY = my;
    info.pTrackedMirrorZ = mz;
    CountingPixels pixels;
    ZimTraceMirror(info, pixels);
    // A quarter of the 40 by 40 target is a loose floor, enough to show that the mirror is really
    // filled with the picture.
    EXPECT_GT(pixels.set.size(), 400u);
    EXPECT_NE(mx[0], -9);
    const double centreX = 6 - 8 * std::cos(std::asin(0.25));
    // Solves the circle of radius 8 around (centreX, 2) for x at the reported z, so x and z are
    // checked against each other without fixing which ray came closest.
    EXPECT_NEAR(mx[0], centreX + std::sqrt(64 - (mz[0] - 2) * (mz[0] - 2)), 1e-6)
        << "a point on the arc";
    EXPECT_EQ(mx[1], -9) << "left as it was";
    EXPECT_EQ(pixels.fillTop, -1) << "no palette, no horizon fill";

    // One result array missing: nothing is tracked.
    tagZIM_RAYTRACE_INFO partial = Mirror(1, 8, true);
    double x2[3] = {-9, -9, -9}, z2[3] = {-9, -9, -9};
    partial.nTracked = 3;
    partial.nTrackedX[0] = 32;
    partial.nTrackedY[0] = 32;
    partial.pTrackedMirrorX = x2;
    partial.pTrackedMirrorZ = z2;
    CountingPixels again;
    ZimTraceMirror(partial, again);
    // The tracer clears the count in the caller's own struct, so the same struct has to be given a
    // new count before it can track again.
    EXPECT_EQ(partial.nTracked, 0);
    EXPECT_EQ(x2[0], -9);
}

// A picture traced again with the same palette may reuse what the last
// trace mapped, but only while it holds the same pixels.
TEST_F(StageTest, AMirrorPictureTracedAgainShowsWhatItHoldsNow) {
    Make();
    CClientDC screen(stage);
    CBitmap source, target;
    source.CreateCompatibleBitmap(&screen, 64, 64);
    target.CreateCompatibleBitmap(&screen, 40, 40);
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = PALETTEENTRY{255, 0, 0, 0};
    lp->palPalEntry[1] = PALETTEENTRY{0, 255, 0, 0};
    lp->palPalEntry[2] = PALETTEENTRY{128, 128, 128, 0};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(lp));
    // The bitmap's pixels pack red in the high byte, as 0xRRGGBB, while a COLORREF has red in the
    // low byte. The expected values are therefore written as plain numbers and not with RGB.
    auto count = [&](uint32_t packed) {
        std::vector<uint32_t> bits(40 * 40);
        target.GetBitmapBits(static_cast<DWORD>(bits.size() * 4), bits.data());
        return std::count(bits.begin(), bits.end(), packed);
    };
    // Each fill is close to one palette entry but not equal to it, so the shown value proves that
    // the mapping ran. Returning to the first fill in the third case catches a mapping kept from
    // the second.
    const struct {
        COLORREF fill;
        uint32_t shown, other;
    } cases[] = {{RGB(250, 10, 10), 0xFF0000, 0x00FF00},
                 {RGB(10, 240, 10), 0x00FF00, 0xFF0000},
                 {RGB(250, 10, 10), 0xFF0000, 0x00FF00}};
    for (const auto& c : cases) {
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&source);
        dc.FillSolidRect(0, 0, 64, 64, c.fill);
        // A bitmap can be selected into only one device context at a time, so the source is
        // released before the tracer uses it.
        dc.SelectObject(old);
        tagZIM_RAYTRACE_INFO info = Mirror(1, 8, true);
        info.pTarget = &target;
        info.pSource = &source;
        info.pPalette = &palette;
        ZimTraceMirrorBitmaps(info);
        EXPECT_GT(count(c.shown), 400) << std::hex << c.fill;
        EXPECT_EQ(count(c.other), 0) << std::hex << c.fill;
    }
}

// The tracer's look-up answers what the palette itself answers, ties going
// to the lower index, whichever palette came before.
TEST(MirrorTest, TheNearestColourIsThePalettesOwnAnswer) {
    auto make = [](CPalette* p, int n, unsigned seed) {
        std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(n);
        for (int i = 0; i < n; ++i) {
            // A fixed linear congruential step on an unsigned value, which wraps by definition,
            // gives the same palette for the same seed on every run.
            seed = seed * 1103515245u + 12345u;
            PALETTEENTRY& e = lp->palPalEntry[i];
            e.peRed = static_cast<BYTE>(seed >> 8);
            e.peGreen = static_cast<BYTE>(seed >> 16);
            e.peBlue = static_cast<BYTE>(seed >> 24);
        }
        if (n > 8) // the same colour twice, and a pair at equal distances
            lp->palPalEntry[n - 1] = lp->palPalEntry[3];
        if (n > 8) {
            // Entries 5 and 6 differ only in red, 100 and 110, so a red of 105 is 5 away from both
            // and forces the tie that is checked at the end.
            lp->palPalEntry[5] = PALETTEENTRY{100, 100, 100, 0};
            lp->palPalEntry[6] = PALETTEENTRY{110, 100, 100, 0};
        }
        p->CreatePalette(lp);
    };
    CPalette many, few;
    make(&many, 256, 7);
    make(&few, 3, 99);
    // Returning to the large palette after the small one shows up any look-up data kept from the
    // palette before.
    for (CPalette* p : {&many, &few, &many}) {
        ZimNearestColour nearest(p);
        std::vector<PALETTEENTRY> entries(static_cast<size_t>(p->GetEntryCount()));
        p->GetPaletteEntries(0, static_cast<UINT>(entries.size()), entries.data());
        int wrong = 0;
        // The uneven steps sample 37 * 20 * 16 = 11840 colours, spread over the cube without
        // walking all of it.
        for (int r = 0; r < 256; r += 7)
            for (int g = 0; g < 256; g += 13)
                for (int b = 0; b < 256; b += 17) {
                    const COLORREF c = RGB(r, g, b);
                    const PALETTEENTRY& e = entries[p->GetNearestPaletteIndex(c)];
                    // Colours are compared, not indexes, so the duplicated entry passes under
                    // either index; the tie check below is what pins down the order.
                    wrong += nearest.Map(c) != RGB(e.peRed, e.peGreen, e.peBlue);
                }
        EXPECT_EQ(wrong, 0) << p->GetEntryCount() << " entries";
        if (entries.size() > 8) {
            EXPECT_EQ(nearest.Map(RGB(105, 100, 100)), RGB(100, 100, 100)) << "the lower of a tie";
        }
    }
}

} // namespace
