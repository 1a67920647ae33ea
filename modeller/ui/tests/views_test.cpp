// Pane layout and camera arithmetic.
#include <gtest/gtest.h>

#include "gelvo/ui/views.h"

using namespace gelvo::ui;
using gelvo::kFront, gelvo::kBack, gelvo::kRight, gelvo::kLeft, gelvo::kTop, gelvo::kBottom, gelvo::kUser;

namespace {

// Lays the panes out in a client rectangle starting at the origin. The default of 801 by 601 gives
// the quadrant sizes the tests below expect.
void lay_out(Views& v, int w = 801, int h = 601) { layout(v, {0, 0, w, h}); }

// The six bounds are given in the order x min, x max, y min, y max, z min, z max.
SceneBox box_of(float x0, float x1, float y0, float y1, float z0, float z1) { return {{x0, x1, y0, y1, z0, z1}}; }

}  // namespace

// The four outer rectangles are separated by one-pixel gaps at x = 400 and y = 300. Drawing areas
// sit 2 pixels inside the outers, so pane 0 draws 394 by 294 pixels, which gives its aspect.
TEST(Layout, QuadrantsFramesAndAspect) {
    Views v;
    lay_out(v, 801, 601);
    EXPECT_EQ(v.full_outer, (Rect{1, 1, 798, 598}));
    EXPECT_EQ(v.panes[0].outer, (Rect{1, 1, 399, 299}));
    EXPECT_EQ(v.panes[1].outer, (Rect{401, 1, 798, 299}));
    EXPECT_EQ(v.panes[2].outer, (Rect{1, 301, 399, 598}));
    EXPECT_EQ(v.panes[3].outer, (Rect{401, 301, 798, 598}));
    EXPECT_EQ(v.panes[3].drawing, (Rect{403, 303, 796, 596}));
    EXPECT_TRUE(v.panes[0].wide);
    EXPECT_DOUBLE_EQ(v.panes[0].aspect, 394.0 / 294.0);
    Views tall;
    lay_out(tall, 300, 900);
    EXPECT_FALSE(tall.panes[0].wide);
    EXPECT_GT(tall.panes[0].aspect, 1.0);
}

// Each pane starts with its own orientation label, display mode 3 and an extent of 2500 in its
// current orientation. The User pane starts turned 45 degrees about X.
TEST(Layout, StartingPanes) {
    Views v;
    const char* names[4] = {"Front", "Right", "Top", "User"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(v.panes[i].cam().label, names[i]);
        EXPECT_EQ(v.panes[i].cam().display_mode, 3);
        EXPECT_FLOAT_EQ(v.panes[i].cam().extent[v.panes[i].cam().orientation], 2500.0f);
    }
    EXPECT_FLOAT_EQ(v.panes[3].cam().rotation[kUser].x, 45.0f);
}

// The centre pixel should read back the negated pan. The tolerance is two pixels' worth of world
// units: 2 × 2500 × aspect divided by the viewport width.
TEST(Projection, ReadoutMapsThePaneCentreToMinusPan) {
    Views v;
    lay_out(v);
    v.panes[0].cam().pan[kFront].x = 100;
    v.panes[0].cam().pan[kFront].y = -50;
    set_projection(v);
    const Rect& d = v.panes[0].drawing;
    Vec3 w;
    ASSERT_TRUE(readout(v, (d.left + d.right) / 2, (d.top + d.bottom) / 2, w));
    double px = 2.0 * 2500 * v.panes[0].aspect / (d.width() + 1);  // world units per viewport pixel
    EXPECT_NEAR(w.x, -100, 2 * px);
    EXPECT_NEAR(w.y, 50, 2 * px);
    // A point outside the drawing area has no reading.
    EXPECT_FALSE(readout(v, d.right + 5, d.top + 5, w));
}

