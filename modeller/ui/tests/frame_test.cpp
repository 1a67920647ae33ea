// The frame's commands and edge cases, driven through the headless platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gelvo/alloc.h"
#include "gelvo/scene_file.h"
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

// Fixture that starts a headless modeller before each test and gives the tests short helpers for
// adding objects, reading message boxes and driving toolbar buttons and keys.
class Frame : public ModellerTest {
protected:
    void SetUp() override {
        // Message boxes and dialogs must have their answers queued before the call that raises
        // them. The fixture's failure handler fails the test on any box or dialog left unanswered.
        start_modeller("gelvo_ui_desktop");
        // An ASSERT inside start_modeller only returns from that helper, so the fixture has to
        // stop here itself when start-up failed.
        if (HasFatalFailure()) return;
        // Drops the events logged during start-up, so each test's logs hold only what the test
        // itself caused.
        Script::get().clear_log();
    }
    // Marks the scene modified so that exit, clear and open treat it as unsaved work and ask
    // before discarding it.
    void add_sphere(float x = 0) {
        create_gelsphere(f->scene, {x, 0, 0}, 100);
        f->scene.scene_modified = 1;
    }
    // Each logged box entry reads "title|text", which is the form the expected strings below use.
    std::vector<std::string> boxes() const { return Script::get().log_of(EventKind::Box); }
    // Simulates a user click on a toolbar button. The pump then runs the command the click queued,
    // so the tool state is settled before the next line checks it.
    void click_tool(int id) {
        f->toolbar->user_click(id);
        Script::get().pump();
    }
    // Presses the key and pumps the queue, so the frame has handled the key before any checks run.
    void key(int vk) {
        Script::get().press_key(vk);
        Script::get().pump();
    }
};

// Builds a path inside the test framework's temporary folder, so files written by tests stay out
// of the working directory.
std::string temp_path(const char* name) { return (std::filesystem::path(testing::TempDir()) / name).string(); }

}  // namespace

// Checks the state right after start: the window title, the status bar, which axis-lock buttons
// are pressed, the trackbar range, the mesh resolution and the idle tool.
TEST_F(Frame, StartsWithItsWindowsAndInitialState) {
    EXPECT_EQ(f->main_window->text(), "Gelvo 3D");
    EXPECT_TRUE(f->started);
    EXPECT_EQ(f->status->part_text(1), "X:");
    EXPECT_EQ(f->status->part_text(3), "Z:");
    EXPECT_TRUE(f->toolbar->is_pressed(id::LockX));
    EXPECT_TRUE(f->toolbar->is_pressed(id::LockY));
    EXPECT_FALSE(f->toolbar->is_pressed(id::LockZ));
    EXPECT_EQ(f->trackbar->high(), 75);
    EXPECT_FLOAT_EQ(f->scene.mesh_resolution, 6.0f);
    EXPECT_EQ(f->tool, ToolNone);
    EXPECT_EQ(f->pending_work, WorkNone);
    // The tooltip of every button comes from the frame.
    EXPECT_EQ(f->toolbar->tooltip_for(id::ZoomRegion), "Zomm región");
    EXPECT_EQ(f->toolbar->tooltip_for(id::FreeMesh), "Borrar malla");
    platform::Size c = f->main_window->client_size();
    // Status part 0 takes whatever width the client area has left after 300 pixels.
    EXPECT_EQ(f->status->parts()[0], c.width - 300);
    // The file dialogs' filters as the user sees them.
    ASSERT_EQ(scene_file_filters().size(), 1u);
    EXPECT_EQ(scene_file_filters()[0].name, "Gelvo 3D Files *.gvf");
    EXPECT_EQ(scene_file_filters()[0].pattern, "*.gvf");
    ASSERT_EQ(picture_file_filters().size(), 2u);
    EXPECT_EQ(picture_file_filters()[0].name, "Bitmap Picture Files *.bmp");
    EXPECT_EQ(picture_file_filters()[1].name, "Targa Picture Files *.tga");
}

