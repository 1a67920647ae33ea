// Background pictures in the panes, driven through the headless platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gelvo/ui/backgrounds.h"
#include "gelvo/ui/ids.h"
#include "gelvo/ui/modeller.h"
#include "platform/headless.h"
#include "platform/queue.h"

#include "modeller_fixture.h"

using namespace gelvo;
using namespace gelvo::ui;
using platform::headless::EventKind;
using platform::headless::Script;

namespace {

// Bytes are in blue, green, red order, the order the file stores and bgr() returns.
constexpr uint8_t kRed[3] = {0, 0, 255}, kBlue[3] = {255, 0, 0}, kGreen[3] = {0, 255, 0};

// An 8 x 2 Targa picture, rows top first: red left column, blue right column, green between.
std::string write_wide_picture() {
    std::string path = (std::filesystem::path(testing::TempDir()) / "wide.tga").string();
    std::ofstream out(path, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 2, 0, 24, 0x20};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    // Each pixel is 3 bytes in the same order: column 0 red, column 7 blue, the rest green.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            out.write(reinterpret_cast<const char*>(x == 0 ? kRed : x == 7 ? kBlue : kGreen), 3);
    return path;
}

// Each test starts a modeller and then clears the script log, so the checks see only the test's
// own events.
class Backgrounds : public ModellerTest {
protected:
    void SetUp() override {
        start_modeller("gelvo_bg_desktop");
        if (HasFatalFailure()) return;
        Script::get().clear_log();
    }
    // Blue, green, red bytes of the scene image at a top-down point.
    std::array<uint8_t, 3> bgr(int x, int y) {
        // Pixels are 4 bytes wide, and only the first three are compared.
        const uint8_t* p = f->renderer.image().row_top_down(y) + x * 4;
        return {p[0], p[1], p[2]};
    }
    static std::array<uint8_t, 3> of(const uint8_t* c) { return {c[0], c[1], c[2]}; }
};

}  // namespace

// The scripted OK answers the info box. No open-file dialog may appear, and no slot may gain
// pixels.
TEST_F(Backgrounds, RefusedInAUserPaneWithoutAFileDialog) {
    f->select_view_orientation(kUser);
    Script::get().answer_box(platform::IdOk);
    f->command(id::AddBackground);
    EXPECT_EQ(Script::get().log_of(EventKind::Box),
              (std::vector<std::string>{"Info|No se puede colocar una imagen de fondo en la vista 'User'.\nElija una "
                                        "de las otras vistas:\n\nFront, Back, Right, Left, Top ,Bottom."}));
    EXPECT_TRUE(Script::get().log_of(EventKind::OpenFile).empty());
    for (const BackgroundImageSlot& s : f->views.active_pane().cam().images) EXPECT_TRUE(s.pixels.empty());
}

// The 8 x 2 picture is wider than the pane, so it fills the width and leaves equal bands above and
// below.
TEST_F(Backgrounds, WiderPictureTouchesLeftAndRightEdgesCentredVertically) {
    f->select_view_orientation(kFront);
    Script::get().answer_open_file(write_wide_picture());
    f->command(id::AddBackground);
    Script::get().pump();
    // The picture is read under its own progress dialog.
    EXPECT_EQ(Script::get().log_of(EventKind::Dialog), (std::vector<std::string>{" Leyendo la imagen..."}));
    const Pane& p = f->views.active_pane();
    const BackgroundImageSlot& slot = p.cam().images[kFront];
    ASSERT_EQ(slot.width, 8);
    ASSERT_TRUE(slot.shown);
    // Every placement corner sits at the same depth.
    for (const gelvo::Vec3& c : slot.placement) EXPECT_FLOAT_EQ(c.z, -999995.0f);

    const Rect& d = p.drawing;
    int mid = (d.top + d.bottom) / 2;
    EXPECT_EQ(bgr(d.left, mid), of(kRed));
    EXPECT_EQ(bgr(d.right, mid), of(kBlue));
    EXPECT_EQ(bgr((d.left + d.right) / 2, mid), of(kGreen));
    // Centred vertically: white above and below, by the same margin.
    const std::array<uint8_t, 3> white{255, 255, 255};
    EXPECT_EQ(bgr(d.left, d.top), white);
    EXPECT_EQ(bgr(d.left, d.bottom), white);
    // Scans inward from both edges to the first non-white row, and the two margins may differ by
    // at most one pixel.
    int top = d.top, bottom = d.bottom;
    while (bgr(d.left, top) == white) ++top;
    while (bgr(d.left, bottom) == white) --bottom;
    EXPECT_NEAR(top - d.top, d.bottom - bottom, 1);
    // Nothing spills past the pane's drawing rectangle.
    EXPECT_NE(bgr(d.right + 1, mid), of(kBlue));

    // Hidden and shown again without losing it.
    f->command(id::ToggleBackground);
    EXPECT_EQ(bgr(d.left, mid), white);
    f->command(id::ToggleBackground);
    EXPECT_EQ(bgr(d.left, mid), of(kRed));
}

// The pan edit does not refresh the cached projection, so set_projection and a redraw must follow
// before pixels are read.
TEST_F(Backgrounds, PanMovesThePictureAndRefitBringsItBack) {
    f->select_view_orientation(kFront);
    Script::get().answer_open_file(write_wide_picture());
    f->command(id::AddBackground);
    Pane& p = f->views.active_pane();
    const Rect& d = p.drawing;
    int mid = (d.top + d.bottom) / 2;
    // Panned wholly out: nothing of the picture is drawn.
    cur_pan(p.cam()).x += 1e7f;
    set_projection(f->views);
    f->redraw_active();
    for (int x : {d.left, (d.left + d.right) / 2, d.right}) EXPECT_EQ(bgr(x, mid), (std::array<uint8_t, 3>{255, 255, 255}));
    f->command(id::RefitBackground);
    EXPECT_EQ(bgr(d.left, mid), of(kRed));
    EXPECT_EQ(bgr(d.right, mid), of(kBlue));
}
