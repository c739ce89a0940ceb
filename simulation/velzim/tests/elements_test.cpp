// What the elements draw and do: actors and decorators drawn into a raster
// of our own, the window-based decorators clicked and scrolled, and the
// pop-up opening with its sound.
#include <cmath>
#include <cstring>

#include "platform/afx/win/afx_extension.h"
#include "simulation/velzim/elements/ZimControls.h"
#include "simulation/velzim/elements/ZimPopUp.h"
#include "simulation/velzim/embed/ZimLibrary.h"
#include "simulation/velzim/tests/stage_fixture.h"

using namespace ov::velzim_testing;

namespace {

// A picture in memory to draw elements into and read back.
class Raster {
public:
    Raster(CWnd* pWnd, int w, int h, COLORREF fill = RGB(255, 255, 255)) {
        CClientDC screen(pWnd);
        dc.CreateCompatibleDC(&screen);
        work.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // Members are destroyed in reverse order, bitmap before dc, so the bitmap must be out of the
    // context by then.
    ~Raster() { dc.SelectObject(old); }
    COLORREF Pixel(int x, int y) { return dc.GetPixel(x, y); }
    void Draw(ZimPlayer* p) { p->Draw(&dc, &work, nullptr, nullptr); }
    // Rows from y0 to y1 (exclusive) with anything but the fill in columns x0 to x1.
    bool Inked(int x0, int x1, int y0, int y1, COLORREF fill = RGB(255, 255, 255)) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(x, y) != fill)
                    return true;
        // An empty range, with x0 >= x1 or y0 >= y1, also counts as not inked.
        return false;
    }
    CDC dc, work;
    CBitmap bitmap;
    CBitmap* old;
};

// Common ground for the tests: one stage, and one actor whose four numeric attributes and one
// string the decorators read and write. A test changes an attribute and looks at the decorator, or
// works the decorator and looks at the attribute.
class ElementsTest : public StageTest {
protected:
    // A stage whose world is its pixels (y still up), with a plain actor to
    // hold the decorators' values.
    void SetUp() override {
        StageTest::SetUp();
        Make("", "si000001.dll", [](TestModuleControl& c) { c.sound = true; });
        // The range matches the 200 by 150 raster, so one unit is one pixel and pixel y = 150 -
        // world y: 100 becomes 50, 140 becomes 10.
        stage->SetWorldRange(0, 200, 0, 150);
        ZimActorProps ap;
        ap.nNumAtts = 4;
        ap.nNumStringAtts = 1;
        ap.x = 50;
        ap.y = 100; // pixel (50, 50)
        holder = stage->RegisterActor(ZIM_ACTOR_LINE, ap, nullptr);
    }
    // Both the anchor and the source of the value are the holder; att picks which numeric
    // attribute is shown.
    ZimDecoratorProps Props(int att = 0) {
        ZimDecoratorProps dp;
        dp.pAnchorActor = holder;
        dp.pAttActor = holder;
        dp.nAttIndex = att;
        return dp;
    }
    void ClickControl(CWnd* w) {
        // Sends the stage the notification a clicked child gives its parent, so no mouse position
        // is needed. The desk then runs before the caller looks at the outcome.
        stage->SendMessage(WM_COMMAND, MAKEWPARAM(w->GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(w->m_hWnd));
        desk.Run();
    }
    int Plays() {
        int n = 0;
        // rfind with position 0 tests the start of the entry alone, and the comparison adds 1 or
        // 0. Tests compare counts before and after an action, since earlier entries stay in the
        // log.
        for (const std::string& s : port.log)
            n += s.rfind("play ", 0) == 0;
        return n;
    }
    ZimActor* holder = nullptr;
};

TEST_F(ElementsTest, BitmapActorsCopyTheirFrameOpaqueOrThroughTheMask) {
    Raster r(stage, 200, 150, RGB(0, 0, 255));
    ZimActorProps ap;
    ap.nBitmapId = ovsim::ids::kStrip;
    ap.nFrames = 3;
    ap.x = 10;
    ap.y = 140; // pixel (10, 10)
    auto* strip = static_cast<ZimBitmapActor*>(stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr));
    // Frames count from 1 here: frame 2 of three, each 30 rows high, begins at row 30 of the
    // strip.
    stage->SetBitmapFrame(strip, 2);
    r.Draw(strip);
    // The band from y = 30 to 59 of the strip, copied opaque to (10, 10).
    CDC picture;
    picture.CreateCompatibleDC(&r.dc);
    CBitmap* old = picture.SelectObject(strip->GetBitmapObject());
    // Raster (x, y) matches strip (x - 10, y - 10 + 30), so the last pixel (69, 39) comes from
    // (59, 59). The two pixels checked after that lie just right of the frame and just below it
    // and must still be blue.
    EXPECT_EQ(r.Pixel(10, 10), picture.GetPixel(0, 30));
    EXPECT_EQ(r.Pixel(69, 39), picture.GetPixel(59, 59));
    EXPECT_EQ(r.Pixel(70, 25), RGB(0, 0, 255));
    EXPECT_EQ(r.Pixel(30, 40), RGB(0, 0, 255));
    // A bitmap can be selected into one memory context at a time, and this one belongs to the
    // actor, so it is given back before anything else needs it.
    picture.SelectObject(old);