// Covers the menu help text, items greyed by state, and the radio and check marks on menu items.
TEST_F(Frame, MenuHelpTextsAndStates) {
    Script::get().clear_log();
    Script::get().highlight_menu(f->main_window, id::Exit);
    Script::get().pump();
    // The help text shows while the item is highlighted and goes when the menu closes.
    std::vector<std::string> part0;
    for (const std::string& e : Script::get().log_of(EventKind::Status))
        if (e.rfind("0|", 0) == 0) part0.push_back(e);
    EXPECT_EQ(part0, (std::vector<std::string>{"0|Salir de Gelvo 3D", "0| "}));
    // No background: both background items are greyed when the menu opens.
    platform::Menu* menu = f->main_window->menu();
    // choose_menu returns false when the item is greyed, which is the case with no background
    // loaded.
    EXPECT_FALSE(Script::get().choose_menu(f->main_window, id::ToggleBackground));
    EXPECT_FALSE(menu->is_enabled(id::RefitBackground));
    // The display-mode submenu checks the active pane's mode.
    f->views.active_pane().cam().display_mode = kFlat;
    // The checks are made when the menu opens, so Flat is still marked. The pump then runs the
    // Wire choice and changes the pane's mode.
    EXPECT_TRUE(Script::get().choose_menu(f->main_window, id::ModeWire));
    EXPECT_TRUE(menu->is_checked(id::ModeFlat));
    EXPECT_FALSE(menu->is_checked(id::ModeSmooth));
    Script::get().pump();
    EXPECT_EQ(f->views.active_pane().cam().display_mode, uint32_t(kWire));
    EXPECT_TRUE(Script::get().choose_menu(f->main_window, id::MeshAlwaysVisible));
    Script::get().pump();
    EXPECT_TRUE(f->show_mesh_always);
    EXPECT_TRUE(menu->is_checked(id::MeshAlwaysVisible));
}

// Generate is refused twice: first on an empty scene, then when a mesh already exists. FreeMesh
// removes both the mesh and its tree item.
TEST_F(Frame, GenerateRefusedOnEmptySceneAndWhenAMeshExists) {
    Script::get().answer_box(platform::IdOk);
    click_tool(id::GenerateMesh);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Info|No hay ningún objeto en la escena"}));
    add_sphere();
    Script::get().clear_log();
    click_tool(id::GenerateMesh);
    ASSERT_TRUE(f->scene.mesh_exists);
    uint32_t faces = f->scene.mesh.face_count();
    EXPECT_GT(faces, 0u);
    EXPECT_NE(f->mesh_item, 0u);
    EXPECT_EQ(f->tree->text(f->mesh_item), "Malla");
    EXPECT_EQ(f->pending_work, WorkNone);
    Script::get().answer_box(platform::IdOk);
    click_tool(id::GenerateMesh);
    EXPECT_EQ(boxes().back(), "Info|Debe liberar la malla actual antes de crear una nueva.");
    // An unchanged face count shows that the second Generate left the existing mesh alone.
    EXPECT_EQ(f->scene.mesh.face_count(), faces);
    click_tool(id::FreeMesh);
    EXPECT_FALSE(f->scene.mesh_exists);
    EXPECT_EQ(f->mesh_item, 0u);
}

// With the dialog made to fail, the command generates the mesh straight away and still leaves no
// pending work behind.
TEST_F(Frame, GenerationRunsDirectlyWhenTheDialogCannotBeMade) {
    add_sphere();
    Script::get().fail_next_dialog();
    f->command(id::GenerateMesh);
    EXPECT_TRUE(f->scene.mesh_exists);
    EXPECT_EQ(f->pending_work, WorkNone);
}

TEST_F(Frame, GenerationOutOfMemoryIsReportedAndThePartialMeshFreed) {
    add_sphere();
    Script::get().answer_box(platform::IdOk);
    {
        // Allocation failures last only for this block, so the checks after the closing brace run
        // with normal allocation. triggered() confirms that a failure really happened during
        // generation.
        FailAllocations fail(3, true);
        click_tool(id::GenerateMesh);
        EXPECT_TRUE(fail.triggered());
    }
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Falta de memoria|No hay suficiente memoria para crear la malla.\nLibere memoria y vuelva a "
                           "intentarlo."}));
    // Besides the report, a failed generation must leave no mesh, no face data, no tree item and
    // no pending work.
    EXPECT_FALSE(f->scene.mesh_exists);
    EXPECT_TRUE(f->scene.mesh.faces.empty());
    EXPECT_EQ(f->mesh_item, 0u);
    EXPECT_EQ(f->pending_work, WorkNone);
}

// With an unchanged scene, exit asks nothing. With a changed scene, Cancel keeps the modeller open
// and the scene intact, while No lets it exit without saving.
TEST_F(Frame, ExitAsksOnlyForAChangedScene) {
    EXPECT_TRUE(f->confirm_exit());
    EXPECT_TRUE(boxes().empty());
    add_sphere();
    Script::get().answer_box(platform::IdCancel);
    EXPECT_FALSE(f->confirm_exit());
    EXPECT_EQ(f->scene.object_count, 1u);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("¿ Desea guardar los cambios ?"), std::string::npos);
    Script::get().answer_box(platform::IdNo);
    EXPECT_TRUE(f->confirm_exit());
}

