// The editing tools, driven by real mouse events at pane coordinates through
// the headless platform, and picking in the active pane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "gelvo/field.h"
#include "gelvo/ui/ids.h"
#include "gelvo/ui/modeller.h"
#include "gelvo/ui/picking.h"
#include "platform/headless.h"
#include "platform/queue.h"

#include "modeller_fixture.h"

using namespace gelvo;
using namespace gelvo::ui;
using platform::headless::MouseButton;
using platform::headless::Script;

namespace {

// Fixture for the editing tests. SetUp opens the modeller with a fixed zoom. The helpers turn
// world points into view-window points, press toolbar buttons and send mouse events through the
// headless Script. Each helper pumps the queue after its event, so the handlers have run before
// the next assertion reads scene, status bar or tree state.
class Editing : public ModellerTest {
protected:
    void SetUp() override {
        // The return after a fatal failure matters: if start_modeller failed, f cannot be used, so
        // the zoom and projection steps must not run.
        start_modeller("gelvo_edit_desktop");
        if (HasFatalFailure()) return;
        // Front pane, 500 units from the centre to the nearer edge.
        cur_zoom(f->views.active_pane().cam()) = 500;
        // The projection is rebuilt and every pane redrawn after the zoom changes. at(), unit()
        // and picking then all work from the 500-unit view.
        set_projection(f->views);
        f->redraw_all();
    }
    // The view-window point over a world point in the active pane.
    platform::Point at(gelvo::Vec3 w) const {
        // at() projects with the active pane's current projection. s.y counts upward from the
        // drawing's bottom edge while window y grows downward, so y is mirrored. Example: s =
        // (10.4, 20.6) with left 5 and bottom 300 gives (5 - 1 + 10, 300 + 1 - 21) = (14, 280).
        const Rect& d = f->views.active_pane().drawing;
        ui::Vec3 s = project(f->views.current, {w.x, w.y, w.z});
        return {d.left - 1 + int(std::lround(s.x)), d.bottom + 1 - int(std::lround(s.y))};
    }
    // Every sphere the tests place at the world origin sits under this point, so most clicks use
    // it to hit the object.
    platform::Point centre() const { return at({0, 0, 0}); }
    // World units of one pixel in the active pane.
    double unit() const {
        // unit() spans 2 * 500 world units, scaled by aspect, across the width when the pane is
        // wide and across the height otherwise. Example: aspect 1, a 400 px tall pane that is not
        // wide gives 1000 / 400 = 2.5 units per pixel. The 500 assumes the SetUp zoom, so a test
        // that changes the zoom must work out its own scale.
        const Pane& p = f->views.active_pane();
        return 2.0 * 500 * p.aspect / (p.wide ? p.drawing.width() : p.drawing.height());
    }
    // Presses a toolbar button as the user would and pumps, so the tool's prompt and state are set
    // before the next mouse event.
    void tool(int button) {
        f->toolbar->user_click(button);
        Script::get().pump();
    }
    // Sends one click in the view window, left by default, then pumps so the tool handles both
    // press and release before the test reads state.
    void click(platform::Point p, MouseButton b = MouseButton::Left) {
        Script::get().click(f->view_window, p, b);
        Script::get().pump();
    }
    // Moves the mouse without any button pressed. Tools that follow the mouse update the model and
    // the readout here, between the two clicks of an edit.
    void move(platform::Point p) {
        Script::get().mouse_move(f->view_window, p);
        Script::get().pump();
    }
    // Works in window pixels, so a negative dy moves the cursor up the screen. offset(p, 20, -10)
    // is 20 px right and 10 px up.
    platform::Point offset(platform::Point p, int dx, int dy) { return {p.x + dx, p.y + dy}; }
    // The tree is rebuilt and the panes redrawn after each new sphere, so the following picks and
    // tree checks see it. The returned reference is what the tests later inspect for centre and
    // radius.
    SceneObject& sphere_at(gelvo::Vec3 c, float r) {
        SceneObject* o = create_gelsphere(f->scene, c, r);
        f->rebuild_tree();
        f->redraw_all();
        return *o;
    }
    // Status-bar parts as read by the tests: part 0 holds the prompt, parts 1 and 2 hold the X:/Y:
    // or R: readouts.
    std::string part(int i) const { return f->status->part_text(i); }
};

}  // namespace

// nearest_hit takes hit records of four words each and returns the fourth word of the record whose
// second word is smallest. For example, {1,300,900,1, 1,500,600,2} returns 1 even though the
// second record's third word is smaller. It returns -1 when there are no records.
TEST(NearestHit, SmallestDepthWinsAndLaterWinsTies) {
    struct Case {
        std::vector<unsigned> records;
        int expected;
    };
    // In the last case the words are compared as unsigned: 0x10000000 is smaller than 0x90000000,
    // so the second record wins with 5. Read as signed, 0x90000000 would be negative and win
    // instead.
    const Case cases[] = {
        {{}, -1},
        {{1, 500, 900, 7}, 7},
        {{1, 500, 900, 1, 1, 300, 400, 2}, 2},
        {{1, 300, 900, 1, 1, 500, 600, 2}, 1},
        {{1, 300, 900, 1, 1, 300, 600, 2}, 2},              // equal depth: the later one
        {{1, 0xFFFFFFFFu, 0xFFFFFFFFu, 4}, 4},              // the farthest depth still counts
        {{1, 0x90000000u, 1, 3, 1, 0x10000000u, 1, 5}, 5},  // compared unsigned
    };
    // The record count passed in is the number of four-word records, not the number of words.
    for (const Case& c : cases)
        EXPECT_EQ(nearest_hit(c.records.data(), int(c.records.size() / 4)), c.expected);
}

// The spheres are created in the order 0, 1, 2, so the nearest one has list index 1 even though it
// is neither first nor last. pick_object returns that index. pick_gelspline finds nothing because
// the scene has only spheres.
TEST_F(Editing, PickTakesTheNearerSphereWhateverItsPlaceInTheList) {
    sphere_at({0, 0, 0}, 100);
    sphere_at({0, 0, 300}, 100);  // nearer to a Front viewer
    sphere_at({0, 0, -300}, 100);
    platform::Point c = centre();
    EXPECT_EQ(pick_object(f->renderer, f->scene, f->views, c.x, c.y), 1);
    EXPECT_EQ(pick_gelspline(f->renderer, f->scene, f->views, c.x, c.y), -1);
    // The point (300, 300, 0) lies outside every sphere of radius 100, so the pick must miss.
    platform::Point empty = at({300, 300, 0});
    EXPECT_EQ(pick_object(f->renderer, f->scene, f->views, empty.x, empty.y), -1);
    // Two at the same place: the later one.
    sphere_at({250, 0, 0}, 80);
    // Two identical spheres at indices 3 and 4 give equal depths, so the later one wins, following
    // the tie rule checked in NearestHit.
    sphere_at({250, 0, 0}, 80);
    platform::Point r = at({250, 0, 0});
    EXPECT_EQ(pick_object(f->renderer, f->scene, f->views, r.x, r.y), 4);
}