    // The masked body: its corners (white in the mask) keep the raster.
    ap.Reset();
    ap.nBitmapId = ovsim::ids::kBob;
    ap.nMaskId = ovsim::ids::kBobMask;
    ap.x = 100;
    ap.y = 100; // pixel (100, 50), 10 by 10
    ZimActor* body = stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr);
    r.Draw(body);
    // The corner is masked out and shows the blue fill; the middle of the 10 by 10 body must cover
    // it.
    EXPECT_EQ(r.Pixel(100, 50), RGB(0, 0, 255));
    EXPECT_NE(r.Pixel(105, 55), RGB(0, 0, 255));
}

TEST_F(ElementsTest, TheLineActorInksItsShapeAndShapeZeroNothing) {
    Raster r(stage, 200, 150);
    struct Case {
        int shape;
        double angle;
        CPoint on, off;
        COLORREF ink;
    };
    // Each row gives a pixel that must have the ink and a neighbour that must stay white. Angle 0
    // puts ink straight below the position (100, 50), a quarter turn puts it to the left, and the
    // white neighbour one pixel aside shows that the line is thin.
    const Case cases[] = {
        {2, 0, {100, 60}, {101, 60}, RGB(0, 0, 0)},
        {2, M_PI / 2, {90, 50}, {90, 51}, RGB(0, 0, 0)},
        {3, 0, {100, 55}, {99, 55}, RGB(255, 0, 0)},
        {0, 0, {100, 60}, {100, 60}, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // One raster serves all the cases, so the ink of the case before has to be wiped or it
        // could pass for this one's.
        r.dc.FillSolidRect(0, 0, 200, 150, RGB(255, 255, 255));
        ZimActorProps ap;
        ap.nShape = c.shape;
        ap.dLength = 20;
        ap.dAngle = c.angle;
        ap.x = 100;
        ap.y = 100; // pixel (100, 50)
        r.Draw(stage->RegisterActor(ZIM_ACTOR_LINE, ap, nullptr));
        EXPECT_EQ(r.Pixel(c.on.x, c.on.y), c.ink);
        // Shape 0 names the same pixel twice and has already been checked for white.
        if (c.shape) {
            EXPECT_EQ(r.Pixel(c.off.x, c.off.y), RGB(255, 255, 255));
        }
    }
}

// The number of decimals comes from the size of the step: 1 gives none, 0.5 one and 0.01 two. A
// step of 0.25 still gets one, like 0.5, and a step that is not a number gives an error text in
// place of a format.
TEST_F(ElementsTest, NumberFormatsFollowTheStepAndTheRange) {
    struct Case {
        double step, min, max;
        int base;
        const char* format;
    };
    const Case cases[] = {
        {0.5, -10, 10, 2, "%4.1f"},
        {1, 0, 100, 2, "%4.0f"},
        {0.01, -1, 1, 2, "%4.2f"},
        {0.5, -50, 50, 3, "%6.1f"},
        {1, -50, 50, 3, "%5.0f"},
        {0.25, -50, 50, 3, "%6.1f"},
        {NAN, -1, 1, 2, "(format error) - %f"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ZimBuildNumberFormat(c.step, c.min, c.max, c.base), c.format) << c.step;
    // A value outside the range, here 12 against a maximum of 10, and an empty format each yield a
    // message instead of a number.
    EXPECT_STREQ(ZimNumberText(12, -10, 10, "%4.1f"), "Attrib outside of range");
    EXPECT_STREQ(ZimNumberText(1, -10, 10, ""), "Readout has no format");
}

// The zero is a matter of the step and not of the format: "%4.1f" alone would print 0.2 as 0.2,
// but with a step of 0.5 the readout says 0.0.
TEST_F(ElementsTest, ReadOutsAndArrowsRoundSmallValuesToZero) {
    ZimDecoratorProps dp = Props();
    dp.dStep = 0.5;
    dp.dMin = -10;
    dp.dMax = 10;
    auto* readout = static_cast<ZimReadout*>(
        stage->RegisterDecorator(ZIM_DECORATOR_READOUT, dp, nullptr, nullptr));
    ASSERT_TRUE(readout);
    stage->SetNumericAtt(holder, 0, 0.2);
    EXPECT_STREQ(readout->GetValueText(), " 0.0");
    // Larger values are not snapped to the step, or this would read -7.0 or -7.5. -7.25 is exact
    // in binary, and printing it to one decimal rounds the tie to the even digit, -7.2.
    stage->SetNumericAtt(holder, 0, -7.25);
    EXPECT_STREQ(readout->GetValueText(), "-7.2");

    ZimDecoratorProps ap = Props();
    ap.dStep = 0.1;
    ap.dMin = -5;
    ap.dMax = 5;
    ap.nOptions = ZIM_OPTION_ARROW_LABEL | ZIM_OPTION_ARROW_RELATIVE;
    ap.nAttIndexX = 1;
    ap.nAttIndexY = 2;
    // Only the x component is set, so the arrow's length is 0.04, less than half its step of 0.1.
    holder->NumericAtt(1) = 0.04;
    auto* arrow =
        static_cast<ZimArrow*>(stage->RegisterDecorator(ZIM_DECORATOR_ARROW, ap, nullptr, nullptr));
    ASSERT_TRUE(arrow);
    EXPECT_STREQ(arrow->GetFormat(), "%5.1f");
    // The component was written straight into the actor and not through SetNumericAtt, so the
    // change is announced by hand before the label is read.
    stage->NotifyChanged(holder, TRUE);
    EXPECT_STREQ(arrow->GetLabel(), "  0.0");
}

// Attributes 1 and 2 hold the x and y components, measured from the anchor because the arrow is
// relative. World y points up and pixel y down, so 40 up turns into -40 in the pixel angle.
TEST_F(ElementsTest, AnArrowsShaftHeadsAndBox) {
    ZimDecoratorProps dp = Props();
    dp.nOptions = ZIM_OPTION_ARROW_HEAD_HEAD | ZIM_OPTION_ARROW_RELATIVE;
    dp.nAttIndexX = 1;
    dp.nAttIndexY = 2;
    holder->NumericAtt(1) = 60; // 60 right and 40 up of (50, 50) in pixels
    holder->NumericAtt(2) = 40;
    auto* arrow =
        static_cast<ZimArrow*>(stage->RegisterDecorator(ZIM_DECORATOR_ARROW, dp, nullptr, nullptr));
    EXPECT_EQ(arrow->GetTail(), CPoint(50, 50));
    EXPECT_EQ(arrow->GetHead(), CPoint(110, 10));
    EXPECT_NEAR(arrow->GetAngle(), std::atan2(-40.0, 60.0), 1e-12);
    EXPECT_NEAR(arrow->GetMagnitude(), std::sqrt(60.0 * 60 + 40 * 40), 1e-9);
    // The box spans tail and head, x 50 to 110 and y 10 to 50, with 5 pixels added on each side:
    // (45, 5) to (115, 55).
    EXPECT_EQ(arrow->GetRect(), CRect(45, 5, 45 + 60 + 10, 5 + 40 + 10));
    Raster r(stage, 200, 150);
    r.Draw(arrow);
    // (80, 30) is the midpoint between the tail (50, 50) and the head (110, 10).
    EXPECT_EQ(r.Pixel(80, 30), RGB(0, 0, 0)) << "the shaft";
    // The head's triangle lies back along the shaft from the head.
    const double back = arrow->GetAngle() + M_PI;
    // Six pixels back from the head is about (105, 13), which is on the shaft itself. Two pixels
    // lower, at (105, 15), ink shows that the triangle is filled beside the shaft.
    const CPoint in(static_cast<int>(110 + 6 * std::cos(back)),
                    static_cast<int>(10 + 6 * std::sin(back)) + 2);
    EXPECT_EQ(r.Pixel(in.x, in.y), RGB(0, 0, 0)) << "the head";
    // These columns lie left of the tail at x = 50, where a second head would spread.
    EXPECT_FALSE(r.Inked(40, 48, 40, 60)) << "no head at the tail";
    // Only the horizontal component.
    dp.nOptions |= ZIM_OPTION_ARROW_NO_Y;
    arrow =
        static_cast<ZimArrow*>(stage->RegisterDecorator(ZIM_DECORATOR_ARROW, dp, nullptr, nullptr));
    // With the vertical part dropped the head stays level with the tail at y = 50, and the length
    // is the x component alone.
    EXPECT_EQ(arrow->GetHead(), CPoint(110, 50));
    EXPECT_DOUBLE_EQ(arrow->GetMagnitude(), 60);
}

// The value loses its fraction, counts from 1 and is held to the frames there are: 3.7 becomes 3
// and so frame 2, -3 is held at frame 0 and 9 at frame 3. GetFrame itself counts from 0.
TEST_F(ElementsTest, ABitmapDecoratorShowsTheFrameOfItsValue) {
    ZimDecoratorProps dp = Props();
    dp.nBitmapIds[0] = ovsim::ids::kStrip;
    dp.nFrames = 4;
    auto* d = static_cast<ZimBitmapDecorator*>(
        stage->RegisterDecorator(ZIM_DECORATOR_BITMAP, dp, nullptr, nullptr));
    ASSERT_TRUE(d);
    // The strip that gives three frames of 30 rows gives four of 22, as the division drops the
    // remainder.
    EXPECT_EQ(d->GetHeight(), 22);
    const std::pair<double, int> cases[] = {{-3, 0}, {1.9, 0}, {2, 1}, {3.7, 2}, {4, 3}, {9, 3}};
    for (auto [value, frame] : cases) {
        stage->SetNumericAtt(holder, 0, value);
        EXPECT_EQ(d->GetFrame(), frame) << value;
    }
}

// A line holding a single space takes half a line and the text goes on; a truly empty line ends
// the label, so the third line is not drawn.
TEST_F(ElementsTest, TextLabelLinesStopAtTheFirstEmptyOne) {
    struct Case {
        const char* text;
        bool third;
    };
    // The metrics are read in the label's font, in a lambda so that the context is released before
    // any label is drawn.
    const TEXTMETRIC tm = [&] {
        CClientDC dc(stage);
        dc.SelectObject(stage->GetFont(ZIM_FONT_0));
        TEXTMETRIC m{};
        dc.GetTextMetrics(&m);
        return m;
    }();
    // A line advances by nine tenths of the font height. With a height of 16 that is 14, the space
    // adds 7, and the third line starts at 50 + 14 + 7 = 71.
    const int line = static_cast<int>(tm.tmHeight * 0.9);
    const int third = 50 + line + static_cast<int>(line * 0.5);
    for (const Case& c : {Case{"first\n \nthird", true}, Case{"first\n\nthird", false}}) {
        SCOPED_TRACE(c.text);
        ZimDecoratorProps dp = Props();
        // Without a background of its own the label leaves the raster white, so whatever differs
        // from white is text.
        dp.nOptions = ZIM_OPTION_TRANSPARENT;
        stage->SetStringAtt(holder, 0, c.text);
        ZimDecorator* label = stage->RegisterDecorator(ZIM_DECORATOR_TEXT, dp, nullptr, nullptr);
        // A new raster for each text, or the third line of the first case would still be there in
        // the second.
        Raster r(stage, 200, 150);
        r.Draw(label);
        EXPECT_TRUE(r.Inked(52, 100, 50, 50 + line));
        EXPECT_FALSE(r.Inked(40, 52, 40, 100)) << "every line starts 2 pixels in";
        // The band keeps one pixel clear of the lines above and below it, so ink at their edges
        // does not count.
        EXPECT_FALSE(r.Inked(52, 100, 50 + line + 1, third - 1)) << "the space's half line";
        EXPECT_EQ(r.Inked(52, 100, third, third + line), c.third);
    }
}

// What a label measures: a text label its text (in the window's own font) and
// 2 pixels; a check box or
// lamp without a size of its own its caption (with the space put in front)
// in the system font's widest characters beside the box, at least the box tall.
TEST_F(ElementsTest, LabelsTakeTheWidthOfWhatTheySay) {
    CClientDC dc(stage);
    const CSize text = dc.GetTextExtent("Velocity", 8); // in the window's own font
    TEXTMETRIC sys{};
    // The system font is selected just for the measurement and the old font put back. Stock fonts
    // are not deleted by their users.
    CFont* old =
        dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(SYSTEM_FONT))));
    dc.GetTextMetrics(&sys);
    dc.SelectObject(old);

    stage->SetStringAtt(holder, 0, "Velocity");
    ZimDecoratorProps textProps = Props();
    ZimDecorator* label = stage->RegisterDecorator(ZIM_DECORATOR_TEXT, textProps, nullptr, nullptr);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetWidth(), text.cx + 2);
    EXPECT_EQ(label->GetHeight(), text.cy + 2);

    const struct {
        ZimDecoratorType type;
        const char* caption;
        int box;
    } cases[] = {
        {ZIM_DECORATOR_CHECKBOX, "Air", 12},
        {ZIM_DECORATOR_INDICATOR, "Air", 10},
        {ZIM_DECORATOR_CHECKBOX, "", 12},
    };
    // The empty caption is the edge case: no space is put in front of nothing, so the width is the
    // box alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + c.caption);
        ZimDecoratorProps dp = Props();
        dp.strCaption = c.caption;
        ZimDecorator* d = stage->RegisterDecorator(c.type, dp, nullptr, nullptr);
        ASSERT_TRUE(d);
        // "Air" counts as 4 characters with its leading space, so the check box is 4 times the
        // widest character plus 12 pixels wide.
        const int length = *c.caption ? static_cast<int>(std::strlen(c.caption)) + 1 : 0;
        EXPECT_EQ(d->GetWidth(), length * sys.tmMaxCharWidth + c.box);
        EXPECT_EQ(d->GetHeight(), std::max<int>(sys.tmHeight, c.box));
    }
}