// Yes means "save first". If the save dialog is cancelled, exit is refused. When a path is given,
// the file is written, the modified flag is cleared and exit goes ahead.
TEST_F(Frame, ExitWithYesStaysOpenWhenTheSaveDoesNotHappen) {
    add_sphere();
    Script::get().answer_box(platform::IdYes);
    Script::get().answer_save_file(std::nullopt);  // the save dialog is cancelled
    EXPECT_FALSE(f->confirm_exit());
    EXPECT_EQ(f->scene.object_count, 1u);
    std::string path = temp_path("exit_save.gvf");
    Script::get().answer_box(platform::IdYes);
    Script::get().answer_save_file(path);
    EXPECT_TRUE(f->confirm_exit());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(f->scene.scene_modified);
}

TEST_F(Frame, ClearOnAnUnchangedSceneFreesMeshAndBackgrounds) {
    add_sphere();
    // Clearing the flag makes the scene count as unchanged, so ClearScene below must proceed
    // without asking.
    f->scene.scene_modified = 0;
    click_tool(id::GenerateMesh);
    ASSERT_TRUE(f->scene.mesh_exists);
    BackgroundImageSlot& slot = f->scene.views[0].images[kFront];
    // Fakes a loaded, shown front background in view 0 so the test can see that clearing frees it.
    slot.loaded = slot.shown = 1;
    slot.pixels.assign(12, 0);
    Script::get().clear_log();
    f->command(id::ClearScene);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(f->scene.mesh_exists);
    EXPECT_EQ(f->scene.object_count, 0u);
    EXPECT_FALSE(f->scene.views[0].images[kFront].loaded);
    EXPECT_EQ(f->tree->count(), 0u);
}

// On a changed scene, ClearScene shows its warning, and a No answer keeps the object.
TEST_F(Frame, ClearOnAChangedSceneAsksAndNoKeepsIt) {
    add_sphere();
    Script::get().answer_box(platform::IdNo);
    f->command(id::ClearScene);
    EXPECT_EQ(f->scene.object_count, 1u);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Borrar escena|¡ Aviso !\nLa escena actual será borrada.\n\n¿ Desea continuar ?"}));
}

TEST_F(Frame, TabCyclesTheAxisLocks) {
    // Starting from X and Y locked, Tab walks through Y alone, Z alone and X alone, then Y alone
    // again. Each step also has to match the pressed state of the three toolbar buttons.
    const AxisLock expected[] = {{false, true, false}, {false, false, true}, {true, false, false}, {false, true, false}};
    for (const AxisLock& e : expected) {
        key(platform::vk::Tab);
        EXPECT_EQ(f->axis_lock, e);
        EXPECT_EQ(f->toolbar->is_pressed(id::LockX), e.x);
        EXPECT_EQ(f->toolbar->is_pressed(id::LockY), e.y);
        EXPECT_EQ(f->toolbar->is_pressed(id::LockZ), e.z);
    }
}

TEST_F(Frame, ViewKeysSelectOrientationsButNotDuringADrag) {
    key('T');
    EXPECT_EQ(f->views.panes[0].cam().orientation, uint32_t(kTop));
    EXPECT_STREQ(f->views.panes[0].cam().label, "Top");
    // Top locks the X and Z axes.
    EXPECT_EQ(f->axis_lock, (AxisLock{true, false, true}));
    key(114);  // F3 acts like R
    EXPECT_EQ(f->views.panes[0].cam().orientation, uint32_t(kRight));
    // The current orientation again changes nothing, not even the axis lock.
    f->set_axis_lock({true, true, true});
    key('R');
    EXPECT_EQ(f->axis_lock, (AxisLock{true, true, true}));
    // While an object is being dragged, view keys are ignored and the orientation stays Right.
    f->interaction = ObjectMoving;
    key('F');
    EXPECT_EQ(f->views.panes[0].cam().orientation, uint32_t(kRight));
    f->interaction = SplineChosen;  // a chosen Gelspline is not a drag
    key('F');
    EXPECT_EQ(f->views.panes[0].cam().orientation, uint32_t(kFront));
}

// Each orientation keeps its own pan, so Top's pan survives a switch to Front and back to Top.
TEST_F(Frame, PanInTopSurvivesFrontAndBack) {
    key('T');
    f->views.panes[0].cam().pan[kTop] = {30, 0, -40};
    key('F');
    key('T');
    EXPECT_EQ(f->views.panes[0].cam().pan[kTop], (gelvo::Vec3{30, 0, -40}));
}

