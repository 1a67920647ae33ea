// The dialog driven like a user in the headless host: measures shown in the
// chosen unit, scaling to a target, every message, and the entry points.
#include <cstring>

#include "dialog_fixture.h"
#include "texts.h"

namespace polytally::test {
namespace {

// The fixture adds nothing to HostTest; each test gets the headless host, the selection helpers
// and the script of message-box answers from it.
class DialogTest : public HostTest {};

TEST_F(DialogTest, OpensMeasuringTheSelectedCubeAndFollowsTheUnit) {
    select_mesh(cube_mesh());
    on_left_click();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(is_active());
    EXPECT_EQ(dialog()->text(), "polytally");
    EXPECT_EQ(field(IdArea), "6");
    EXPECT_EQ(field(IdVolume), "1");
    EXPECT_EQ(field(IdTarget), "1");
    EXPECT_EQ(field(IdUnits), "Meters");
    // The units list holds nine entries, and the dialog opens on the stored unit, Meters.
    EXPECT_EQ(dialog()->item_as<platform::ComboBox>(IdUnits)->count(), 9);

    choose_unit("Feet");
    EXPECT_EQ(field(IdArea), "64.5835"); // 6 x 10.763911
    // The volume factor is the cube of the length factor: 1 cubic metre is about 35.3147 cubic
    // feet.
    EXPECT_EQ(field(IdVolume), "35.3147");
    // The stored area follows the chosen unit too, not only the text in the field.
    EXPECT_FLOAT_EQ(measure_dialog().area, float(6 * 10.763911));
    choose_unit("MilliMtrs");
    // Fields look like six-significant-digit general formatting: 6 m² is 6000000 mm², which shows
    // as 6e+06, and 1 m³ is 1e+09 mm³.
    EXPECT_EQ(field(IdArea), "6e+06");
    EXPECT_EQ(field(IdVolume), "1e+09");
    // Switching units shows no message box and adds no script failure.
    EXPECT_TRUE(script().boxes().empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(DialogTest, MeasuresInWorldSpace) {
    tshost::Placement where;
    where.scale = 3;
    where.rotate_deg = {30, 45, 60};
    where.translate = {5, -2, 7};
    select_mesh(cube_mesh(), where);
    on_left_click();
    // Scale 3 makes each edge 3 long, so the area is 6 x 9 = 54 and the volume 27; rotation and
    // translation must not change either, which shows the measuring uses world coordinates.
    EXPECT_FLOAT_EQ(measure_dialog().area, 54);
    // The volume is checked with a tolerance rather than within a few float steps.
    EXPECT_NEAR(measure_dialog().volume, 27, 1e-4);
}

// Setting the area to four times its value doubles the object; setting a
// volume typed in feet gives that many cubic feet.
TEST_F(DialogTest, ScalesToTheTarget) {
    tsxGNODE* node = select_mesh(cube_mesh());
    on_left_click();
    // The factor is sqrt(24 / 6) = 2, so the volume becomes 1 x 2³ = 8 and vertex 6 ends at x = 2.
    type_target("24");
    press(IdSetArea);
    EXPECT_EQ(field(IdArea), "24");
    EXPECT_EQ(field(IdVolume), "8");
    EXPECT_FLOAT_EQ(tshost::world_mesh(node).vxs[6].x, 2);
    // The redraw count adds up over the test: one per successful scale.
    EXPECT_EQ(tshost::redraw_count(), 1);

    choose_unit("Feet");
    type_target("1000");
    // 1000 cubic feet is a cube of side 10 feet, and the mesh lives in metres, so the vertex lands
    // at 10 x 0.3048 = 3.048.
    press(IdSetVolume);
    EXPECT_EQ(field(IdVolume), "1000");
    EXPECT_NEAR(tshost::world_mesh(node).vxs[6].x, 10 * 0.3048, 1e-5); // a 10-foot cube
    EXPECT_EQ(tshost::redraw_count(), 2);
    EXPECT_TRUE(script().boxes().empty());
}

// A single quad with no thickness: it has area but zero volume.
tshost::PolyMesh flat_square() {
    tshost::PolyMesh m;
    m.vxs = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.faces = {{0, 1, 2, 3}};
    return m;
}

// Reversing each face's corner order flips every face normal, so the volume becomes -1 and the
// area stays 6.
tshost::PolyMesh inward_cube() {
    tshost::PolyMesh m = cube_mesh();
    for (auto& f : m.faces)
        std::reverse(f.begin(), f.end());
    return m;
}

// Each refusal shows its message, changes nothing in the scene and keeps the
// dialog's target.
TEST_F(DialogTest, RefusalsShowTheirMessageAndLeaveTheMeshAlone) {
    enum class Sel { Cube, Inward, Flat, Light, None };
    // target_kept is the dialog's stored target after the refusal: 1 when the typed value itself
    // is refused, the typed 8 when the refusal comes later.
    struct Case {
        const char* name;
        Sel sel;
        const char* target;
        const char* typed_unit;
        int button;
        const char* message;
        float target_kept;
    };
    const Case cases[] = {
        {"nothing selected", Sel::None, "1", nullptr, IdFetch, text::kSelectPolyhedron, 1},
        {"light selected", Sel::Light, "1", nullptr, IdSetVolume, text::kSelectPolyhedron, 1},
        {"zero target", Sel::Cube, "0", nullptr, IdSetVolume, text::kTargetNotPositive, 1},
        {"negative target", Sel::Cube, "-2", nullptr, IdSetArea, text::kTargetNotPositive, 1},
        {"target not a number", Sel::Cube, "abc", nullptr, IdSetArea, text::kNotANumber, 1},
        {"typed unit", Sel::Cube, "8", "Furlongs", IdSetVolume, text::kTypedUnit, 8},
        {"inward faces", Sel::Inward, "8", nullptr, IdSetVolume,
         "The volume of the selection is negative (its faces point inwards); scaling it would mirror it.", 8},
        {"no volume", Sel::Flat, "8", nullptr, IdSetVolume,
         "The volume of the selection is zero or cannot be measured, so it cannot be scaled.", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty scene so that one case's selection cannot leak into the
        // next.
        tshost::reset_scene();
        tsxGNODE* node = nullptr;
        switch (c.sel) {
        case Sel::Cube: node = select_mesh(cube_mesh()); break;
        case Sel::Inward: node = select_mesh(inward_cube()); break;
        case Sel::Flat: node = select_mesh(flat_square()); break;
        case Sel::Light: tshost::select(tshost::add_object("lamp", tsxSOBJTYPE_LIGHT)); break;
        case Sel::None: break;
        }
        const tshost::PolyMesh before = tshost::world_mesh(node);
        script().reset();
        // The script is reset for each case, so the failure handler has to be installed again each
        // time.
        script().set_failure_handler([this](const std::string& what) { failures.push_back(what); });
        // Stored settings are set before opening, so every case opens with target 1 in metres.
        measure_dialog().target = 1;
        measure_dialog().unit = "Meters";
        on_left_click();
        // Clearing the log drops anything the opening produced, so box_texts sees only the
        // refusal.
        script().clear_log();
        // Queues an OK answer for the single message box the case expects.
        script().answer_box(platform::IdOk);
        type_target(c.target);
        if (c.typed_unit) {
            auto* list = dialog()->item_as<platform::ComboBox>(IdUnits);
            // Clearing and then typing leaves a unit text that is not one of the list's entries.
            list->set_text("");
            list->user_type(c.typed_unit);
        }
        press(c.button);
        EXPECT_EQ(box_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(script().boxes().at(0).caption, "polytally");
        EXPECT_EQ(measure_dialog().target, c.target_kept);
        EXPECT_EQ(tshost::redraw_count(), 0);
        const tshost::PolyMesh after = tshost::world_mesh(node);
        ASSERT_EQ(after.vxs.size(), before.vxs.size());
        for (std::size_t i = 0; i < after.vxs.size(); ++i)
            EXPECT_EQ(std::memcmp(&after.vxs[i], &before.vxs[i], sizeof(CtsxVector3f)), 0);
        EXPECT_TRUE(failures.empty());
        failures.clear();
        // Closing the dialog means the next case's on_left_click does not meet one that is already
        // open.
        deactivate();
    }
}

TEST_F(DialogTest, NonPolyhedronClearsTheFieldsAndTypedUnitLeavesValuesUnconverted) {
    select_mesh(cube_mesh(2));
    on_left_click();
    // This OK answers the select-a-polyhedron message that the Fetch with nothing selected raises.
    script().answer_box(platform::IdOk);
    tshost::select(nullptr);
    press(IdFetch);
    // With nothing selected, Fetch zeroes both fields as well as showing the message.
    EXPECT_EQ(field(IdArea), "0");
    EXPECT_EQ(field(IdVolume), "0");

    // Reselects the first node in the scene, the cube of side 2.
    tshost::select(tshost::nodes().front());
    choose_unit("Feet");
    script().answer_box(platform::IdOk);
    auto* list = dialog()->item_as<platform::ComboBox>(IdUnits);
    list->set_text("");
    list->user_type("Parsecs");
    // Fetch measures again, but with an unlisted unit it shows the metre values 24 and 8 without
    // conversion and raises a second message.
    press(IdFetch);
    EXPECT_EQ(field(IdArea), "24");
    EXPECT_EQ(field(IdVolume), "8");
    EXPECT_EQ(box_texts(), (std::vector<std::string>{text::kSelectPolyhedron, text::kTypedUnit}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(DialogTest, InwardFacesMeasureANegativeVolume) {
    select_mesh(inward_cube());
    on_left_click();
    EXPECT_EQ(field(IdArea), "6");
    // The field keeps the negative sign; only scaling refuses a negative volume.
    EXPECT_EQ(field(IdVolume), "-1");
}

TEST_F(DialogTest, HostVersionBelowThreePointOneIsRefused) {
    struct Case { tshost::Version v; int result; };
    // 3.0.9 and 2.5.0 are below 3.1, so they return -1 with a message; 3.1.0 and 4.0.0 return 0.
    const Case cases[] = {{{3, 0, 9}, -1}, {{2, 5, 0}, -1}, {{3, 1, 0}, 0}, {{4, 0, 0}, 0}};
    for (const auto& c : cases) {
        script().reset();
        script().set_failure_handler([this](const std::string& what) { failures.push_back(what); });
        tshost::set_version(c.v);
        if (c.result != 0)
            script().answer_box(platform::IdOk);
        char name[TSX_NAME_BUFFER_SIZE];
        // Filling the buffer with 'x' shows that get_data writes a terminated name rather than
        // leaving old bytes.
        std::memset(name, 'x', sizeof name);
        EXPECT_EQ(get_data(name, 77), c.result);
        if (c.result == 0) {
            EXPECT_STREQ(name, "polytally");
            // The value passed to get_data is kept and read back through host_value.
            EXPECT_EQ(host_value(), 77);
            EXPECT_TRUE(script().boxes().empty());
        } else {
            EXPECT_EQ(box_texts(), std::vector<std::string>{text::kTooOld});
        }
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(DialogTest, CloseDeactivateAndAbout) {
    select_mesh(cube_mesh());
    on_left_click();
    press(IdClose);
    EXPECT_FALSE(is_active());
    EXPECT_EQ(dialog(), nullptr);

    on_left_click();
    on_left_click(); // a second click keeps the one dialog
    int dialogs = 0;
    for (platform::Window* w : platform::top_level_windows())
        dialogs += w->text() == "polytally";
    EXPECT_EQ(dialogs, 1);
    deactivate();
    EXPECT_FALSE(is_active());
    // After deactivate, the old dialog pointer no longer names a live window.
    EXPECT_FALSE(platform::is_window(dialog()));

    std::string about_text;
    // The About box is read and closed from the idle callback while on_right_click is still
    // showing it; without the OK click the call would not return.
    script().when_idle([&] {
        for (platform::Window* w : platform::top_level_windows())
            if (w->text() == "About polytally 1.0") {
                auto* d = static_cast<platform::Dialog*>(w);
                for (platform::Window* c : d->children())
                    about_text += c->text() + "|";
                d->item_as<platform::Button>(platform::IdOk)->user_click();
            }
    });
    on_right_click();
    // The children's texts in order, each followed by '|': the description label, then the OK
    // button.
    EXPECT_EQ(about_text, "Discover the dimensions of your mesh|OK|");
    // gtest evaluates the streamed message only when the check fails, so front() is read only when
    // failures is not empty.
    EXPECT_TRUE(failures.empty()) << failures.front();
}

} // namespace
} // namespace polytally::test