TEST_F(ElementsTest, CheckBoxesAndLampsToggleAndStartTheEngine) {
    for (ZimDecoratorType type : {ZIM_DECORATOR_CHECKBOX, ZIM_DECORATOR_INDICATOR}) {
        SCOPED_TRACE(type);
        // 0.7 is neither of the two values a toggle writes. It must read as off, so that the first
        // click gives 1 and the second 0.
        stage->SetNumericAtt(holder, 0, 0.7);
        ZimDecoratorProps dp = Props();
        dp.strCaption = "Air";
        auto* box = dynamic_cast<ZimToggle*>(stage->RegisterDecorator(type, dp, nullptr, nullptr));
        ASSERT_TRUE(box && box->m_hWnd);
        EXPECT_EQ(box->GetChecked(), 0) << "0.7 is off";
        for (double want : {1.0, 0.0}) {
            // The timer is stopped before each click, so finding it running afterwards shows that
            // this click started it.
            static_cast<TestStage*>(stage)->StopTimer();
            ClickControl(box);
            EXPECT_EQ(holder->NumericAtt(0), want);
            EXPECT_TRUE(stage->IsTimerRunning());
        }
    }
}

TEST_F(ElementsTest, BitmapButtonsToggleOrStepWithTheirSound) {
    ZimDecoratorProps dp = Props();
    // Eight ids in a row, in the order ZimStdButton wants them: four looks for state 1, then four
    // for state 0.
    for (int i = 0; i < 8; ++i)
        dp.nBitmapIds[i] = ovsim::ids::kRun + i;
    dp.dMin = 0;
    dp.dMax = 10;
    dp.nSegment = 2;
    dp.nOptions = ZIM_OPTION_TWO_STATE;
    auto* toggle = dynamic_cast<ZimBitmapButton*>(
        stage->RegisterDecorator(ZIM_DECORATOR_BITMAPBUTTON, dp, nullptr, nullptr));
    ASSERT_TRUE(toggle && toggle->m_hWnd);
    EXPECT_EQ(toggle->GetWidth(), 64);
    const int plays = Plays();
    ClickControl(toggle);
    // A two-state button jumps between dMin and dMax and takes no steps. The state runs opposite
    // to the value: at the maximum the button shows its second set of looks.
    EXPECT_EQ(holder->NumericAtt(0), 10);
    // The qualified name asks for the state that picks the set of looks.
    EXPECT_EQ(toggle->ZimStdButton::GetState(), 0);
    ClickControl(toggle);
    EXPECT_EQ(holder->NumericAtt(0), 0);
    EXPECT_EQ(toggle->ZimStdButton::GetState(), 1);
    EXPECT_EQ(Plays(), plays) << "a two-state button is silent";

    dp.nOptions = 0;
    dp.dStep = 2;
    // The toggle is still on the stage and tied to attribute 0, so the stepper gets an attribute
    // of its own.
    dp.nAttIndex = 1;
    holder->NumericAtt(1) = 9;
    auto* stepper = dynamic_cast<ZimBitmapButton*>(
        stage->RegisterDecorator(ZIM_DECORATOR_BITMAPBUTTON, dp, nullptr, nullptr));
    ClickControl(stepper);
    // 9 + 2 would be 11 and is held at the maximum of 10. That is still a change, so it sounds.
    EXPECT_EQ(holder->NumericAtt(1), 10);
    EXPECT_EQ(Plays(), plays + 1);
    ClickControl(stepper);
    EXPECT_EQ(holder->NumericAtt(1), 10);
    EXPECT_EQ(Plays(), plays + 1) << "at the maximum nothing changes or sounds";
}