// For each fixed orientation, the test checks the world directions of screen right and screen up,
// the returned axis lock and the pane label.
TEST(Projection, OrientationsLookAlongTheirAxes) {
    // The direction one pixel to the right and up in each orientation.
    struct Case { int o; Vec3 right, up; };
    const Case cases[] = {
        {kFront, {1, 0, 0}, {0, 1, 0}},  {kBack, {-1, 0, 0}, {0, 1, 0}}, {kRight, {0, 0, -1}, {0, 1, 0}},
        {kLeft, {0, 0, 1}, {0, 1, 0}},   {kTop, {1, 0, 0}, {0, 0, -1}},  {kBottom, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Views v;
    lay_out(v);
        AxisLock lock = select_orientation(v, 0, c.o);
        Vec3 u, w;
        screen_directions(v.current, u, w);
        SCOPED_TRACE(orientation_info(c.o).name);
        EXPECT_NEAR(u.x, c.right.x, 1e-9); EXPECT_NEAR(u.y, c.right.y, 1e-9); EXPECT_NEAR(u.z, c.right.z, 1e-9);
        EXPECT_NEAR(w.x, c.up.x, 1e-9); EXPECT_NEAR(w.y, c.up.y, 1e-9); EXPECT_NEAR(w.z, c.up.z, 1e-9);
        EXPECT_EQ(lock, orientation_info(c.o).lock);
        EXPECT_STREQ(v.panes[0].cam().label, orientation_info(c.o).name);
    }
    EXPECT_EQ(orientation_info(kUser).lock, (AxisLock{true, true, true}));
    EXPECT_EQ(orientation_info(kRight).lock, (AxisLock{false, true, true}));
}

// Repeated zooming stops at an extent of 2 going in and 50,000,000 going out. One step in from
// 2500 removes 40 × 2500 / 394, about 254, in a 394-pixel-wide pane.
TEST(Zoom, StaysWithinLimits) {
    Views v;
    lay_out(v);
    Pane& p = v.panes[0];
    for (int i = 0; i < 2000; ++i) zoom_in(p);
    EXPECT_FLOAT_EQ(p.cam().extent[kFront], 2.0f);
    for (int i = 0; i < 5000; ++i) zoom_out(p);
    EXPECT_FLOAT_EQ(p.cam().extent[kFront], 50000000.0f);
    p.cam().extent[kFront] = 2500;
    zoom_in(p);
    EXPECT_FLOAT_EQ(p.cam().extent[kFront], 2500.0f - 40.0f * 2500.0f / p.drawing.width());
}

// An empty box frames 2625 in every fixed orientation, which is 2500 scaled by the same 1.05 that
// gives 52.5 for a 50-unit half-size below.
TEST(Centre, EmptySceneFramesTheDefaultBox) {
    Views v;
    lay_out(v);
    for (int o = kFront; o <= int(kBottom); ++o) {
        select_orientation(v, 0, o);
        centre_pane(v.panes[0], SceneBox{});
        EXPECT_FLOAT_EQ(v.panes[0].cam().extent[o], 2625.0f) << o;
    }
}

// The box centre is (60, 0, 30). Front and Top both frame the 100-unit width as 50 × 1.05 = 52.5,
// and each pan is the negated centre along its own axes.
TEST(Centre, FrontAndTopFrameTheBoxWithMargin) {
    Views v;
    lay_out(v);
    select_orientation(v, 1, kTop);
    SceneBox b = box_of(10, 110, -20, 20, 0, 60);  // 100 wide, 40 high, 60 deep
    centre_all(v, b);
    EXPECT_FLOAT_EQ(v.panes[0].cam().extent[kFront], 52.5f);
    EXPECT_FLOAT_EQ(v.panes[0].cam().pan[kFront].x, -60.0f);
    EXPECT_FLOAT_EQ(v.panes[0].cam().pan[kFront].y, 0.0f);
    EXPECT_FLOAT_EQ(v.panes[1].cam().extent[kTop], 52.5f);
    EXPECT_FLOAT_EQ(v.panes[1].cam().pan[kTop].z, -30.0f);
    // The User pane puts the box centre in its middle.
    Projection pr = projection_of(v.panes[3]);
    Vec3 s = project(pr, {60, 0, 30});
    EXPECT_NEAR(s.x, pr.viewport_w / 2.0, 1e-6);
    EXPECT_NEAR(s.y, pr.viewport_h / 2.0, 1e-6);
}

// When maximised, only the active pane (pane 2, Top) is reframed, to 5 × 1.05 = 5.25. Pane 0 keeps
// 2500.
TEST(Centre, MaximisedCentresOnlyTheActivePane) {
    Views v;
    lay_out(v);
    v.active = 2;
    toggle_maximise(v);
    centre_all(v, box_of(0, 10, 0, 10, 0, 10));
    EXPECT_FLOAT_EQ(v.panes[0].cam().extent[kFront], 2500.0f);
    EXPECT_FLOAT_EQ(v.panes[2].cam().extent[kTop], 5.25f);
}

// A pan made in Top stays in Top's slot. Switching to Front shows Front's own, untouched pan, and
// switching back brings Top's values back exactly.
TEST(Pan, OrientationSlotsKeepTheirFraming) {
    Views v;
    lay_out(v);
    select_orientation(v, 0, kTop);
    pan_by(v.panes[0], 100, 100, 130, 80);
    float x = v.panes[0].cam().pan[kTop].x, z = v.panes[0].cam().pan[kTop].z;
    EXPECT_GT(x, 0);
    EXPECT_LT(z, 0);
    select_orientation(v, 0, kFront);
    EXPECT_FLOAT_EQ(v.panes[0].cam().pan[kFront].x, 0.0f);
    select_orientation(v, 0, kTop);
    EXPECT_FLOAT_EQ(v.panes[0].cam().pan[kTop].x, x);
    EXPECT_FLOAT_EQ(v.panes[0].cam().pan[kTop].z, z);
}

// The point is found by converting window coordinates to viewport coordinates (y counted up from
// the bottom) at depth 0.5. After the pan, projecting it must land within half a pixel of the
// mouse's new spot.
TEST(Pan, SceneFollowsTheMouseInEveryOrientation) {
    // A world point under the mouse stays under it after the drag.
    for (int o = kFront; o <= int(kUser); ++o) {
        Views v;
    lay_out(v);
        select_orientation(v, 0, o);
        Pane& p = v.panes[0];
        const Rect& d = p.drawing;
        Vec3 before = unproject(projection_of(p), 100 - d.left + 1, d.bottom - 100 + 1, 0.5);
        pan_by(p, 100, 100, 140, 70);
        Vec3 s = project(projection_of(p), before);
        SCOPED_TRACE(o);
        EXPECT_NEAR(s.x, 140 - d.left + 1, 0.5);
        EXPECT_NEAR(s.y, d.bottom - 70 + 1, 0.5);
    }
}

// A 10-pixel move left and 5 up gives 10 degrees about Y and 5 about X. The pane switches to User
// but keeps the 700 extent.
TEST(Rotate, FrontPaneStartsFromItsOwnAngles) {
    Views v;
    lay_out(v);
    Pane& p = v.panes[0];
    p.cam().extent[kFront] = 700;
    rotate_by(p, 100, 100, 90, 95);  // 10 degrees about Y, 5 about X
    EXPECT_EQ(p.cam().orientation, kUser);
    EXPECT_STREQ(p.cam().label, "User");
    EXPECT_FLOAT_EQ(p.cam().rotation[kUser].y, 10.0f);
    EXPECT_FLOAT_EQ(p.cam().rotation[kUser].x, 5.0f);
    EXPECT_FLOAT_EQ(p.cam().extent[kUser], 700.0f);
}

// A 400-pixel jump is ignored. Going from 350 degrees by 10 more reaches 360, which wraps to 0.
TEST(Rotate, JumpsAndFullTurns) {
    Views v;
    lay_out(v);
    Pane& p = v.panes[3];
    rotate_by(p, 500, 100, 100, 100);  // 400 pixels: ignored
    EXPECT_FLOAT_EQ(p.cam().rotation[kUser].y, 45.0f);
    p.cam().rotation[kUser].y = 350;
    rotate_by(p, 100, 100, 90, 100);  // reaches 360: back to 0
    EXPECT_FLOAT_EQ(p.cam().rotation[kUser].y, 0.0f);
}

// Cancelling puts back the Right orientation and its label. The User Y angle afterwards reads -90,
// not the dragged value.
TEST(Rotate, CancelRestoresOrientationNameAndAngles) {
    Views v;
    lay_out(v);
    Pane& p = v.panes[1];  // Right
    RotateMemo m = begin_rotate(p);
    rotate_by(p, 100, 100, 50, 60);
    cancel_rotate(p, m);
    EXPECT_EQ(p.cam().orientation, kRight);
    EXPECT_STREQ(p.cam().label, "Right");
    EXPECT_FLOAT_EQ(p.cam().rotation[kUser].y, -90.0f);
}

// The corners are given backwards. The region is a quarter as wide as the pane but half as high,
// which is narrower than the wide pane, so its height sets the extent: 2500 × (h/2) / h.
TEST(ZoomRegion, WidePaneKeepsProportions) {
    Views v;
    lay_out(v, 1001, 401);
    Pane& p = v.panes[0];
    ASSERT_TRUE(p.wide);
    const Rect& d = p.drawing;
    // A region a quarter of the pane's width and half its height, drawn backwards.
    Rect r{d.left + d.width() / 4, d.top + d.height() / 2, d.left, d.top};
    zoom_to_region(p, r);
    EXPECT_FLOAT_EQ(p.cam().extent[kFront], static_cast<float>((d.height() / 2) * 2500.0 / d.height()));
    EXPECT_GT(p.cam().pan[kFront].x, 0);  // the region was left of centre
    EXPECT_LT(p.cam().pan[kFront].y, 0);  // and above it
    // A zero-size region is clamped to the minimum extent of 2.
    Rect tiny{d.left, d.top, d.left, d.top};
    zoom_to_region(p, tiny);
    EXPECT_FLOAT_EQ(p.cam().extent[kFront], 2.0f);
}

// Maximising gives the active pane the full drawing area and the viewport width, and only one pane
// is drawn. Restoring brings back every quadrant and the full drawing area unchanged.
TEST(Maximise, ToggleAndRestore) {
    Views v;
    lay_out(v);
    Rect full = v.full_drawing, outers[4];
    for (int i = 0; i < 4; ++i) outers[i] = v.panes[i].outer;
    v.active = 1;
    toggle_maximise(v);
    EXPECT_TRUE(v.maximised);
    EXPECT_EQ(v.panes_drawn(), 1);
    EXPECT_EQ(v.panes[1].drawing, full);
    EXPECT_EQ(v.current.viewport_w, full.width() + 1);
    toggle_maximise(v);
    EXPECT_FALSE(v.maximised);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.panes[i].outer, outers[i]);
    EXPECT_EQ(v.full_drawing, full);
}

