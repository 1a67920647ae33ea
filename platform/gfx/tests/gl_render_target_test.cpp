// The off-screen GL target: pixels land in our bitmap bottom-up, selection
// picking works through GLU, and resizing keeps the context.
#include "platform/gl_render_target.h"

#include "platform/blit.h"
#include "platform/painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// A red triangle over the left half of a white 40 x 20 target; its apex is
// at the top, so the bottom rows are wider than the top rows.
void draw_scene(GlRenderTarget& target) {
    glViewport(0, 0, target.width(), target.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, target.width(), 0, target.height());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(20, 0);
    glVertex2f(10, 20);
    glEnd();
    target.finish();
}

TEST(GlRenderTarget, TriangleLandsInTheBitmapBottomUp) {
    GlRenderTarget target;
    ASSERT_TRUE(target.create(40, 20)) << target.error();
    EXPECT_GE(target.depth_bits(), 16);
    draw_scene(target);
    const Bitmap& bm = target.color();
    ASSERT_EQ(bm.format(), PixelFormat::Bgra32);
    const Color red = Color::rgb(255, 0, 0), white = Color::rgb(255, 255, 255);
    // Top-down y: GL's bottom row is the bitmap's last top-down row.
    EXPECT_EQ(bm.color_at(10, 18).opaque(), red);   // near the base
    EXPECT_EQ(bm.color_at(1, 18).opaque(), red);    // base is wide
    EXPECT_EQ(bm.color_at(1, 1).opaque(), white);   // apex is narrow
    EXPECT_EQ(bm.color_at(10, 1).opaque(), red);
    EXPECT_EQ(bm.color_at(30, 10).opaque(), white);
    // And in GL row order directly: row_bottom_up(0) is GL's y = 0.
    EXPECT_EQ(Color::from_pixel(reinterpret_cast<const uint32_t*>(bm.row_bottom_up(1))[1]).opaque(),
              red);
}

// Draws two named squares (two triangles each) at different depths under the pick point and
// returns the name of the nearest hit, or -1.
GLuint pick_at(GlRenderTarget& target, int x, int y) {
    std::vector<GLuint> buffer(64);
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    GLint viewport[4] = {0, 0, target.width(), target.height()};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, y, 2, 2, viewport);
    glOrtho(0, target.width(), 0, target.height(), -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glInitNames();
    glPushName(0);
    auto square = [](GLuint name, float x0, float x1, float z) {
        glLoadName(name);
        glBegin(GL_TRIANGLES);
        glVertex3f(x0, 0, z);
        glVertex3f(x1, 0, z);
        glVertex3f(x1, 20, z);
        glVertex3f(x0, 0, z);
        glVertex3f(x1, 20, z);
        glVertex3f(x0, 20, z);
        glEnd();
    };
    square(7, 0, 20, -1);   // far (glOrtho maps -z to depth)
    square(9, 10, 30, 1);   // near, overlapping 10..20
    glFlush();
    GLint hits = glRenderMode(GL_RENDER);
    GLuint best = GLuint(-1), best_depth = ~0u;
    for (GLint i = 0, at = 0; i < hits; ++i, at += 3 + GLint(buffer[size_t(at)])) {
        if (buffer[size_t(at + 1)] <= best_depth) {
            best_depth = buffer[size_t(at + 1)];
            best = buffer[size_t(at + 3)];
        }
    }
    return best;
}

TEST(GlRenderTarget, SelectionModePickReturnsTheNearestName) {
    GlRenderTarget target;
    ASSERT_TRUE(target.create(40, 20)) << target.error();
    struct Case {
        int x, y;
        GLuint name;
    } cases[] = {{5, 10, 7}, {15, 10, 9}, {25, 10, 9}, {36, 10, GLuint(-1)}};
    for (const Case& c : cases) EXPECT_EQ(pick_at(target, c.x, c.y), c.name) << c.x;
}