TEST_F(Frame, TrackbarSetsTheResolutionWhenReleased) {
    // Dragging alone leaves the resolution as it was. Release applies it as trackbar position plus
    // 6: 40 gives 46, and Bottom (the high end, 75) gives 81.
    f->trackbar->user_drag_to(40);
    Script::get().pump();
    EXPECT_FLOAT_EQ(f->scene.mesh_resolution, 6.0f);
    f->trackbar->user_release();
    Script::get().pump();
    EXPECT_FLOAT_EQ(f->scene.mesh_resolution, 46.0f);
    f->trackbar->user_scroll(platform::ScrollCode::Bottom);
    Script::get().pump();
    EXPECT_FLOAT_EQ(f->scene.mesh_resolution, 81.0f);
}

// ZoomRegion acts as a temporary tool. Turning it off brings back the tool it replaced, even after
// a ZoomIn in between. Clicking the active tool's button clears both the tool and the remembered
// tool.
TEST_F(Frame, ToolButtonsFollowTheSelectionRules) {
    click_tool(id::CreateGelsphere);
    EXPECT_EQ(f->tool, ToolCreateGelsphere);
    EXPECT_EQ(f->status->part_text(0), "Pulse en la vista activa para crear el nuevo objeto Gelsphere.");
    click_tool(id::ZoomRegion);
    EXPECT_EQ(f->tool, ToolZoomRegion);
    EXPECT_FALSE(f->toolbar->is_pressed(id::CreateGelsphere));
    f->command(id::ZoomIn);
    click_tool(id::ZoomRegion);  // off again: back to Gelsphere creation
    EXPECT_EQ(f->tool, ToolCreateGelsphere);
    EXPECT_TRUE(f->toolbar->is_pressed(id::CreateGelsphere));
    EXPECT_FALSE(f->toolbar->is_pressed(id::ZoomRegion));
    click_tool(id::CreateGelsphere);  // the active tool's button: no tool
    EXPECT_EQ(f->tool, ToolNone);
    EXPECT_EQ(f->saved_tool, ToolNone);
    EXPECT_EQ(f->status->part_text(0), " ");
    // Mirror is never stored as the saved tool, so turning RotateView on and off again leaves no
    // tool at all.
    click_tool(id::Mirror);
    click_tool(id::RotateView);
    click_tool(id::RotateView);
    EXPECT_EQ(f->tool, ToolNone);  // Mirror is not remembered
}

TEST_F(Frame, MaximiseAndRestore) {
    // Pane 0's quadrant rectangle, kept so the test can check it is restored exactly after
    // maximising.
    Rect quad = f->views.panes[0].outer;
    click_tool(id::Maximise);
    EXPECT_TRUE(f->views.maximised);
    EXPECT_GT(f->views.panes[0].outer.width(), quad.width());
    click_tool(id::Maximise);
    EXPECT_FALSE(f->views.maximised);
    EXPECT_EQ(f->views.panes[0].outer, quad);
    // The gap between the panes is black again.
    const platform::Bitmap& img = f->renderer.image();
    // The mask drops the top byte, so only the colour channels have to be zero in the gap just
    // right of pane 0.
    EXPECT_EQ(img.pixel(quad.right + 1, quad.top + 10) & 0xFFFFFF, 0u);
}

// A right click inside pane 3 makes it active. That pane shows the User orientation, so all three
// axes become locked.
TEST_F(Frame, RightClickActivatesAnotherPane) {
    const Rect& d = f->views.panes[3].drawing;
    Script::get().click(f->view_window, {d.left + 10, d.top + 10}, platform::headless::MouseButton::Right);
    Script::get().pump();
    EXPECT_EQ(f->views.active, 3);
    EXPECT_EQ(f->axis_lock, (AxisLock{true, true, true}));  // User
}

