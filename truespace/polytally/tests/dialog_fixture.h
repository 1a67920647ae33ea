// A headless host with a scene, the plug-in's dialog and its message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/ui.h"
#include "plugin.h"
#include "tsx/host.h"

namespace polytally::test {

// Six quads over eight corners from the origin to size: surface area 6 * size squared and a volume
// of magnitude size cubed, e.g. 24 and 8 for size 2.
inline tshost::PolyMesh cube_mesh(float size = 1) {
    tshost::PolyMesh m;
    m.vxs = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0},
             {0, 0, size}, {size, 0, size}, {size, size, size}, {0, size, size}};
    m.faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    return m;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static runs once per process, pointing the headless desktop at a fresh temporary
        // directory before the first init; if mkdtemp fails the variable is left unset.
        static const bool root = [] {
            char tmpl[] = "/tmp/tsx_dialog_XXXXXX";
            if (mkdtemp(tmpl))
                setenv("GELVO_DESKTOP_ROOT", tmpl, 1);
            return true;
        }();
        (void)root;
        platform::init();
        ASSERT_EQ(platform::backend(), platform::BackendKind::Headless);
        script().reset();
        // Scripted UI failures are collected in failures instead of stopping the run.
        script().set_failure_handler([this](const std::string& what) { failures.push_back(what); });
        tshost::reset_scene();
        MeasureDialog& d = measure_dialog();
        // The dialog lives in static plug-in state across tests, so its fields return to the
        // defaults.
        d.area = d.volume = 0;
        d.target = 1;
        d.unit = "Meters";
    }
    void TearDown() override {
        // deactivate closes only an active dialog; the explicit close covers one opened without
        // being marked active.
        deactivate();
        measure_dialog().close();
        platform::shutdown();
        script().reset();
        tshost::reset_scene();
    }
    static platform::headless::Script& script() { return platform::headless::Script::get(); }

    tsxGNODE* select_mesh(const tshost::PolyMesh& mesh, tshost::Placement where = {}) {
        tsxGNODE* n = tshost::add_polyhedron("mesh", mesh, where);
        tshost::select(n);
        return n;
    }
    platform::Dialog* dialog() { return measure_dialog().window(); }
    std::string field(int id) { return dialog()->item_text(id); }
    void press(int id) {
        dialog()->item_as<platform::Button>(id)->user_click();
        // Pumping lets queued messages reach the handler before the test checks results.
        script().pump();
    }
    void type_target(const std::string& text) {
        auto* e = dialog()->item_as<platform::Edit>(IdTarget);
        // Selecting all first makes the typed text replace the old target instead of joining it.
        e->select_all();
        e->user_type(text);
    }
    void choose_unit(const std::string& name) {
        auto* list = dialog()->item_as<platform::ComboBox>(IdUnits);
        list->user_select(list->find(name));
        script().pump();
    }
    std::vector<std::string> box_texts() {
        std::vector<std::string> out;
        for (const auto& b : script().boxes())
            out.push_back(b.text);
        return out;
    }

    std::vector<std::string> failures;
};

} // namespace polytally::test