// The control counts whole positions and the attribute holds the value: value = minimum + position
// * step. The test goes both ways, from the control to the attribute and from the attribute back
// to the control.
TEST_F(ElementsTest, SpinnersStepAndClampTheirValue) {
    ZimDecoratorProps dp = Props();
    dp.dMin = 0;
    dp.dMax = 10;
    dp.dStep = 2;
    dp.nWidth = 40;
    dp.nHeight = 16;
    dp.nSegment = 1;
    dp.nSegment2 = 2;
    auto* spin = dynamic_cast<ZimSpinner*>(
        stage->RegisterDecorator(ZIM_DECORATOR_SPINNER, dp, nullptr, nullptr));
    ASSERT_TRUE(spin && spin->m_hWnd);
    // Both ends count: (10 - 0) / 2 + 1 = 6 positions.
    EXPECT_EQ(spin->GetPositions(), 6);
    EXPECT_FALSE(spin->IsWindowVisible()) << "arrows only when asked for";
    stage->SetShowSpinners(spin, TRUE);
    EXPECT_TRUE(spin->IsWindowVisible());
    const int plays = Plays();
    // The position is set and then reported to the parent as a scroll, the way the control itself
    // does it. Position 3 with a step of 2 is the value 6.
    spin->SetPos(3);
    stage->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3),
                       reinterpret_cast<LPARAM>(spin->m_hWnd));
    EXPECT_EQ(holder->NumericAtt(0), 6);
    EXPECT_EQ(Plays(), plays + 1) << "the up sound";
    EXPECT_EQ(spin->GetFaceState(), 0);
    // Clicking the control's upper arrow steps it once more.
    spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    // The button has to come up again, as a spin control goes on stepping while its arrow is held.
    spin->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 2));
    desk.Run();
    EXPECT_EQ(holder->NumericAtt(0), 8);

    stage->SetRangeProps(spin, 0, 10, 1, 10);
    // The step is now 1, so the same range has 11 positions.
    EXPECT_EQ(spin->GetPositions(), 11);
    // 25 lies past the maximum: the control stops at its last position and the actor's value is
    // corrected to 10 as well.
    stage->SetNumericAtt(holder, 0, 25);
    EXPECT_EQ(spin->GetPos(), 10);
    EXPECT_EQ(holder->NumericAtt(0), 10) << "written back";
    // Face 1 belongs to the upper end of the range, where face 0 was shown between the ends; a
    // disabled control has face 3.
    EXPECT_EQ(spin->GetFaceState(), 1);
    stage->SetEnableState(spin, FALSE);
    EXPECT_EQ(spin->GetFaceState(), 3);
}