// In the shaded pane a point inside the outline hits the sphere. After the switch to wire mode and
// a redraw, the same point falls in a gap between drawn lines and misses. The point on x = 0 still
// hits.
TEST_F(Editing, WirePanePicksOnlyOnTheLines) {
    sphere_at({0, 0, 0}, 100);
    // Inside the outline, between the meridians at 47 and 81 and the rings at 0 and 50.
    platform::Point gap = at({63, 25, 0}), line = at({0, 25, 0});
    EXPECT_EQ(pick_object(f->renderer, f->scene, f->views, gap.x, gap.y), 0);
    f->views.active_pane().cam().display_mode = kWire;
    f->redraw_all();
    EXPECT_EQ(pick_object(f->renderer, f->scene, f->views, gap.x, gap.y), -1);
    EXPECT_EQ(pick_object(f->renderer, f->scene, f->views, line.x, line.y), 0);
}

TEST_F(Editing, ReadoutFollowsTheMouseWhileMovingAnObject) {
    sphere_at({0, 0, 0}, 100);
    tool(id::MoveObject);
    click(centre());
    move(offset(centre(), 40, 0));
    // The readout holds "X: " and then a number, so atof starts three characters in. Moving 40 px
    // should read about 40 units; the two-pixel tolerance allows for the rounding in at().
    EXPECT_NEAR(std::atof(part(1).c_str() + 3), 40 * unit(), 2 * unit());
    EXPECT_EQ(part(1).rfind("X: ", 0), 0u);
    EXPECT_EQ(part(2).rfind("Y: ", 0), 0u);
    // The closing click ends the move, so the object does not stay in the middle of an
    // interaction.
    click(offset(centre(), 40, 0));
}

// For each drag the expected radius is |dx| * unit(). Example: 20 px at 2.5 units per pixel is 50,
// so the readout is "R: 50". The zero drag makes nothing but still uses up number 2. The third
// sphere therefore gets number 3, sits at list index 1, and is named "Gelsphere0003".
TEST_F(Editing, CreateGelsphereClickMoveClick) {
    struct Case {
        int dx;            // horizontal drag in pixels
        bool created;
        uint32_t number;  // of the object made or dropped
    };
    // The tiny drag makes no sphere and its number is not reused; a leftward
    // drag past zero grows the sphere again.
    const Case cases[] = {{20, true, 1}, {0, false, 2}, {-30, true, 3}};
    tool(id::CreateGelsphere);
    uint32_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // The modified flag is cleared for each case, so a case that makes no sphere is checked
        // against its own effect alone.
        f->scene.scene_modified = 0;
        platform::Point p = centre();
        click(p);
        EXPECT_EQ(part(0), "Desplace el cursor para ajustar el radio del objeto. Clic-derecho para cancelar.");
        EXPECT_EQ(part(1), "R: 0");
        // The y offsets 3 and 5 show that vertical movement does not change the radius: only the
        // horizontal distance from the press point counts.
        move(offset(p, c.dx / 2, 3));
        move(offset(p, c.dx, 5));  // vertical motion does nothing
        char r[32];
        // The expected readout is built with the same "%.0f" rounding. For dx = -30 at 2.5 units
        // per pixel this gives "R: 75".
        std::snprintf(r, sizeof r, "R: %.0f", std::abs(c.dx) * unit());
        EXPECT_EQ(part(1), r);
        click(offset(p, c.dx, 5));
        EXPECT_EQ(part(0), " ");
        EXPECT_EQ(f->interaction, 0u);
        EXPECT_EQ(f->scene.last_object_number, c.number);
        if (!c.created) {
            EXPECT_EQ(f->scene.object_count, count);
            EXPECT_FALSE(f->scene.scene_modified);
            continue;
        }
        // ASSERT is used here so that object(count - 1) is never reached when the sphere is
        // missing.
        ASSERT_EQ(f->scene.object_count, ++count);
        const SceneObject& o = f->scene.object(count - 1);
        EXPECT_EQ(o.number, c.number);
        EXPECT_NEAR(o.sphere->radius, std::abs(c.dx) * unit(), 1e-3);
        EXPECT_NEAR(o.sphere->centre.x, 0, unit());
        EXPECT_TRUE(f->scene.scene_modified);
        // The new object becomes the tree's selection, shown by its name.
        EXPECT_EQ(f->tree->text(f->tree->selection()), o.name);
    }
    EXPECT_STREQ(f->scene.object(1).name, "Gelsphere0003");
    EXPECT_EQ(f->tool, ToolCreateGelsphere);  // stays for the next sphere
}

TEST_F(Editing, CreateGelsphereRightClickGivesTheNumberBack) {
    tool(id::CreateGelsphere);
    click(centre());
    move(offset(centre(), 25, 0));
    // Right-clicking during the radius drag drops the unfinished sphere. The object number goes
    // back to 0, the spare object has no body, and the prompt goes back to the tool's first
    // message.
    click(offset(centre(), 25, 0), MouseButton::Right);
    EXPECT_EQ(f->scene.object_count, 0u);
    EXPECT_EQ(f->scene.last_object_number, 0u);
    EXPECT_EQ(f->interaction, 0u);
    EXPECT_EQ(part(0), "Pulse en la vista activa para crear el nuevo objeto Gelsphere.");
    EXPECT_FALSE(f->scene.spare().has_body());
}