TEST(GlRenderTarget, RecreateAtNewSizeKeepsStateAndReusesSameSize) {
    GlRenderTarget target;
    ASSERT_TRUE(target.create(40, 20)) << target.error();
    glEnable(GL_CULL_FACE);
    const uint8_t* first = target.color().data();
    ASSERT_TRUE(target.create(40, 20));
    EXPECT_EQ(target.color().data(), first);  // no reallocation per frame

    ASSERT_TRUE(target.create(64, 48)) << target.error();
    EXPECT_EQ(target.width(), 64);
    EXPECT_EQ(target.height(), 48);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    draw_scene(target);
    EXPECT_EQ(target.color().color_at(10, 46).opaque(), Color::rgb(255, 0, 0));
    EXPECT_EQ(target.color().color_at(60, 46).opaque(), Color::rgb(255, 255, 255));
}

TEST(GlRenderTarget, TwoTargetsDrawIndependently) {
    GlRenderTarget a, b;
    ASSERT_TRUE(a.create(40, 20));
    ASSERT_TRUE(b.create(40, 20));
    ASSERT_TRUE(a.make_current());
    draw_scene(a);
    ASSERT_TRUE(b.make_current());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    b.finish();
    EXPECT_EQ(a.color().color_at(10, 18).opaque(), Color::rgb(255, 0, 0));
    EXPECT_EQ(b.color().color_at(10, 18).opaque(), Color::rgb(0, 0, 255));
}

TEST(GlRenderTarget, BadSizesFailCleanly) {
    GlRenderTarget target;
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {Bitmap::max_side + 1, 4}}) {
        EXPECT_FALSE(target.create(w, h)) << w << "x" << h;
        EXPECT_FALSE(target.valid());
        EXPECT_FALSE(target.error().empty());
    }
    EXPECT_TRUE(target.create(8, 8)) << target.error();
}

// A filled GL rectangle in top-down bitmap coordinates, at depth 0.5.
void gl_box(const GlRenderTarget& t, Rect r, Color c) {
    glViewport(0, 0, t.width(), t.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, t.width(), t.height(), 0, -10, 10);  // y down, like the bitmap
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(c.r, c.g, c.b);
    glRectf(float(r.left), float(r.top), float(r.right), float(r.bottom));
}

// GL and the CPU take turns; each keeps what the other drew.
TEST(GlRenderTarget, CpuDrawingSurvivesLaterGlWork) {
    GlRenderTarget t;
    ASSERT_TRUE(t.create(40, 20)) << t.error();
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    gl_box(t, {0, 0, 10, 20}, colors::red);
    t.finish();

    Painter p(t.color());
    p.fill_rect({30, 2, 34, 6}, colors::black);            // a label, say
    p.draw_line({12, 19}, {39, 19}, {colors::blue}, LineEnd::Included);
    t.color().set_pixel(38, 10, colors::green.to_pixel());
    t.color().row_top_down(12)[4 * 38 + 1] = 0xFF;         // raw write, then reported
    t.color().note_write({38, 12, 39, 13});

    gl_box(t, {14, 0, 24, 10}, colors::green);  // the next pane
    t.finish();
    const Bitmap& b = t.color();
    EXPECT_EQ(b.color_at(5, 10).opaque(), colors::red);
    EXPECT_EQ(b.color_at(31, 3).opaque(), colors::black);
    EXPECT_EQ(b.color_at(20, 19).opaque(), colors::blue);
    EXPECT_EQ(b.color_at(38, 10).opaque(), colors::green);
    EXPECT_EQ(b.color_at(38, 12).opaque(), Color::rgb(255, 255, 255));
    EXPECT_EQ(b.color_at(16, 5).opaque(), colors::green);
    EXPECT_EQ(b.color_at(26, 5).opaque(), colors::white);
}