// The scene is saved with its sphere at x = 500. After that, only a successful open may move it to
// the origin.
TEST_F(Frame, OpenCentresTheSceneButNotWhenCancelledOrFailed) {
    add_sphere(500);
    std::string path = temp_path("open_test.gvf");
    ASSERT_EQ(save_scene(f->scene, path, f->reporter), SaveResult::Saved);
    // Cancelled: nothing moves.
    Script::get().answer_box(platform::IdYes);
    Script::get().answer_open_file(std::nullopt);
    f->command(id::Open);
    EXPECT_FLOAT_EQ(f->scene.object(0).sphere->centre.x, 500.0f);
    // A file that is not a scene: reported, nothing moves.
    std::string bad = temp_path("not_a_scene.gvf");
    FILE* fp = std::fopen(bad.c_str(), "wb");
    std::fputs("hello", fp);
    std::fclose(fp);
    Script::get().answer_box(platform::IdYes);
    Script::get().answer_open_file(bad);
    // This extra OK answers the box that reports the unreadable file.
    Script::get().answer_box(platform::IdOk);
    f->command(id::Open);
    EXPECT_FLOAT_EQ(f->scene.object(0).sphere->centre.x, 500.0f);
    // A good file: loaded and centred on the origin.
    Script::get().answer_box(platform::IdYes);
    Script::get().answer_open_file(path);
    f->command(id::Open);
    ASSERT_EQ(f->scene.object_count, 1u);
    // The loaded sphere is centred, and the file name and tree follow the new scene.
    EXPECT_NEAR(f->scene.object(0).sphere->centre.x, 0.0f, 1e-3);
    EXPECT_EQ(f->file_name, path);
    EXPECT_EQ(f->tree->count(), 1u);
}

TEST_F(Frame, CentringAnEmptySceneFramesTheDefaultBox) {
    // With no objects, every pane frames the default box, which shows as an extent of 2625.
    f->command(id::CentreAll);
    EXPECT_FLOAT_EQ(f->views.panes[0].cam().extent[kFront], 2625.0f);
    EXPECT_FLOAT_EQ(f->views.panes[2].cam().extent[kTop], 2625.0f);
}

// With RotateView, moving 10 pixels left and 4 down from the click turns the view 10 degrees about
// Y and -4 about X. The view becomes User, and the status shows the X angle.
TEST_F(Frame, RotateDragStartsFromTheFrontAnglesAndCancelRestores) {
    click_tool(id::RotateView);
    const Rect& d = f->views.panes[0].drawing;
    platform::Point c{(d.left + d.right) / 2, (d.top + d.bottom) / 2};
    Script::get().click(f->view_window, c);
    Script::get().mouse_move(f->view_window, {c.x - 10, c.y + 4});
    Script::get().pump();
    const ViewSettings& v = f->views.panes[0].cam();
    EXPECT_EQ(v.orientation, uint32_t(kUser));
    EXPECT_FLOAT_EQ(v.rotation[kUser].y, 10.0f);
    EXPECT_FLOAT_EQ(v.rotation[kUser].x, -4.0f);
    EXPECT_EQ(f->status->part_text(1), "H: -4.0");
    // A right click during the drag cancels it, bringing back Front with its label and ending the
    // interaction.
    Script::get().click(f->view_window, {c.x - 10, c.y + 4}, platform::headless::MouseButton::Right);
    Script::get().pump();
    EXPECT_EQ(v.orientation, uint32_t(kFront));
    EXPECT_STREQ(v.label, "Front");
    EXPECT_EQ(f->interaction, 0u);
}

TEST_F(Frame, HelpCommandsSayWhenNothingCanShowThem) {
    namespace fs = std::filesystem;
    // The folder is removed first, so neither the help file nor the bug report exists in the first
    // round.
    const fs::path folder = temp_path("gelvo_help_folder");
    fs::remove_all(folder);
    f->program_folder = folder.string();
    // An empty opener means nothing can open documents or addresses, so each of the three commands
    // reports failure in its own box.
    setenv("GELVO_OPENER", "", 1);  // no program opens documents or addresses
    const int commands[] = {id::Help, id::WebPage, id::BugReport};
    for (int cmd : commands) {
        Script::get().answer_box(platform::IdOk);
        f->command(cmd);
    }
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0], "Aviso|No se ha podido abrir la ayuda de Gelvo 3D:\n" + (folder / "help/gelvo3d.hlp").string());
    EXPECT_EQ(boxes()[1].rfind("Aviso|No hay ningún programa que pueda abrir la página web de Gelvo 3D.\n", 0), 0u);
    EXPECT_EQ(boxes()[2].rfind("Aviso|No se ha podido abrir el informe de errores:\n" +
                                   (folder / "Bug_Report.txt").string(), 0),
              0u);
    // With the files there and a program to open them, nothing is said.
    fs::create_directories(folder / "help");
    for (const char* name : {"help/gelvo3d.hlp", "Bug_Report.txt"}) std::ofstream(folder / name) << "Gelvo 3D\n";
    // With the files in place and an opener that exits successfully, none of the commands shows a
    // box.
    setenv("GELVO_OPENER", "true", 1);
    Script::get().clear_log();
    for (int cmd : commands) f->command(cmd);
    EXPECT_TRUE(boxes().empty());
    unsetenv("GELVO_OPENER");
    // Closes any help opened during the test, since the help sits outside the modeller that
    // TearDown destroys.
    platform::close_help();
}