// Each case gives the change per pixel for a (+20, -10) drag. X always follows horizontal motion.
// A locked Y follows the upward 10 px. A locked Z follows horizontal motion too, so its expected
// value uses h.
TEST_F(Editing, MoveObjectFollowsTheAxisLockOfAFrontPane) {
    struct Case {
        AxisLock lock;
        gelvo::Vec3 factor;  // change per pixel of (+20, -10) motion, in units of h=20 and v=10
    };
    const Case cases[] = {
        {{true, false, false}, {1, 0, 0}},
        {{true, true, false}, {1, 1, 0}},
        {{true, false, true}, {1, 0, 1}},
    };
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    tool(id::MoveObject);
    for (const Case& c : cases) {
        f->set_axis_lock(c.lock);
        // Each case starts with the sphere back at the origin, updated and redrawn, so the press
        // at centre() hits it and the expected offsets are absolute.
        o.sphere->centre = {};
        update_gelsphere(*o.sphere);
        f->redraw_all();
        f->scene.scene_modified = 0;
        platform::Point p = centre();
        click(p);
        EXPECT_EQ(part(0),
                  "Desplace el cursor para ajustar la nueva posición del objeto. Clic-derecho para cancelar.");
        move(offset(p, 20, -10));
        // The press and release both happen 20 px right and 10 px up of the centre, so the move is
        // (20, -10) px. At 2.5 units per pixel, h = 50 and v = 25.
        click(offset(p, 20, -10));
        double h = 20 * unit(), v = 10 * unit();
        EXPECT_NEAR(o.sphere->centre.x, c.factor.x * h, 1e-3);
        EXPECT_NEAR(o.sphere->centre.y, c.factor.y * v, 1e-3);
        EXPECT_NEAR(o.sphere->centre.z, c.factor.z * h, 1e-3);
        EXPECT_TRUE(f->scene.scene_modified);
        EXPECT_EQ(part(0), " ");
    }
}

// A right click during a move puts the centre back at the origin and returns the tool to its
// selection prompt. The radius tool starts from the current radius (readout "R: 100").
TEST_F(Editing, RightClickCancelsAMoveAndARadiusDrag) {
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    f->scene.scene_modified = 0;
    tool(id::MoveObject);
    click(centre());
    move(offset(centre(), 30, 30));
    click(offset(centre(), 30, 30), MouseButton::Right);
    EXPECT_EQ(o.sphere->centre, (gelvo::Vec3{0, 0, 0}));
    EXPECT_EQ(part(0), "Seleccione el objeto que desea mover.");
    tool(id::ModifyRadius);
    click(centre());
    EXPECT_EQ(part(1), "R: 100");
    move(offset(centre(), 15, 0));
    // While dragging, the radius follows live: 15 px right gives 100 + 15 units. The right click
    // then restores both radius and box, and the modified flag stays clear after both cancels.
    EXPECT_NEAR(o.sphere->radius, 100 + 15 * unit(), 1e-3);
    click(offset(centre(), 15, 0), MouseButton::Right);
    EXPECT_FLOAT_EQ(o.sphere->radius, 100);
    EXPECT_FLOAT_EQ(o.sphere->box.x_max, 100);
    EXPECT_EQ(part(0), "Seleccione el objeto para modificar su radio.");
    EXPECT_FALSE(f->scene.scene_modified);
    // And a finished radius drag.
    click(centre());
    // A finished drag to the left makes an existing sphere smaller, unlike creation, which uses
    // the absolute distance. For example, 100 - 10 * 2.5 = 75.
    move(offset(centre(), -10, 0));
    click(offset(centre(), -10, 0));
    EXPECT_NEAR(o.sphere->radius, 100 - 10 * unit(), 1e-3);
    EXPECT_TRUE(f->scene.scene_modified);
}

// (400, 400, 0) lies outside the only sphere, so none of the three tools starts an interaction,
// and the mirror tool makes no copy.
TEST_F(Editing, ClicksOnEmptySpaceLeaveTheToolIdle) {
    sphere_at({0, 0, 0}, 100);
    for (int button : {id::MoveObject, id::ModifyRadius, id::Mirror}) {
        tool(button);
        click(at({400, 400, 0}));
        EXPECT_EQ(f->interaction, 0u);
    }
    EXPECT_EQ(f->scene.object_count, 1u);
}

// While a mesh exists, each of the three tools ignores a full press, drag and release. Nothing is
// created, moved or resized.
TEST_F(Editing, EditsRefusedWhileAMeshHidesTheObjects) {
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    tool(id::GenerateMesh);
    ASSERT_TRUE(f->scene.mesh_exists);
    for (int button : {id::CreateGelsphere, id::MoveObject, id::ModifyRadius}) {
        tool(button);
        click(centre());
        move(offset(centre(), 20, 0));
        click(offset(centre(), 20, 0));
        EXPECT_EQ(f->interaction, 0u);
    }
    EXPECT_EQ(f->scene.object_count, 1u);
    EXPECT_EQ(o.sphere->centre, (gelvo::Vec3{0, 0, 0}));
    // With the mesh always shown the tools work.
    f->command(id::MeshAlwaysVisible);
    tool(id::CreateGelsphere);
    click(at({300, 0, 0}));
    move(at({320, 0, 0}));
    click(at({320, 0, 0}));
    EXPECT_EQ(f->scene.object_count, 2u);
}

TEST_F(Editing, TheClickThatClosesAMenuIsNotAToolClick) {
    tool(id::CreateGelsphere);
    // The menu is opened and closed with no command. The first click in the view then only closes
    // it; only the second click starts the radius interaction.
    Script::get().highlight_menu(f->main_window, id::Exit);  // opened, then closed without a command
    Script::get().pump();
    click(centre());
    EXPECT_EQ(f->interaction, 0u);
    click(centre());
    EXPECT_EQ(f->interaction, unsigned(SphereRadius));
}

// With the X lock on, mirroring copies the sphere across its own surface. The sphere has radius
// 100 at x = 0, so the right-click copy lands at x = 200 and the left-click copy at x = -200.
TEST_F(Editing, MirrorCopiesTouchTheSource) {
    sphere_at({0, 0, 0}, 100);
    f->set_axis_lock({true, false, false});
    tool(id::Mirror);
    f->scene.scene_modified = 0;
    click(centre(), MouseButton::Right);
    ASSERT_EQ(f->scene.object_count, 2u);
    EXPECT_FLOAT_EQ(f->scene.object(1).sphere->centre.x, 200);
    EXPECT_TRUE(f->scene.scene_modified);
    // The left click lands at x = -30, inside the original sphere and far from the copy at x =
    // 200, so it mirrors the original to the left.
    click(at({-30, 0, 0}));
    ASSERT_EQ(f->scene.object_count, 3u);
    EXPECT_FLOAT_EQ(f->scene.object(2).sphere->centre.x, -200);
    EXPECT_EQ(f->tree->count(), 3u);
}

