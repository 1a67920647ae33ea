/*
 * Tests the viewer state and helpers: the idle wobble, drags that turn, zoom or pan, image size
 * limits, window titles and command-line paths. It also tests the snapshot mode that renders a
 * model into a PNG. The snapshot test renders the same frame through initial_view, idle_step and
 * render_frame, then compares the written file pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include <gelvo/png_io.h>

#include "meshpeek/Readqvx.h"
#include "meshpeek/Snapshot.h"
#include "meshpeek/View.h"
#include "qvx_builder.h"

using namespace meshpeek;

TEST(MeshpeekView, WobblesOnlyOnceTheImageExists) {
    ViewState v = initial_view(kDefaultZ);
    // Until image_ready is set, idle_step leaves the camera at identity and time at 0.
    idle_step(v);
    EXPECT_EQ(v.cam.m, Mat3{});
    EXPECT_EQ(v.time, 0.0f);
    v.image_ready = true;
    idle_step(v);
    EXPECT_FLOAT_EQ(v.time, 0.01f);
    // The wobble angles are evaluated at the new time, 0.01.
    EXPECT_EQ(v.cam.m, rotation_from_angles(0.05f * std::sin(0.06f), std::sin(0.01f / 8) / 30, 0.05f * std::sin(0.002f)));
}

TEST(MeshpeekView, ReleaseWhileMovingKeepsSpinningAndStillReleaseStops) {
    ViewState v = initial_view(kDefaultZ);
    v.image_ready = true;
    drag_step(v, DragLeft, 5, -3);
    // Each pixel turns 0.01: the vertical move gives the first angle and the horizontal move gives
    // the second.
    const Mat3 turn = rotation_from_angles(0.01f * -3, 0.01f * 5, 0);
    EXPECT_EQ(v.cam.m, turn);
    EXPECT_TRUE(v.user_turned);
    // Released: each idle frame repeats the last turn, the wobble is over.
    idle_step(v);
    // While user_turned is set, idle repeats the last turn and time does not advance.
    EXPECT_EQ(v.cam.m, turn * turn);
    EXPECT_EQ(v.time, 0.0f);
    // A motionless move before the release leaves the identity increment.
    drag_step(v, DragLeft, 0, 0);
    const Mat3 held = v.cam.m;
    idle_step(v);
    EXPECT_EQ(v.cam.m, held);
}

TEST(MeshpeekView, RightZoomsBothPan) {
    ViewState v = initial_view(500);
    drag_step(v, DragRight, 3, 4);
    EXPECT_EQ(v.cam.z, 570);
    drag_step(v, DragLeft | DragRight, 2, 5);
    // With the identity orientation, panning by (2,5) gives t = (-dx, dy).
    EXPECT_EQ(v.cam.t.x, -2);
    EXPECT_EQ(v.cam.t.y, 5);
    EXPECT_FALSE(v.user_turned);
    // Panning follows the current orientation: transpose(M) * (-dx, dy, 0).
    // A quarter turn about the up axis makes row 0 of M (0, 0, -1).
    v.cam.m = rotation_from_angles(0, 1.5707964f, 0);
    drag_step(v, DragLeft | DragRight, 1, 0);
    // After the quarter turn, (-1, 0, 0) lands on +z, so x keeps its earlier -2.
    EXPECT_NEAR(v.cam.t.x, -2, 1e-5);
    EXPECT_NEAR(v.cam.t.z, 1, 1e-5);
    reset_view(v);
    // Resetting restores the z given to initial_view and clears the pan and rotation.
    EXPECT_EQ(v.cam.z, 500);
    EXPECT_EQ(v.cam.t.x, 0);
    EXPECT_EQ(v.cam.m, Mat3{});
}

TEST(MeshpeekView, ImageSizeLimits) {
    struct Case {
        int cw, ch, w, h;
    };
    // Per these cases, a client up to 1600x1200 is used as is. A width over 1600 falls back to 320
    // and a height over 1200 falls back to 240. Negative sizes give 320x240 and zero gives 1x1.
    for (const Case c : {Case{400, 300, 400, 300}, Case{1600, 1200, 1600, 1200}, Case{1604, 300, 320, 300},
                         Case{400, 1201, 400, 240}, Case{-4, -1, 320, 240}, Case{0, 0, 1, 1}}) {
        const ImageSize s = image_size_for_client(c.cw, c.ch);
        EXPECT_EQ(s.width, c.w) << c.cw;
        EXPECT_EQ(s.height, c.h) << c.ch;
    }
}

TEST(MeshpeekView, TitleAndCommandLine) {
    EXPECT_EQ(window_title("cube.qvx", 12, 8), "cube.qvx 12 Faces, 8 Points");
    EXPECT_EQ(path_from_command_line("a b.qvx"), "a b.qvx");
    // A quoted path ends at its closing quote, and an unclosed quote takes the rest.
    EXPECT_EQ(path_from_command_line("\"my model.qvx\" extra"), "my model.qvx");
    EXPECT_EQ(path_from_command_line("\"open.qvx"), "open.qvx");
    EXPECT_EQ(path_from_command_line(""), "");
}

TEST(MeshpeekSnapshot, ArgumentErrors) {
    // The rejected forms are: a missing output, a missing model, a width over 1600, a zero or
    // single-number size, a negative or missing frame count, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--snapshot"},
        {"--snapshot", "o.png"},
        {"--snapshot", "o.png", "--size", "1601x20", "m.qvx"},
        {"--snapshot", "o.png", "--size", "0x20", "m.qvx"},
        {"--snapshot", "o.png", "--size", "20", "m.qvx"},
        {"--snapshot", "o.png", "--frames", "-1", "m.qvx"},
        {"--snapshot", "o.png", "--frames"},
        {"--snapshot", "o.png", "--zoom", "2", "m.qvx"},
    };
    for (const auto& args : bad) {
        SnapshotArgs s;
        std::string error;
        EXPECT_FALSE(parse_snapshot_args(args, s, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
    SnapshotArgs s;
    std::string error;
    // The words after the options are joined with spaces into one model path.
    ASSERT_TRUE(parse_snapshot_args({"--snapshot", "o.png", "--frames", "3", "--size", "64x48", "my", "file.qvx"}, s, error));
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 48);
    EXPECT_EQ(s.frames, 3);
    EXPECT_EQ(s.model, "my file.qvx");
}

TEST(MeshpeekSnapshot, WritesTheRenderedFrameInPaletteColours) {
    using namespace qvxtest;
    const std::string dir = testing::TempDir();
    const std::string model_path = dir + "/snap.qvx", png = dir + "/snap.png";
    write_file(model_path, main_file(object("box", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
                                            {{0, 1, 2}, {0, 2, 3}})));
    // With 0 and 25 frames, the wobble's effect on the saved frame is checked too.
    for (const int frames : {0, 25}) {
        SnapshotArgs args{png, 64, 48, frames, model_path};
        std::ostringstream out, err;
        ASSERT_EQ(run_snapshot(args, "snap.qvx", out, err), 0) << err.str();
        EXPECT_EQ(out.str(), "snap.qvx 2 Faces, 4 Points\n");
        // The same frame rendered here, compared pixel by pixel (top row first in the PNG).
        Model m;
        ASSERT_TRUE(load_model(model_path, m).ok());
        std::vector<Edge> edges;
        ASSERT_EQ(build_edges(m, edges), 0);
        ViewState v = initial_view(kDefaultZ);
        v.image_ready = true;
        for (int i = 0; i < frames; ++i) idle_step(v);
        Image expected(64, 48);
        std::vector<ProjectedPoint> pts;
        render_frame(m, edges, v.cam, pts, expected.canvas());
        gelvo::PngImage got;
        ASSERT_EQ(gelvo::read_png(png, got), "");
        ASSERT_EQ(got.width, 64);
        int lit = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // The canvas is indexed bottom row first and the PNG top row first, hence 47 - y.
                const Rgb c = palette_colour(expected.pixels[(47 - y) * 64 + x]);
                const uint8_t* p = &got.rgba[(y * 64 + x) * 4];
                ASSERT_EQ(p[0], c.r) << x << "," << y;
                ASSERT_EQ(p[2], c.b);
                lit += p[0] != 0;
            }
        // Requiring some lit pixels keeps a blank render from passing the comparison.
        EXPECT_GT(lit, 40);
    }
    std::ostringstream out, err;
    // A model that cannot be opened makes run_snapshot return 1 with the open error on err.
    EXPECT_EQ(run_snapshot({png, 8, 8, 0, dir + "/missing.qvx"}, "missing.qvx", out, err), 1);
    EXPECT_NE(err.str().find("Can't open"), std::string::npos);
}
