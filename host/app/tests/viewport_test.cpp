// The active viewport plug-ins grab: the scene drawn off-screen and handed
// out as a device-independent bitmap.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "host.h"
#include "qvsdk/graphics_window.h"
#include "script.h"
#include "window/viewport.h"
#include "window/window_mode.h"

namespace {

using namespace qvhost;

// Pixels of the picture that differ from its corner (the background).
int object_pixels(const std::vector<uint8_t>& dib, const BITMAPINFOHEADER& h) {
    const uint8_t* px = dib.data() + sizeof h;
    int n = 0;
    for (int i = 0; i < h.biWidth * h.biHeight; ++i) n += std::memcmp(px + 4 * i, px, 3) != 0;
    return n;
}

TEST(ActiveViewport, HandsOutThePictureOfTheSceneAsABitmap) {
    Host host(QV_PLUGIN_DIR);
    const auto keep = attach_offscreen_viewport(host);
    GraphicsWindow* gw = GetCOREInterface()->GetActiveViewport()->getGW();
    ASSERT_NE(gw, nullptr);
    int size = 0;
    ASSERT_TRUE(gw->getDIB(nullptr, &size));
    EXPECT_EQ(size, int(sizeof(BITMAPINFOHEADER)) + 4 * 640 * 480);
    std::vector<uint8_t> small(16);
    int small_size = 16;
    EXPECT_FALSE(gw->getDIB(small.data(), &small_size));

    std::vector<uint8_t> empty(size_t(size), 0), loop(size_t(size), 0);
    ASSERT_TRUE(gw->getDIB(empty.data(), &size));
    std::istringstream in("create t twistloop\nset t 0 30\nnode n t\n");
    std::ostringstream out;
    ScriptRunner(host, out).run(in);
    ASSERT_TRUE(gw->getDIB(loop.data(), &size));
    BITMAPINFOHEADER h;
    std::memcpy(&h, loop.data(), sizeof h);
    EXPECT_EQ(h.biWidth, 640);
    EXPECT_EQ(h.biHeight, 480);
    EXPECT_EQ(h.biBitCount, 32);
    // The loop adds pixels to the grid that the empty scene shows.
    EXPECT_GT(object_pixels(loop, h), object_pixels(empty, h) + 500);
}

TEST(Viewport, PicksTheNodeUnderThePointer) {
    Host host(QV_PLUGIN_DIR);
    std::istringstream in("dummy d\n");
    std::ostringstream out;
    ScriptRunner(host, out).run(in);
    Viewport view;
    ASSERT_TRUE(view.render(host.scene(), 0, 640, 480)) << view.error();
    // The camera looks at the origin: the dummy's centre is the middle pixel.
    EXPECT_EQ(view.pick(host.scene(), 0, 320, 240), host.scene().find_node("d"));
    EXPECT_EQ(view.pick(host.scene(), 0, 5, 5), nullptr);
    // A point on the construction plane under the middle pixel is the origin.
    const Point3 p = view.plane_point(320, 240);
    EXPECT_NEAR(p.x, 0.0f, 0.5f);
    EXPECT_NEAR(p.y, 0.0f, 0.5f);
}

}  // namespace