// While the bounding cube is shown, the move tool moves the cube's corners and leaves the sphere
// where it is. A 10 px drag shifts corner 0 by 10 units in x with y unchanged.
TEST_F(Editing, WithTheCubeShownMoveObjectMovesTheCubeOnly) {
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    tool(id::BoundingCube);
    ASSERT_TRUE(f->scene.show_bounding_cube);
    auto cube = f->scene.bounding_cube;
    tool(id::MoveObject);
    click(centre());
    EXPECT_EQ(part(0),
              "Desplace el cursor para ajustar la nueva posición del cubo de delimitación. Clic-derecho para cancelar.");
    move(offset(centre(), 10, 0));
    click(offset(centre(), 10, 0));
    EXPECT_EQ(o.sphere->centre, (gelvo::Vec3{0, 0, 0}));
    EXPECT_NEAR(f->scene.bounding_cube[0].x, cube[0].x + 10 * unit(), 1e-2);
    EXPECT_FLOAT_EQ(f->scene.bounding_cube[0].y, cube[0].y);
    // A cancelled cube move puts every corner back.
    click(centre());
    move(offset(centre(), 0, 25));
    click(offset(centre(), 0, 25), MouseButton::Right);
    EXPECT_NEAR(f->scene.bounding_cube[0].x, cube[0].x + 10 * unit(), 1e-2);
    EXPECT_FLOAT_EQ(f->scene.bounding_cube[0].y, cube[0].y);
}

// Delete in the focused tree acts on the selected entry. Deleting the group leaves its member
// objects. Deleting object 0 then leaves only the sphere at x = 300.
TEST_F(Editing, DeleteKeyInTheTreeDeletesAndMarksTheScene) {
    sphere_at({0, 0, 0}, 100);
    SceneObject& kept = sphere_at({300, 0, 0}, 100);
    Group* g = create_group(f->scene);
    ASSERT_TRUE(add_to_group(f->scene, *g, kept));
    f->rebuild_tree();
    f->scene.scene_modified = 0;
    // Focus must be on the tree so that the key press goes to the tree and not to another window.
    platform::set_focus(f->tree);
    // A group: the group goes, its objects stay.
    f->tree->select(g->tree_item);
    Script::get().press_key(platform::vk::Delete);
    Script::get().pump();
    EXPECT_EQ(f->scene.group_count(), 0u);
    EXPECT_EQ(f->scene.object_count, 2u);
    EXPECT_TRUE(f->scene.scene_modified);
    // An object.
    f->scene.scene_modified = 0;
    f->tree->select(f->scene.object(0).tree_item);
    Script::get().press_key(platform::vk::Delete);
    Script::get().pump();
    ASSERT_EQ(f->scene.object_count, 1u);
    EXPECT_FLOAT_EQ(f->scene.object(0).sphere->centre.x, 300);
    EXPECT_TRUE(f->scene.scene_modified);
    // One tree entry remains: the group was already gone, so the surviving sphere is the only
    // entry.
    EXPECT_EQ(f->tree->count(), 1u);
}

namespace {

// Adds tree helpers. Popups in the headless platform are answered from a queue, so each answer is
// queued before the right click that opens the popup.
class TreeMenus : public Editing {
protected:
    // A right click on a tree entry, as the user does it.
    void right_click_entry(platform::TreeItem item) {
        Rect r = rect_of(item);
        // Clicks the middle of the item's rectangle in tree coordinates, so the hit test finds the
        // entry as it would for a real right click.
        Script::get().click(f->tree, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, MouseButton::Right);
        Script::get().pump();
    }
    Rect rect_of(platform::TreeItem item) {
        // Copies the platform rectangle field by field into the Rect type the fixture uses.
        platform::Rect r = f->tree->item_rect(item);
        return {r.left, r.top, r.right, r.bottom};
    }
    void popup_on_entry(platform::TreeItem item, int command) {
        // The answer is queued first because the popup opens while the right click is handled. The
        // existing comment in ObjectPopupFromThePaneSetsFusionOnceAndNotWhileAMeshExists notes
        // that an unanswered popup fails the test.
        Script::get().answer_popup(command);
        right_click_entry(item);
    }
    std::vector<std::string> popups() const {
        // Each logged popup is one string with its items joined by '|' and '-' for a separator, as
        // the expected "Fusión...|Cambiar nombre|-|Eliminar" shows.
        return Script::get().log_of(platform::headless::EventKind::Popup);
    }
};

}  // namespace

// Each case right-clicks the sphere in the view and answers the popup with a command. The case
// then checks fusion, sign, colour, and whether the scene was marked. The second case repeats the
// first, so nothing changes and the flag stays clear.
TEST_F(TreeMenus, ObjectPopupFromThePaneSetsFusionOnceAndNotWhileAMeshExists) {
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    f->scene.scene_modified = 0;
    struct Case {
        int choice;
        uint32_t fusion, sign;
        Colour colour;
        bool modified;
    };
    const Case cases[] = {
        {1003, kFusionDura, kSignPositive, {0, 0, 1}, true},
        {1003, kFusionDura, kSignPositive, {0, 0, 1}, false},  // "Dura" twice changes nothing
        {1005, kFusionDura, kSignNegative, {0, 1, 1}, true},
        {1001, kFusionMenosBlanda, kSignNegative, {0.75f, 0.75f, 0}, true},
    };
    for (const Case& c : cases) {
        f->scene.scene_modified = 0;
        Script::get().answer_popup(c.choice);
        click(centre(), MouseButton::Right);
        EXPECT_EQ(o.sphere->fusion, c.fusion);
        EXPECT_EQ(o.sphere->sign, c.sign);
        EXPECT_EQ(o.sphere->colour, c.colour);
        EXPECT_EQ(f->scene.scene_modified != 0, c.modified);
    }
    // Four right clicks opened exactly four popups, one per case.
    ASSERT_EQ(popups().size(), 4u);
    EXPECT_EQ(popups()[0], "Fusión...|Cambiar nombre|-|Eliminar");
    // Renaming is only offered from the tree: the greyed item does nothing.
    Script::get().answer_popup(1007);
    click(centre(), MouseButton::Right);
    EXPECT_EQ(f->tree->editing(), 0u);
    // With a mesh nothing opens, even when it is always shown (an unanswered
    // popup would fail the test).
    tool(id::GenerateMesh);
    f->command(id::MeshAlwaysVisible);
    // The popup count is taken before the click; an unchanged count afterwards shows that no popup
    // opened while the mesh exists.
    size_t shown = popups().size();
    click(centre(), MouseButton::Right);
    EXPECT_EQ(popups().size(), shown);
}

// The object belongs to a group, so it also appears as an entry under that group. Deleting it from
// its popup removes that membership as well, and only the group's entry is left in the tree.
TEST_F(TreeMenus, EliminarFromTheObjectPopupRemovesItsGhostEntries) {
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    Group* g = create_group(f->scene);
    ASSERT_TRUE(add_to_group(f->scene, *g, o));
    f->rebuild_tree();
    Script::get().answer_popup(1006);
    right_click_entry(o.tree_item);
    EXPECT_EQ(f->scene.object_count, 0u);
    EXPECT_EQ(f->scene.groups[0]->member_count(), 0u);
    EXPECT_EQ(f->tree->count(), 1u);  // the group alone
}