// The spin control's faces and the pop-up templates are the library's own
// resources: the framework finds them through its chain, and the control
// paints the face of its state from the bitmap (four faces of 11 by 14).
TEST_F(ElementsTest, TheLibrarysOwnResourcesServeItsControls) {
    // The handle is the measure for both lookups below: each resource must be in this module, and
    // the framework's own search must end there too.
    const HMODULE library = ZimStartLibrary();
    ASSERT_NE(library, nullptr);
    const struct {
        UINT id;
        LPCSTR type;
    } own[] = {{129, RT_BITMAP}, {133, RT_DIALOG}, {134, RT_DIALOG}};
    for (const auto& r : own) {
        EXPECT_NE(FindResource(library, MAKEINTRESOURCE(r.id), r.type), nullptr) << r.id;
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(r.id), r.type), library) << r.id;
    }

    ZimDecoratorProps dp = Props();
    dp.dMin = 0;
    dp.dMax = 10;
    dp.dStep = 1;
    dp.nWidth = 40;
    dp.nHeight = 14;
    auto* spin = dynamic_cast<ZimSpinner*>(
        stage->RegisterDecorator(ZIM_DECORATOR_SPINNER, dp, nullptr, nullptr));
    ASSERT_TRUE(spin && spin->m_hWnd);
    stage->SetShowSpinners(spin, TRUE);
    // An arrow that can go no further is grey: the upper one at the maximum of 10, the lower one
    // at 0, and both when the control is disabled.
    const struct {
        BOOL enabled;
        double value;
        COLORREF upArrow, downArrow; // the tips of the two arrows
    } faces[] = {
        {TRUE, 5, RGB(0, 0, 0), RGB(0, 0, 0)},
        {TRUE, 10, RGB(128, 128, 128), RGB(0, 0, 0)},
        {TRUE, 0, RGB(0, 0, 0), RGB(128, 128, 128)},
        {FALSE, 5, RGB(128, 128, 128), RGB(128, 128, 128)},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(f.value);
        stage->SetEnableState(spin, f.enabled);
        stage->SetNumericAtt(holder, 0, f.value);
        // The pixels are read from the desktop, so the control has to be painted before they are
        // looked at.
        spin->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        desk.Run();
        CRect r;
        spin->GetWindowRect(&r);
        // A face is 11 by 14, so column 5 is its middle, and rows 2 and 11 lie equally far from
        // its top and bottom edges.
        EXPECT_EQ(desk.Pixel(r.left + 5, r.top + 2), f.upArrow);
        EXPECT_EQ(desk.Pixel(r.left + 5, r.top + 11), f.downArrow);
        EXPECT_EQ(desk.Pixel(r.left + 1, r.top + 1), RGB(192, 192, 192));
    }

    // The option alone selects the other template; the remaining properties are left over from the
    // spinner.
    dp.nOptions = ZIM_OPTION_POPUP_HIDDEN;
    auto* hidden = dynamic_cast<ZimPopUp*>(
        stage->RegisterDecorator(ZIM_DECORATOR_POPUP, dp, nullptr, nullptr));
    ASSERT_TRUE(hidden && hidden->m_hWnd);
    EXPECT_EQ(hidden->GetTemplate(), static_cast<UINT>(ZIM_TEMPLATE_POPUP_HIDDEN));
    EXPECT_FALSE(hidden->IsWindowVisible());
}