// A relayout while maximised gives the maximised pane the new full area. After restoring, pane 0
// gets the new size's quadrant.
TEST(Maximise, RelayoutWhileMaximisedKeepsTheSwap) {
    Views v;
    lay_out(v);
    toggle_maximise(v);
    layout(v, {0, 0, 1201, 801});
    EXPECT_EQ(v.panes[0].outer, (Rect{1, 1, 1198, 798}));
    toggle_maximise(v);
    EXPECT_EQ(v.panes[0].outer, (Rect{1, 1, 599, 399}));
}

TEST(Activate, RightClickPicksThePaneUnderThePoint) {
    Views v;
    lay_out(v);
    const Rect& d = v.panes[3].drawing;
    EXPECT_TRUE(activate_pane_at(v, d.left + 5, d.top + 5));
    EXPECT_EQ(v.active, 3);
    // The point (400, 300) falls in the gap between panes, so nothing is activated and the active
    // pane stays 3.
    EXPECT_FALSE(activate_pane_at(v, 400, 300));  // in the gap between panes
    EXPECT_EQ(v.active, 3);
}

// Each tripod axis is 20 units long. The expected screen directions follow each pane's starting
// orientation.
TEST(Tripod, FollowsTheAngles) {
    Views v;
    EXPECT_NEAR(v.panes[0].tripod[0].x, 20, 1e-9);  // Front: x to the right
    EXPECT_NEAR(v.panes[2].tripod[2].y, -20, 1e-9);  // Top: z points down the screen
    EXPECT_NEAR(v.panes[1].tripod[2].x, -20, 1e-9);  // Right: z to the left
}