// The object is in two groups. The edit field is emptied first so the typed text replaces the
// label. The 30 typed characters are cut to the first 24, "Brazo_izquierdo_superior", and both
// ghost entries show the new name.
TEST_F(TreeMenus, RenameWithTwoGhostEntriesStopsAt24Characters) {
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    for (int i = 0; i < 2; ++i) {
        Group* g = create_group(f->scene);
        ASSERT_TRUE(add_to_group(f->scene, *g, o));
    }
    f->rebuild_tree();
    Script::get().answer_popup(1007);
    right_click_entry(o.tree_item);
    ASSERT_EQ(f->tree->editing(), platform::TreeItem(o.tree_item));
    f->tree->edit_control()->set_text("");
    Script::get().type_text("Brazo_izquierdo_superior_largo");
    Script::get().pump();
    f->tree->end_label_edit(false);
    Script::get().pump();
    EXPECT_STREQ(o.name, "Brazo_izquierdo_superior");
    EXPECT_EQ(f->tree->text(o.tree_item), "Brazo_izquierdo_superior");
    for (auto& g : f->scene.groups) EXPECT_EQ(f->tree->text(g->members[0].tree_item), "Brazo_izquierdo_superior");
    // Ghost entries refuse editing; an empty edit changes nothing.
    EXPECT_FALSE(f->tree->edit_label(f->scene.groups[0]->members[0].tree_item));
    ASSERT_TRUE(f->tree->edit_label(o.tree_item));
    f->tree->edit_control()->set_text("");
    f->tree->end_label_edit(false);
    Script::get().pump();
    EXPECT_STREQ(o.name, "Brazo_izquierdo_superior");
}

// The group is expanded so its member entry exists to click. Its popup has a single item.
// Answering it removes the membership on both sides, leaving two tree entries: the sphere and the
// empty group.
TEST_F(TreeMenus, GhostPopupOffersOnlyDesagrupar) {
    SceneObject& o = sphere_at({0, 0, 0}, 100);
    Group* g = create_group(f->scene);
    ASSERT_TRUE(add_to_group(f->scene, *g, o));
    f->rebuild_tree();
    f->tree->expand(g->tree_item);
    Script::get().answer_popup(300);
    right_click_entry(g->members[0].tree_item);
    EXPECT_EQ(popups(), (std::vector<std::string>{"Desagrupar"}));
    EXPECT_EQ(g->member_count(), 0u);
    EXPECT_EQ(o.group_memberships, 0u);
    EXPECT_EQ(f->tree->count(), 2u);
}

// The log is cleared after setup, so the popup and message-box checks below see only what this
// test opens.
TEST_F(TreeMenus, GroupCommands) {
    SceneObject& a = sphere_at({0, 0, 0}, 100);
    sphere_at({300, 0, 0}, 100);
    Script::get().clear_log();
    // "Crear grupo" from the toolbar.
    f->scene.scene_modified = 0;
    tool(id::CreateGroup);
    ASSERT_EQ(f->scene.group_count(), 1u);
    Group* g = f->scene.groups[0].get();
    EXPECT_STREQ(g->name, "Grupo0001");
    EXPECT_EQ(f->tree->selection(), platform::TreeItem(g->tree_item));
    EXPECT_TRUE(f->scene.scene_modified);
    // Mirror of an empty group: its message, no new group.
    Script::get().answer_popup(208);
    Script::get().answer_box(platform::IdOk);
    right_click_entry(g->tree_item);
    EXPECT_EQ(Script::get().log_of(platform::headless::EventKind::Box),
              (std::vector<std::string>{"Info|No hay ningún objeto en el grupo."}));
    EXPECT_EQ(f->scene.group_count(), 1u);
    // "Añadir objeto...": the same object twice is added once; a right click ends.
    f->set_axis_lock({true, false, false});
    // The move tool is active before the add command is chosen, so the later right click can be
    // seen to return to it rather than to no tool.
    tool(id::MoveObject);
    Script::get().answer_popup(202);
    right_click_entry(g->tree_item);
    EXPECT_EQ(f->tool, ToolAddToGroup);
    EXPECT_EQ(part(0), "Seleccione los objetos que desea añadir al grupo. Clic-derecho para finalizar.");
    // Both clicks hit the same sphere at the centre. The membership count stays 1, and the group
    // is expanded to show its new member.
    click(centre());
    click(centre());
    EXPECT_EQ(g->member_count(), 1u);
    EXPECT_EQ(a.group_memberships, 1u);
    EXPECT_TRUE(f->tree->is_expanded(g->tree_item));
    click(at({400, 400, 0}), MouseButton::Right);
    EXPECT_EQ(f->tool, ToolMoveObject);
    // Mirror to the right: a new group with the copy touching the member.
    Script::get().answer_popup(208);
    right_click_entry(g->tree_item);
    ASSERT_EQ(f->scene.group_count(), 2u);
    ASSERT_EQ(f->scene.groups[1]->member_count(), 1u);
    EXPECT_FLOAT_EQ(f->scene.groups[1]->members[0].object->sphere->centre.x, 200);
    // "Eliminar" on the group: the objects stay.
    Script::get().answer_popup(200);
    right_click_entry(f->scene.groups[0]->tree_item);
    EXPECT_EQ(f->scene.group_count(), 1u);
    EXPECT_EQ(f->scene.object_count, 3u);
    EXPECT_EQ(a.group_memberships, 0u);
}