// The box has a window, so its text is read back from there. A later change of the string has to
// reach the window without the box being registered again.
TEST_F(ElementsTest, ATextBoxShowsItsText) {
    stage->SetStringAtt(holder, 0, "Mass and weight");
    ZimDecoratorProps dp = Props();
    dp.nWidth = 100;
    dp.nHeight = 40;
    auto* box = dynamic_cast<ZimTextBox*>(
        stage->RegisterDecorator(ZIM_DECORATOR_TEXTBOX, dp, nullptr, nullptr));
    ASSERT_TRUE(box && box->m_hWnd);
    CString text;
    box->GetWindowText(text);
    EXPECT_STREQ(text, "Mass and weight");
    stage->SetStringAtt(holder, 0, "Speed");
    box->GetWindowText(text);
    EXPECT_STREQ(text, "Speed");
}

// The pop-up is anchored to the background and placed by its offsets. It starts hidden and opens
// once its visible flag is set and it follows its anchor.
TEST_F(ElementsTest, APopUpOpensBesideTheStageWithItsSoundAndHoldsFifteen) {
    ZimDecoratorProps dp = Props();
    dp.pAnchorActor = control->background;
    dp.dAnchorOffsetX = 20;
    dp.dAnchorOffsetY = 30;
    dp.nWidth = 120;
    dp.nHeight = 80;
    dp.nSegment = 2;
    auto* pop = dynamic_cast<ZimPopUp*>(
        stage->RegisterDecorator(ZIM_DECORATOR_POPUP, dp, nullptr, nullptr));
    ASSERT_TRUE(pop && pop->m_hWnd);
    EXPECT_EQ(pop->GetTemplate(), static_cast<UINT>(ZIM_TEMPLATE_POPUP));
    EXPECT_FALSE(pop->IsWindowVisible());
    // One more than fits: the sixteenth readout is still registered, but it stays outside the
    // pop-up and the count remains 15.
    for (int i = 0; i < 16; ++i) {
        ZimDecoratorProps member = Props();
        ZimDecorator* d = stage->RegisterDecorator(ZIM_DECORATOR_READOUT, member, nullptr, pop);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->IsInPopUp() != 0, i < 15) << i;
    }
    EXPECT_EQ(pop->GetMemberCount(), 15);
    const int plays = Plays();
    pop->SetStateFlags(ZIM_STATE_VISIBLE);
    pop->FollowAnchor();
    desk.Run();
    EXPECT_TRUE(pop->IsWindowVisible());
    CRect s, p;
    stage->GetWindowRect(&s);
    pop->GetWindowRect(&p);
    // Offset (20, 30) and size 120 by 80 give a right edge at 20 + 120 = 140 and a bottom at 30 +
    // 80 = 110, measured from the stage's corner on the screen.
    EXPECT_EQ(p, CRect(s.left + 20, s.top + 30, s.left + 140, s.top + 110));
    EXPECT_GT(Plays(), plays);
    stage->SetVisibleState(static_cast<ZimDecorator*>(pop), FALSE);
    EXPECT_FALSE(pop->IsWindowVisible());
}

} // namespace