// The overlay pattern: save the picture, put it back, draw the moving
// object over it. The object's old position must not come back.
TEST(GlRenderTarget, RestoredPictureIsWhatGlDrawsOver) {
    GlRenderTarget t;
    ASSERT_TRUE(t.create(40, 20)) << t.error();
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    gl_box(t, {0, 0, 10, 20}, colors::red);
    t.finish();
    Painter(t.color()).fill_rect({0, 0, 3, 3}, colors::black);
    Bitmap saved;
    ASSERT_TRUE(saved.copy_from(t.color()));

    for (int x : {12, 20, 28}) {  // three drag frames
        t.finish();
        ASSERT_TRUE(t.color().copy_from(saved));
        gl_box(t, {x, 5, x + 4, 9}, colors::blue);
        t.finish();
    }
    const Bitmap& b = t.color();
    EXPECT_EQ(b.color_at(29, 6).opaque(), colors::blue);
    EXPECT_EQ(b.color_at(13, 6).opaque(), colors::white);
    EXPECT_EQ(b.color_at(21, 6).opaque(), colors::white);
    EXPECT_EQ(b.color_at(5, 10).opaque(), colors::red);
    EXPECT_EQ(b.color_at(1, 1).opaque(), colors::black);

    // Same with a pane-sized restore.
    ASSERT_TRUE(blit(saved, {20, 0, 40, 20}, t.color(), {20, 0}));
    t.finish();
    EXPECT_EQ(t.color().color_at(29, 6).opaque(), colors::white);
}

TEST(GlRenderTarget, UploadsKeepDepthAndState) {
    GlRenderTarget t;
    ASSERT_TRUE(t.create(20, 10)) << t.error();
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 20, 10);
    gl_box(t, {0, 0, 10, 10}, colors::red);  // depth 0.5 everywhere it covers
    t.finish();
    Painter(t.color()).fill_rect({0, 0, 20, 10}, colors::black);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDepthFunc(GL_LESS);
    gl_box(t, {0, 0, 20, 10}, colors::blue);  // same depth: loses where red was
    t.finish();
    EXPECT_EQ(t.color().color_at(5, 5).opaque(), colors::black);
    EXPECT_EQ(t.color().color_at(15, 5).opaque(), colors::blue);
    unsigned px = 0;
    glReadPixels(5, 5, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &px);  // GL sees the CPU's pixels
    EXPECT_EQ(Color::from_pixel(px).opaque(), colors::black);
}

TEST(GlRenderTarget, ChangesWhileAnotherTargetIsCurrentArriveOnMakeCurrent) {
    GlRenderTarget a, b;
    ASSERT_TRUE(a.create(20, 10));
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    a.finish();
    ASSERT_TRUE(b.create(20, 10));
    Painter(a.color()).fill_rect({0, 0, 5, 5}, colors::black);  // a is not current
    ASSERT_TRUE(a.make_current());
    gl_box(a, {10, 0, 20, 10}, colors::red);
    a.finish();
    EXPECT_EQ(a.color().color_at(2, 2).opaque(), colors::black);
    EXPECT_EQ(a.color().color_at(15, 2).opaque(), colors::red);
}

TEST(GlRenderTarget, ItsBitmapCannotBeReallocatedUnderGl) {
    GlRenderTarget t;
    ASSERT_TRUE(t.create(20, 10));
    const uint8_t* mem = t.color().data();
    Bitmap other;
    ASSERT_TRUE(other.create(30, 10, PixelFormat::Bgra32));
    EXPECT_FALSE(t.color().copy_from(other));
    EXPECT_FALSE(t.color().create(20, 10, PixelFormat::Bgra32));
    t.color().clear_to_empty();
    t.color() = Bitmap();
    Bitmap stolen = std::move(t.color());
    EXPECT_TRUE(stolen.empty());
    EXPECT_EQ(t.color().data(), mem);
    EXPECT_TRUE(t.valid());
    ASSERT_TRUE(t.create(30, 10));  // the way to resize
    EXPECT_TRUE(t.color().copy_from(other));
}

}  // namespace
}  // namespace platform