// Two spheres, two groups: g1 holds a and b, g2 holds b. Only g1 is expanded. Mirroring g1 adds
// Grupo0003 after the other groups, and its copies Gelsphere0003 and 0004 after it at the root.
// The new group comes out expanded while g1 and g2 keep their states.
TEST_F(TreeMenus, TreeKeepsExpandedStateAndCreationOrder) {
    SceneObject& a = sphere_at({0, 0, 0}, 100);
    SceneObject& b = sphere_at({300, 0, 0}, 100);
    Group* g1 = create_group(f->scene);
    Group* g2 = create_group(f->scene);
    ASSERT_TRUE(add_to_group(f->scene, *g1, a) && add_to_group(f->scene, *g1, b) && add_to_group(f->scene, *g2, b));
    f->rebuild_tree();
    f->tree->expand(g1->tree_item);  // Grupo0002 stays collapsed
    // Collects the labels of a parent's children, in tree order.
    auto texts = [&](platform::TreeItem parent) {
        std::vector<std::string> t;
        for (platform::TreeItem i : f->tree->children_of(parent)) t.push_back(f->tree->text(i));
        return t;
    };
    f->set_axis_lock({true, false, false});
    popup_on_entry(g1->tree_item, 208);  // "Mirror a la derecha"
    ASSERT_EQ(f->scene.group_count(), 3u);
    Group* g3 = f->scene.groups[2].get();
    EXPECT_EQ(texts(platform::kTreeRoot), (std::vector<std::string>{"Gelsphere0001", "Gelsphere0002", "Grupo0001",
                                                                    "Grupo0002", "Grupo0003", "Gelsphere0003",
                                                                    "Gelsphere0004"}));
    EXPECT_EQ(texts(g3->tree_item), (std::vector<std::string>{"Gelsphere0003", "Gelsphere0004"}));
    EXPECT_TRUE(f->tree->is_expanded(g3->tree_item));
    EXPECT_TRUE(f->tree->is_expanded(g1->tree_item));
    EXPECT_FALSE(f->tree->is_expanded(g2->tree_item));
    // "Desagrupar" and deleting a group touch only their own entries.
    popup_on_entry(g1->members[0].tree_item, 300);
    EXPECT_EQ(texts(g1->tree_item), (std::vector<std::string>{"Gelsphere0002"}));
    popup_on_entry(g2->tree_item, 200);
    // Deleting g2 removes only its entry. g1 and the mirrored group, now at index 1 of groups,
    // stay expanded.
    EXPECT_EQ(texts(platform::kTreeRoot), (std::vector<std::string>{"Gelsphere0001", "Gelsphere0002", "Grupo0001",
                                                                    "Grupo0003", "Gelsphere0003", "Gelsphere0004"}));
    EXPECT_TRUE(f->tree->is_expanded(g1->tree_item));
    EXPECT_TRUE(f->tree->is_expanded(f->scene.groups[1]->tree_item));
    // The remaining ghost entries still lead to their memberships.
    popup_on_entry(f->scene.groups[1]->members[1].tree_item, 300);
    EXPECT_EQ(f->scene.groups[1]->member_count(), 1u);
    EXPECT_EQ(texts(f->scene.groups[1]->tree_item), (std::vector<std::string>{"Gelsphere0003"}));
}

// Placing needs at least three control points. A double click on the second point beeps, shows the
// minimum-count message, and leaves two points in the spare object. A right click then drops the
// unfinished spline and gives its number back.
TEST_F(Editing, CreateGelsplinePlacesPointsThenSetsOneRadiusPerPoint) {
    tool(id::CreateGelspline);
    // Two points only: the double click beeps and placing goes on; a right
    // click drops it and gives its number back.
    click(at({-200, 0, 0}));
    EXPECT_EQ(part(0),
              "Desplace el cursor y pulse el botón izquierdo del ratón para colocar el nuevo punto de control.");
    Script::get().double_click(f->view_window, at({0, 100, 0}));
    Script::get().pump();
    EXPECT_EQ(part(0), "Son necesarios 3 puntos de control como mínimo para crear un objeto 'gelspline'.");
    EXPECT_EQ(Script::get().log_of(platform::headless::EventKind::Beep).size(), 1u);
    EXPECT_EQ(f->scene.spare().spline->control_point_count(), 2u);
    click(at({0, 100, 0}), MouseButton::Right);
    EXPECT_EQ(f->scene.object_count, 0u);
    EXPECT_EQ(f->scene.last_object_number, 0u);
    EXPECT_EQ(part(0), "Pulse sobre la vista activa para crear el nuevo objeto Gelspline.");
    // Three points, then the radii: 12 px, a drag too small (takes the
    // previous radius), 20 px leftwards (the absolute value).
    click(at({-200, 0, 0}));
    move(at({0, 100, 0}));
    EXPECT_EQ(part(1).substr(0, 3), "X: ");
    click(at({0, 100, 0}));
    Script::get().double_click(f->view_window, at({200, 0, 0}));
    Script::get().pump();
    EXPECT_EQ(part(0),
              "Desplace el cursor para ajustar el radio. Clic-izquierdo para pasar al siguiente punto de control.");
    EXPECT_EQ(part(1), "R: 0.0");
    platform::Point p = at({200, 0, 0});
    // Each drag starts where the previous one ended, since p moves on. The radii come out as 12
    // units, then 12 again (the drag of 0 keeps the previous radius), then 20 units (the absolute
    // value of -20).
    const int drags[] = {12, 0, -20};
    for (int dx : drags) {
        move(offset(p, dx, 0));
        click(offset(p, dx, 0));
        p = offset(p, dx, 0);
    }
    ASSERT_EQ(f->scene.object_count, 1u);
    EXPECT_EQ(f->interaction, 0u);
    const SceneObject& o = f->scene.object(0);
    EXPECT_STREQ(o.name, "Gelspline0001");
    const GelsplineBody& b = *o.spline;
    ASSERT_EQ(b.control_point_count(), 3u);
    EXPECT_TRUE(b.complete);
    // The assertions read the radius at samples 3, 3 + n and 2n + 2, one sample for each of the
    // three control points.
    uint32_t n = b.samples_per_segment;
    EXPECT_NEAR(b.samples[3].radius, 12 * unit(), 1e-3);
    EXPECT_NEAR(b.samples[3 + n].radius, 12 * unit(), 1e-3);
    EXPECT_NEAR(b.samples[2 * n + 2].radius, 20 * unit(), 1e-3);
    EXPECT_NEAR(b.control_points[0].position.x, -200, unit());
    EXPECT_TRUE(f->scene.scene_modified);
    EXPECT_EQ(f->tree->text(f->tree->selection()), "Gelspline0001");
}

