// The window program under the headless back-end: input goes through the
// platform's queue as real events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <platform/desktop.h>
#include <platform/headless.h>
#include <platform/keys.h>
#include <platform/profile.h>
#include <platform/queue.h>

#include "meshpeek/Alloc.h"
#include "meshpeek/Generic.h"
#include "qvx_builder.h"

using namespace meshpeek;
using platform::headless::Script;
using platform::Point;

namespace {

// Each test gets a fresh desktop root named after the process id, so profile settings and the cube
// model written here start from nothing; the cube has 8 vertices and 12 faces, which the title
// test expects.
class MeshpeekWindow : public testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(testing::TempDir()) / ("meshpeek-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        setenv("GELVO_DESKTOP_ROOT", m_root.c_str(), 1);
        ASSERT_TRUE(platform::init("meshpeek"));
        // Clears scripted input and recorded message boxes left by a previous test.
        Script::get().reset();
        using namespace qvxtest;
        const std::vector<std::array<float, 3>> cube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        m_model = (m_root / "cube.qvx").string();
        write_file(m_model, main_file(object("cube", cube, {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                                            {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                                            {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}})));
    }
    void TearDownViewer() {
        m_viewer.reset();
        // Drop the quit that closing the window posted, so the next test's
        // events are not cut short by it.
        platform::Message m;
        while (platform::peek(m, platform::PeekMode::Remove)) {
        }
    }
    void TearDown() override {
        TearDownViewer();
        Script::get().reset();
        std::filesystem::remove_all(m_root);
    }

    Viewer& open() {
        if (m_viewer) TearDownViewer();
        m_viewer = std::make_unique<Viewer>();
        // start gives nullopt when the window opens and an exit code when it ends at once, as the
        // failure tests check; pumping after show lets the first frame be drawn.
        EXPECT_EQ(m_viewer->start(m_model), std::nullopt);
        m_viewer->show();
        Script::get().pump();
        return *m_viewer;
    }

    // The client point under the window centre, where drags keep the pointer.
    Point centre(Viewer& v, int dx = 0, int dy = 0) {
        // The window rect's centre converted to client coordinates, offset by (dx, dy) to build
        // move events.
        const platform::Rect r = v.window()->screen_rect();
        const Point c = v.window()->screen_to_client({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        return {c.x + dx, c.y + dy};
    }

    int lit_pixels(const Viewer& v) {
        // Counts pixels whose palette index is not 0.
        int n = 0;
        for (int y = 0; y < v.image().height(); ++y)
            for (int x = 0; x < v.image().width(); ++x) n += v.image().pixel(x, y) != 0;
        return n;
    }

    std::filesystem::path m_root;
    std::string m_model;
    std::unique_ptr<Viewer> m_viewer;
};

}  // namespace

TEST_F(MeshpeekWindow, OpensWithTitleAndFirstFrame) {
    Viewer& v = open();
    // 400 x 300 is the client size with no saved placement, and the title is the file name plus
    // the counts.
    EXPECT_EQ(v.window()->text(), "cube.qvx 12 Faces, 8 Points");
    EXPECT_EQ(v.window()->client_size(), (platform::Size{400, 300}));
    EXPECT_EQ(v.image().width(), 400);
    EXPECT_EQ(v.image().palette()[1], platform::Color::rgb(128, 128, 128));
    EXPECT_EQ(v.image().palette()[2], platform::Color::rgb(255, 255, 255));
    EXPECT_GT(lit_pixels(v), 500);
    // The image reaches the window surface.
    const platform::Bitmap& s = v.window()->surface();
    // Counting white on the window surface checks that the drawn image was copied there.
    int white = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) white += s.color_at(x, y) == platform::colors::white;
    EXPECT_GT(white, 100);
}

TEST_F(MeshpeekWindow, StartFailuresShowTheirBoxAndEndWithZero) {
    struct Case {
        std::string command_line, text, caption;
    };
    const std::string missing = (m_root / "none.qvx").string();
    // An empty command line asks for a file; for the missing file, the quoted path is taken up to
    // its closing quote and the word after it dropped. answer_box queues the OK that dismisses the
    // modal box, after which start returns 0 with no window.
    for (const Case& c : {Case{"", "Please specify a QVX file", "DosWin"},
                          Case{"\"" + missing + "\" ignored", "Can't open " + missing + " - No such file or directory", "File Error"}}) {
        Script::get().reset();
        Script::get().answer_box(platform::IdOk);
        Viewer v;
        EXPECT_EQ(v.start(c.command_line), 0);
        ASSERT_EQ(Script::get().boxes().size(), 1u);
        EXPECT_EQ(Script::get().boxes()[0].text, c.text);
        EXPECT_EQ(Script::get().boxes()[0].caption, c.caption);
        EXPECT_EQ(v.window(), nullptr);
    }
}

TEST_F(MeshpeekWindow, LeftDragTurnsAndReleaseWhileMovingKeepsSpinning) {
    Viewer& v = open();
    Script& s = Script::get();
    s.mouse_down(v.window(), centre(v));
    s.pump();
    // Pressing left starts a drag that captures the mouse; show_cursor(true) returning 0 shows the
    // cursor was hidden, and the false call undoes the probe.
    EXPECT_EQ(v.buttons(), DragLeft);
    EXPECT_EQ(platform::capture(), v.window());
    EXPECT_EQ(platform::show_cursor(true), 0);  // hidden while dragging
    platform::show_cursor(false);
    s.mouse_move(v.window(), centre(v, 8, -3));
    s.pump();
    EXPECT_TRUE(v.view().user_turned);
    // A move of (8, -3) turns by dy through the first angle and by dx through the second, each
    // times 0.01.
    EXPECT_EQ(v.view().increment, rotation_from_angles(0.01f * -3, 0.01f * 8, 0));
    // The pointer is warped back to the centre so the next move is again measured from there.
    EXPECT_EQ(platform::cursor_pos(), v.window()->client_to_screen(centre(v)));  // re-centred
    s.mouse_up(v.window(), centre(v));
    s.pump();
    EXPECT_EQ(platform::capture(), nullptr);
    EXPECT_EQ(platform::show_cursor(true), 1);
    platform::show_cursor(false);
    // Released while moving: every idle frame turns it once more.
    const Mat3 before = v.view().cam.m;
    v.idle_frame();
    // After release the last drag increment stays in force and each idle frame applies it again.
    EXPECT_EQ(v.view().cam.m, v.view().increment * before);
    EXPECT_NE(v.view().increment, Mat3{});
}

TEST_F(MeshpeekWindow, ReleaseAfterHoldingStillEndsTheSpin) {
    Viewer& v = open();
    Script& s = Script::get();
    s.advance_clock(10000);
    s.mouse_down(v.window(), centre(v));
    s.mouse_move(v.window(), centre(v, 5, 5));
    s.pump();
    // Holding still for 300 ms of script time before the release leaves nothing to keep spinning.
    s.advance_clock(300);
    s.mouse_up(v.window(), centre(v));
    s.pump();
    const Mat3 before = v.view().cam.m;
    v.idle_frame();
    EXPECT_EQ(v.view().cam.m, before);
    EXPECT_TRUE(v.view().user_turned);  // and no wobble either
}

TEST_F(MeshpeekWindow, RightDragZoomsBothPan) {
    Viewer& v = open();
    Script& s = Script::get();
    s.mouse_down(v.window(), centre(v), platform::headless::MouseButton::Right);
    s.mouse_move(v.window(), centre(v, 3, 4), platform::ModRightButton);
    s.pump();
    // A right drag of (3, 4) zooms by 10 x (3 + 4), from the default 7100 to 7170.
    EXPECT_FLOAT_EQ(v.view().cam.z, 7100 + 70);
    // Pressing left while right is held makes both buttons, so the move pans: with an unrotated
    // camera (2, 5) moves t by (-2, 5).
    s.mouse_down(v.window(), centre(v));
    s.mouse_move(v.window(), centre(v, 2, 5));
    s.pump();
    EXPECT_FLOAT_EQ(v.view().cam.t.x, -2);
    EXPECT_FLOAT_EQ(v.view().cam.t.y, 5);
    // No left-only drag happened, so the wobble is still allowed.
    EXPECT_FALSE(v.view().user_turned);
}

TEST_F(MeshpeekWindow, DoubleClickResetsEvenWhileDragging) {
    Viewer& v = open();
    Script& s = Script::get();
    s.advance_clock(10000);
    s.mouse_down(v.window(), centre(v), platform::headless::MouseButton::Right);
    s.mouse_move(v.window(), centre(v, 10, 0));
    s.pump();
    ASSERT_NE(v.view().cam.z, 7100);
    s.mouse_down(v.window(), centre(v));
    s.mouse_move(v.window(), centre(v, 4, 4));
    s.mouse_up(v.window(), centre(v));
    // 100 ms between the two left presses makes them a double click, which resets zoom and
    // rotation even though the right button is still down.
    s.advance_clock(100);
    s.mouse_down(v.window(), centre(v));  // second press of a double click
    s.pump();
    EXPECT_EQ(v.view().cam.z, 7100);
    EXPECT_EQ(v.view().cam.m, Mat3{});
    EXPECT_FALSE(v.view().user_turned);
    EXPECT_EQ(v.buttons(), DragRight);  // the press started no drag of its own
}

TEST_F(MeshpeekWindow, SizingKeepsWidthsMultipleOfFour) {
    Viewer& v = open();
    struct Case {
        platform::SizingEdge edge;
        platform::Rect in, out;
    };
    using E = platform::SizingEdge;
    for (const Case& c : {Case{E::Right, {10, 10, 413, 300}, {10, 10, 410, 300}},
                          Case{E::BottomRight, {10, 10, 412, 301}, {10, 10, 410, 301}},
                          Case{E::Left, {7, 10, 410, 300}, {10, 10, 410, 300}},
                          Case{E::TopLeft, {5, 3, 410, 300}, {6, 3, 410, 300}},
                          Case{E::Top, {5, 3, 410, 300}, {5, 3, 410, 300}}}) {
        platform::Rect r = c.in;
        // Right: width 403 becomes 400 by moving the right edge; Left: 403 becomes 400 by moving
        // the left edge to 10; TopLeft: 405 becomes 404; Top: the width is left alone.
        v.window()->send(platform::Message{.kind = platform::MessageKind::Sizing, .id = static_cast<int>(c.edge), .rect = &r});
        EXPECT_EQ(r, c.out) << static_cast<int>(c.edge);
    }
}

TEST_F(MeshpeekWindow, ImageFollowsClientSizeWithinLimits) {
    Viewer& v = open();
    struct Case {
        int w, h, iw, ih;
    };
    for (const Case c : {Case{640, 480, 640, 480}, Case{1700, 400, 320, 400}, Case{800, 1300, 800, 240}}) {
        // Each axis out of range falls back on its own, 1700 to 320 and 1300 to 240.
        v.window()->send(platform::Message{.kind = platform::MessageKind::Size, .x = c.w, .y = c.h});
        EXPECT_EQ(v.image().width(), c.iw);
        EXPECT_EQ(v.image().height(), c.ih);
    }
    // Minimising makes the view inactive; the next normal size activates it again.
    v.window()->send(platform::Message{.kind = platform::MessageKind::Size, .code = static_cast<int>(platform::SizeKind::Minimized)});
    EXPECT_FALSE(v.view().active);
    v.window()->send(platform::Message{.kind = platform::MessageKind::Size, .x = 400, .y = 300});
    EXPECT_TRUE(v.view().active);
}

TEST_F(MeshpeekWindow, EscapeClosesAndTheIniKeepsZAndPlacement) {
    Viewer& v = open();
    Script& s = Script::get();
    s.mouse_down(v.window(), centre(v), platform::headless::MouseButton::Right);
    // A right drag of (2, 3) sets Z to 7150, which Escape saves along with the window placement.
    s.mouse_move(v.window(), centre(v, 2, 3));
    s.mouse_up(v.window(), centre(v), platform::headless::MouseButton::Right);
    s.pump();
    const platform::Rect rect = v.window()->rect();
    s.press_key(platform::vk::Escape);
    s.pump();
    EXPECT_TRUE(v.quit());
    EXPECT_EQ(v.window(), nullptr);
    // Z is stored as text with six decimals.
    EXPECT_EQ(platform::get_profile_string(kIniFile, "Stuff", "Z", ""), "7150.000000");
    std::vector<uint8_t> bytes(44);
    // The placement is read back as 44 raw bytes and decoded before its rect and show command are
    // compared.
    ASSERT_TRUE(platform::get_profile_struct(kIniFile, "Window", "Window Pos", bytes));
    const auto p = WindowPlacement::from_bytes(bytes.data(), bytes.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->normal, rect);
    EXPECT_EQ(p->show_cmd, 1);

    // The next start takes both back.
    Viewer& again = open();
    // open() tears down the old viewer first, and the new one takes Z as both its current and its
    // reset depth.
    EXPECT_EQ(again.view().cam.z, 7150);
    EXPECT_EQ(again.view().start_z, 7150);
    EXPECT_EQ(again.window()->rect(), rect);
}

TEST_F(MeshpeekWindow, RestoredPlacementSetsTheImageSize) {
    WindowPlacement p;
    p.normal = {50, 60, 50 + 648, 60 + 500};
    ASSERT_TRUE(platform::write_profile_struct(kIniFile, "Window", "Window Pos", p.bytes()));
    // An unparsable Z falls back on 7100.
    ASSERT_TRUE(platform::write_profile_string(kIniFile, "Stuff", "Z", "not a number"));
    Viewer& v = open();
    EXPECT_EQ(v.window()->rect(), p.normal);
    // The image follows the client size of the restored 648 x 500 window rather than the default
    // size.
    EXPECT_EQ(v.image().width(), v.window()->client_size().width);
    EXPECT_EQ(v.image().height(), v.window()->client_size().height);
    EXPECT_EQ(v.view().cam.z, 7100);
}

TEST_F(MeshpeekWindow, PlacementOffTheScreenComesBackOntoIt) {
    const platform::Rect screen = platform::work_area();
    struct {
        platform::Rect saved, restored;
    } cases[] = {
        {{3000, 3000, 3000 + 408, 3000 + 327}, {screen.right - 408, screen.bottom - 327, screen.right, screen.bottom}},
        {{-500, 40, -500 + 408, 40 + 327}, {0, 40, 408, 40 + 327}},
        {{10, 20, 10 + 5000, 20 + 327}, {0, 20, screen.right, 20 + 327}},
    };
    // A window wholly off the bottom right is moved so its corner meets the work area's; one off
    // the left is moved to x 0 with its width kept; one wider than the screen is cut to it.
    for (const auto& c : cases) {
        WindowPlacement p;
        p.normal = c.saved;
        ASSERT_TRUE(platform::write_profile_struct(kIniFile, "Window", "Window Pos", p.bytes()));
        Viewer& v = open();
        EXPECT_EQ(v.window()->rect(), c.restored);
    }
}

TEST_F(MeshpeekWindow, OutOfMemoryShowsTiltBoxAndEndsWithTen) {
    for (const std::string module : {"Readqvx", "Drawobj"}) {
        Script::get().reset();
        Script::get().answer_box(platform::IdOk);
        // The hook refuses only allocations tagged with this module, so each pass fails in a
        // different stage of start.
        set_alloc_hook([&](std::size_t, const char* what) { return module != what; });
        Viewer v;
        const std::optional<int> code = v.start(m_model);
        // Cleared before the checks so a failed expectation can't leave later tests short of
        // memory.
        set_alloc_hook({});
        EXPECT_EQ(code, 10) << module;
        ASSERT_EQ(Script::get().boxes().size(), 1u);
        EXPECT_EQ(Script::get().boxes()[0].caption, "Tilt! error!");
        EXPECT_TRUE(Script::get().boxes()[0].text.starts_with("Err at line "));
        // The box text ends with the module that failed, and start's exit code is 10.
        EXPECT_TRUE(Script::get().boxes()[0].text.ends_with(" of file " + module)) << Script::get().boxes()[0].text;
        platform::Message m;
        // Drains messages the failed start left in the queue before the next pass.
        while (platform::peek(m, platform::PeekMode::Remove)) {
        }
    }
}