// The first click at the centre chooses the spline, whose middle point is at the origin. The
// interaction stays SplineChosen until a right click on the pane releases it.
TEST_F(Editing, MoveControlPointMarksTheGelsplineThenMovesOnePoint) {
    SceneObject* o = create_gelspline(f->scene, {{-200, 0, 0}, {0, 0, 0}, {200, 0, 0}}, {40, 40, 40});
    ASSERT_NE(o, nullptr);
    f->rebuild_tree();
    f->redraw_all();
    GelsplineBody& b = *o->spline;
    f->set_axis_lock({true, false, false});
    tool(id::MoveControlPoint);
    click(centre());
    EXPECT_EQ(f->interaction, unsigned(SplineChosen));
    EXPECT_EQ(part(0), "Clic-izquierdo para seleccionar el punto de control a modificar. Clic-derecho para cancelar.");
    // The sample for the middle point is recorded before any move, so the check after the loop can
    // show that the tube was rebuilt.
    float mid = b.samples[3 + b.samples_per_segment].centre.x;
    // A finished move, then a cancelled one.
    for (bool cancel : {false, true}) {
        f->scene.scene_modified = 0;
        // The press point is worked out again from the current control point each time, so the
        // second press hits the point where the first move left it.
        platform::Point p = at(b.control_points[1].position);
        click(p);
        EXPECT_EQ(part(0), "Desplace el cursor para ajustar la posición del punto de control. Clic-derecho para cancelar");
        move(offset(p, 10, 10));
        // With only X locked, the 10 px of vertical motion is ignored. In the cancelled pass the
        // point starts at 10 units and is shown at 20 while dragging. The right click then puts it
        // back at 10 and leaves the scene unmarked.
        EXPECT_NEAR(b.control_points[1].position.x, (cancel ? 20 : 10) * unit(), 1e-2);
        click(offset(p, 10, 10), cancel ? MouseButton::Right : MouseButton::Left);
        EXPECT_NEAR(b.control_points[1].position.x, 10 * unit(), 1e-2);
        EXPECT_FLOAT_EQ(b.control_points[1].position.y, 0);
        EXPECT_EQ(f->interaction, unsigned(SplineChosen));
        EXPECT_EQ(f->scene.scene_modified != 0, !cancel);
    }
    EXPECT_GT(b.samples[3 + b.samples_per_segment].centre.x, mid + 1);  // the tube follows
    click(centre(), MouseButton::Right);
    EXPECT_EQ(f->interaction, 0u);
    EXPECT_EQ(part(0), "Seleccione el objeto Gelspline que desea modificar.");
}

TEST_F(Editing, CubeCornerDragKeepsTheCubeABox) {
    sphere_at({0, 0, 0}, 100);
    // The zoom is raised to 2500 so the whole default cube is in view. unit() assumes 500, so the
    // scale u below is worked out with the same formula at 2500.
    cur_zoom(f->views.active_pane().cam()) = 2500;  // the whole default cube in view
    set_projection(f->views);
    tool(id::BoundingCube);
    tool(id::MoveControlPoint);
    auto cube = f->scene.bounding_cube;
    // Corner 7 is the one pressed. With the X lock and a 10 px drag to the left, every corner
    // whose x equals corner 7's x moves by -10u, and y and z stay put.
    platform::Point p = at(cube[7]);
    double u = 2.0 * 2500 * f->views.active_pane().aspect /
               (f->views.active_pane().wide ? f->views.active_pane().drawing.width()
                                            : f->views.active_pane().drawing.height());
    f->scene.scene_modified = 0;
    click(p);
    EXPECT_EQ(part(0), "Desplace el cursor para ajustar el tamaño del cubo de delimitación.");
    move(offset(p, -10, 0));
    click(offset(p, -10, 0));
    EXPECT_TRUE(f->scene.scene_modified);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Every corner sharing the dragged corner's X follows it.
        float expected_x = cube[i].x == cube[7].x ? float(cube[7].x - 10 * u) : cube[i].x;
        EXPECT_NEAR(f->scene.bounding_cube[i].x, expected_x, 1e-2);
        EXPECT_FLOAT_EQ(f->scene.bounding_cube[i].y, cube[i].y);
        EXPECT_FLOAT_EQ(f->scene.bounding_cube[i].z, cube[i].z);
    }
    // A cancelled resize restores the eight corners.
    auto resized = f->scene.bounding_cube;
    // A cancelled resize is checked by comparing all eight corners at once with the copy taken
    // before the press.
    click(at(resized[7]));
    move(offset(at(resized[7]), 0, 15));
    click(offset(at(resized[7]), 0, 15), MouseButton::Right);
    EXPECT_EQ(f->scene.bounding_cube, resized);
}

// The last control point's sample is at 2n + 2. The cancelled pass comes first, so both presses
// start from radius 40. The finished pass gives 40 + 10 units. The first point's sample keeps
// radius 40.
TEST_F(Editing, ModifyRadiusOfAGelsplineControlPoint) {
    SceneObject* o = create_gelspline(f->scene, {{-200, 0, 0}, {0, 0, 0}, {200, 0, 0}}, {40, 40, 40});
    ASSERT_NE(o, nullptr);
    f->rebuild_tree();
    f->redraw_all();
    GelsplineBody& b = *o->spline;
    uint32_t last = 2 * b.samples_per_segment + 2;
    tool(id::ModifyRadius);
    click(centre());
    EXPECT_EQ(f->interaction, unsigned(RadiusObjectChosen));
    EXPECT_EQ(part(0), "Clic-izquierdo para seleccionar el punto de control a modificar. Clic-derecho para cancelar");
    platform::Point p = at(b.samples[last].centre);
    for (bool cancel : {true, false}) {
        f->scene.scene_modified = 0;
        click(p);
        EXPECT_EQ(part(1), "R: 40");
        move(offset(p, 10, 0));
        click(offset(p, 10, 0), cancel ? MouseButton::Right : MouseButton::Left);
        // After each press-drag-release, the interaction returns to RadiusObjectChosen, so the
        // same spline stays chosen for the next pass.
        EXPECT_NEAR(b.samples[last].radius, cancel ? 40 : 40 + 10 * unit(), 1e-2);
        EXPECT_EQ(f->scene.scene_modified != 0, !cancel);
        EXPECT_EQ(f->interaction, unsigned(RadiusObjectChosen));
    }
    EXPECT_FLOAT_EQ(b.samples[3].radius, 40);
    // A right click on empty space releases the chosen spline and restores the tool's selection
    // prompt.
    click(at({400, 400, 0}), MouseButton::Right);
    EXPECT_EQ(f->interaction, 0u);
    EXPECT_EQ(part(0), "Seleccione el objeto para modificar su radio.");
}

// While its spline is chosen by the control-point tool, the object is deleted from the tree. The
// interaction resets, and later clicks and moves in the pane start nothing.
TEST_F(Editing, DeletingTheChosenGelsplineLetsItGo) {
    create_gelspline(f->scene, {{-200, 0, 0}, {0, 0, 0}, {200, 0, 0}}, {40, 40, 40});
    f->rebuild_tree();
    f->redraw_all();
    tool(id::MoveControlPoint);
    click(centre());
    ASSERT_EQ(f->interaction, unsigned(SplineChosen));
    platform::set_focus(f->tree);
    f->tree->select(f->scene.object(0).tree_item);
    Script::get().press_key(platform::vk::Delete);
    Script::get().pump();
    EXPECT_EQ(f->scene.object_count, 0u);
    EXPECT_EQ(f->interaction, 0u);
    click(centre());  // nothing left to act on
    move(offset(centre(), 5, 5));
    EXPECT_EQ(f->interaction, 0u);
}

namespace {

// A sphere at the pane centre (member of Grupo0001) and a Gelspline above it.
class EveryEdit : public TreeMenus {
protected:
    // Tool and interaction are reset before the scene is cleared, so state left by the previous
    // edit does not act on the new objects. The spline lies at y = 250, clear of the sphere. The
    // group is expanded so its member entry can be clicked. The modified flag is cleared last,
    // after all setup, so that only the edit under test can set it.
    void fresh_scene() {
        f->tool = ToolNone;
        f->interaction = 0;
        clear_scene(f->scene);
        sphere = create_gelsphere(f->scene, {0, 0, 0}, 100);
        spline = create_gelspline(f->scene, {{-200, 250, 0}, {0, 250, 0}, {200, 250, 0}}, {40, 40, 40});
        group = create_group(f->scene);
        ASSERT_TRUE(sphere && spline && group && add_to_group(f->scene, *group, *sphere));
        f->rebuild_tree();
        f->tree->expand(group->tree_item);
        f->set_axis_lock({true, true, false});
        f->redraw_all();
        f->scene.scene_modified = 0;
    }
    // A press at p, a move dx pixels to the right, and a release there.
    void drag(platform::Point p, int dx) {
        click(p);
        move(offset(p, dx, 0));
        click(offset(p, dx, 0));
    }
    // Renames through a popup command. The edit control must exist, showing that the command
    // started a label edit. The new text is then committed with end_label_edit(false).
    void rename(platform::TreeItem item, int command) {
        Script::get().answer_popup(command);
        right_click_entry(item);
        ASSERT_NE(f->tree->edit_control(), nullptr);
        f->tree->edit_control()->set_text("Nuevo nombre");
        f->tree->end_label_edit(false);
        Script::get().pump();
    }
    // Focus goes to the tree first so that the Delete key reaches it.
    void delete_key(platform::TreeItem item) {
        platform::set_focus(f->tree);
        f->tree->select(item);
        Script::get().press_key(platform::vk::Delete);
        Script::get().pump();
    }
    // These pointers are set again by each fresh_scene, because clear_scene is called before the
    // new objects are made.
    SceneObject* sphere = nullptr;
    SceneObject* spline = nullptr;
    Group* group = nullptr;
};

}  // namespace

// Every change a user can make marks the scene, so that leaving asks to save it.
TEST_F(EveryEdit, EveryEditingCommandMarksTheScene) {
    // point1 is the spline's middle control point, as placed by fresh_scene. It is used both to
    // choose the spline and to press on that point.
    const platform::Point point1 = at({0, 250, 0});
    // One named edit per entry. The name goes into SCOPED_TRACE so a failure shows which edit did
    // not mark the scene.
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"Crear Gelsphere", [&] { tool(id::CreateGelsphere); drag(at({300, -300, 0}), 20); }},
        {"Crear Gelspline",
         [&] {
             // Two single clicks, then a double click place three points. Three drags of 10, 20
             // and 30 px from the last point set the radii, one per point.
             tool(id::CreateGelspline);
             click(at({-300, -300, 0}));
             click(at({-200, -250, 0}));
             Script::get().double_click(f->view_window, at({-100, -300, 0}));
             Script::get().pump();
             for (int i = 0; i < 3; ++i) {
                 move(offset(at({-100, -300, 0}), 10 * (i + 1), 0));
                 click(offset(at({-100, -300, 0}), 10 * (i + 1), 0));
             }
         }},
        {"Modificar radio (Gelsphere)", [&] { tool(id::ModifyRadius); drag(centre(), 10); }},
        {"Modificar radio (Gelspline)",
         [&] {
             // The first click chooses the spline, and the drag then resizes the sample of its
             // last control point.
             const GelsplineBody& b = *spline->spline;
             const platform::Point last = at(b.samples[2 * b.samples_per_segment + 2].centre);
             tool(id::ModifyRadius);
             click(last);
             drag(last, 10);
             click(at({400, -400, 0}), MouseButton::Right);  // lets the Gelspline go
         }},
        {"Mover objeto", [&] { tool(id::MoveObject); drag(centre(), 10); }},
        {"Mover punto de control",
         [&] {
             // The first click chooses the spline, and the drag then moves its middle point. The
             // right click on empty space releases it, so the interaction is back to 0.
             tool(id::MoveControlPoint);
             click(point1);
             drag(point1, 10);
             click(at({400, -400, 0}), MouseButton::Right);
         }},
        {"Mirror izquierdo", [&] { tool(id::Mirror); click(centre()); }},
        {"Mirror derecho", [&] { tool(id::Mirror); click(centre(), MouseButton::Right); }},
        {"Fusión", [&] { popup_on_entry(sphere->tree_item, 1003); }},
        {"Signo", [&] { popup_on_entry(spline->tree_item, 105); }},
        {"Cambiar nombre (objeto)", [&] { rename(sphere->tree_item, 1007); }},
        {"Cambiar nombre (grupo)", [&] { rename(group->tree_item, 204); }},
        {"Eliminar objeto", [&] { popup_on_entry(spline->tree_item, 106); }},
        {"Supr sobre un objeto", [&] { delete_key(sphere->tree_item); }},
        {"Supr sobre un grupo", [&] { delete_key(group->tree_item); }},
        {"Crear grupo", [&] { tool(id::CreateGroup); }},
        {"Añadir objeto", [&] {
             // After the add command, the click on point1 adds the spline to the group.
             popup_on_entry(group->tree_item, 202);
             click(point1);
         }},
        {"Mirror del grupo", [&] { popup_on_entry(group->tree_item, 206); }},
        {"Eliminar grupo", [&] { popup_on_entry(group->tree_item, 200); }},
        {"Desagrupar", [&] { popup_on_entry(group->members[0].tree_item, 300); }},
    };
    // Each edit runs on a fresh scene. The fatal-failure check is needed because an ASSERT inside
    // fresh_scene only returns from fresh_scene, not from the test.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        fresh_scene();
        if (HasFatalFailure()) return;
        e.edit();
        // After every edit the scene must be marked and no interaction may be left open.
        EXPECT_TRUE(f->scene.scene_modified);
        EXPECT_EQ(f->interaction, 0u);
    }
}
