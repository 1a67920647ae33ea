// Every built plug-in library against what the host expects of it: the four
// exports, the version word, null past the class count, and for each class
// its parameter table against its block and its panel. Libraries are found
// in the plug-in folder; each needs a row in kExpected.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "plugin_fixture.h"
#include "qvsdk/host/core.h"
#include "qvsdk/hold.h"
#include "qvsdk/interface.h"
#include "qvsdk/paramtable.h"

namespace {

// One row per library file: the file name, the exact text LibDescription must return, and the
// class names LibClassDesc must give, in index order; the length of classes is also the class
// count the library must report.
struct Expected {
    const char* file;
    const char* description;
    std::vector<const char*> classes;
};

// Rows are matched by exact file name, and EveryBuiltLibraryHasARow fails both when a built file
// has no row and when a row names a file that was not built, so adding or dropping a library means
// editing this table. Two texture rows share the description and the class name at index 0.
const Expected kExpected[] = {
    {"twistloop.dlo", "twistloop Object Plugin (more in plugins/README.md)", {"twistloop"}},
    {"fuzzgrain.dlt", "skinflux Texture", {"You Shouldn't See This Perturb", "fuzzgrain V1.01"}},
    {"Roza.dlt", "skinflux Texture", {"You Shouldn't See This Perturb", "Vevorerid V1.01"}},
    {"roller.dlc", "Roll along Path Controller. (more in plugins/README.md)", {"Roll Along Path"}},
    {"knotcube.dlo", "knotcube Procedural Object. (more in plugins/README.md)", {"knotcube"}},
    {"studbrick.dlo", "Brikko 1.11 made by Ostvik Animation AB. (more in plugins/README.md)", {"Brikko"}},
    {"Vovede.dlo", "Vovede Object Plugin. (more in plugins/README.md)", {"Vovede"}},
    {"lag.dlm", "Default modifiers.", {"Lag Mod"}},
    {"runway.dlm", "Selfintersecting spline modifier. (more in plugins/README.md)", {"runway"}},
};

// A folder entry counts as a library only when its extension, dot included, matches one of these
// exactly; every other file is ignored.
const std::set<std::string> kExtensions = {".dlo", ".dlm", ".dlc", ".dlt", ".flt", ".dlu", ".dli"};

// Returns bare file names, not paths, sorted so that the order of tests and of failure output does
// not follow directory iteration order. std::filesystem::directory_iterator throws if
// QV_PLUGIN_DIR cannot be opened.
std::vector<std::string> built_libraries() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(QV_PLUGIN_DIR))
        if (kExtensions.count(e.path().extension().string())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Linear scan by exact name; nullptr when the file has no row.
const Expected* expected_for(const std::string& file) {
    for (const Expected& e : kExpected)
        if (file == e.file) return &e;
    return nullptr;
}

// The first reference that is an IParamBlock, or nullptr when none is; only this first block is
// checked against the class's table.
IParamBlock* block_of(ReferenceTarget* t) {
    for (int i = 0; i < t->NumRefs(); ++i)
        if (auto* pb = dynamic_cast<IParamBlock*>(t->GetReference(i))) return pb;
    return nullptr;
}

HWND find_control(int id) {
    for (const auto& page : host_core()->pages())
        if (HWND c = GetDlgItem(page.get(), id)) return c;
    return nullptr;
}

// Reads at time 0, first as a float; if that read fails it reads a Point3. A float comes back as
// (f, 0, 0), so scalar checks compare .x and colour or point checks compare the whole value.
Point3 value_at(IParamBlock* pb, int i) {
    Interval iv = FOREVER;
    float f = 0;
    Point3 p;
    if (pb->GetValue(param_index(i), 0, f, iv)) return Point3(f, 0, 0);
    pb->GetValue(param_index(i), 0, p, iv);
    return p;
}

// What the panel shows for a stored value.
float shown(const ParamDef& r, float stored) {
    // A one_minus row shows the complement without any dimension conversion, e.g. stored 0.2 shows
    // 0.8; other rows go through their dimension's Convert.
    return r.one_minus ? 1.0f - stored : GetParamDim(r.dim)->Convert(stored);
}

// ASSERT failures here end only this helper, not the calling test. The block's version and
// parameter count must match the table, then each row is compared by index for type, id and
// animatable flag.
void check_block(const ParamTable& table, IParamBlock* pb, ReferenceTarget* obj) {
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->GetVersion(), table.version);
    ASSERT_EQ(pb->NumParams(), table.count);
    for (int i = 0; i < table.count; ++i) {
        const ParamDef& r = table.rows[i];
        SCOPED_TRACE(r.name);
        const ParamBlockDescID d = pb->GetDesc(i);
        EXPECT_EQ(d.type, r.type);
        EXPECT_EQ(d.id, r.id);
        EXPECT_EQ(bool(d.animatable), bool(r.animatable));
        // GetParameterName takes an id, so the name is checked only when that id maps back to this
        // same index.
        if (pb->IDtoIndex(r.id) == i) {
            EXPECT_EQ(obj->GetParameterName(int(r.id)), r.name);
        }
        // Rows flagged no_default skip the value check; others must equal the default exactly, in
        // all three components for colours and points.
        if (r.no_default) continue;
        const Point3 v = value_at(pb, i);
        EXPECT_EQ(v.x, r.def[0]);
        if (r.type == TYPE_RGBA || r.type == TYPE_POINT3) {
            EXPECT_EQ(v, Point3(r.def[0], r.def[1], r.def[2]));
        }
    }
}

// The panel shows the block's values, and a user's change reaches the block.
void check_panel(const ParamTable& table, IParamBlock* pb) {
    for (int i = 0; i < table.count; ++i) {
        const ParamDef& r = table.rows[i];
        if (r.ui == UI_NONE) continue;
        SCOPED_TRACE(r.name);
        // Spinners are found by ctrl[1], every other kind by ctrl[0]; each page is searched in
        // turn and the first match wins.
        HWND c = find_control(r.ui == UI_SPINNER ? r.ctrl[1] : r.ctrl[0]);
        ASSERT_NE(c, nullptr) << "control " << r.ctrl[0] << " is not on any page";
        // Simulated input goes to the control's own page.
        HWND page = c->parent;
        switch (r.ui) {
        case UI_SPINNER: {
            EXPECT_EQ(c->kind, DLG_SPINNER);
            EXPECT_EQ(c->low, r.low);
            EXPECT_EQ(c->high, r.high);
            if (r.step > 0) {
                EXPECT_EQ(c->scale, r.step);
            }
            EXPECT_EQ(c->value, shown(r, value_at(pb, i).x));
            // The new value sits a quarter of the way up the range, e.g. low 0 and high 100 give
            // 25. Integer spinners are compared with the rounded value, and the tolerance is 1e-3
            // of the value's size, but never below 1e-3.
            const float want = r.low + (r.high - r.low) * 0.25f;
            ASSERT_TRUE(panel_set_spinner(page, c->id, want));
            const float stored = value_at(pb, i).x;
            EXPECT_NEAR(shown(r, stored), c->is_int ? std::round(want) : want, 1e-3f * std::max(1.0f, std::fabs(want)));
            break;
        }
        case UI_CHECKBOX:
            EXPECT_EQ(c->kind, DLG_CHECKBOX);
            // A click flips the box, so the stored value must follow the new checked state as 1 or
            // 0.
            ASSERT_TRUE(panel_click(page, c->id));
            EXPECT_EQ(value_at(pb, i).x, c->checked ? 1.0f : 0.0f);
            break;
        case UI_RADIO: {
            int n = 0;
            while (n < kMaxParamControls && r.ctrl[n]) ++n;
            ASSERT_TRUE(panel_click(page, r.ctrl[n - 1]));
            EXPECT_EQ(value_at(pb, i).x, float(n - 1));
            break;
        }
        case UI_SWATCH:
            EXPECT_EQ(c->kind, DLG_COLORSWATCH);
            EXPECT_EQ(Point3(c->color.r, c->color.g, c->color.b), value_at(pb, i));
            // The swatch must first show the block's colour; then a colour with three different
            // components is set and must come back exactly.
            ASSERT_TRUE(panel_set_color(page, c->id, Color(0.25f, 0.5f, 0.75f)));
            EXPECT_EQ(value_at(pb, i), Point3(0.25f, 0.5f, 0.75f));
            break;
        case UI_DROPDOWN:
            EXPECT_EQ(c->kind, DLG_DROPDOWN);
            ASSERT_FALSE(c->items.empty());
            // Selecting the last item must store that item's index.
            ASSERT_TRUE(panel_select(page, c->id, int(c->items.size()) - 1));
            EXPECT_EQ(value_at(pb, i).x, float(c->items.size() - 1));
            break;
        case UI_NONE: break;
        }
    }
}

void check_class(ClassDesc* d, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->ClassName(), name);
    // The holder references the instance so it is freed when the holder goes out of scope at the
    // end of the check.
    plugin_test::Holder holder;
    auto* obj = dynamic_cast<ReferenceTarget*>(d->Create(FALSE));
    ASSERT_NE(obj, nullptr);
    holder.hold(obj);
    IParamBlock* pb = block_of(obj);
    const ParamTable* table = d->GetParamTable();
    // A class with no table must own no block.
    if (!table) {
        EXPECT_EQ(pb, nullptr) << "a block without a table";
        return;
    }
    check_block(*table, pb, obj);
    CoreInterface* ip = host_core();
    // The panel is opened on the host core, checked, then closed with END_EDIT_REMOVEUI. Every
    // page must be gone afterwards, and theHold.Clear discards the undo records made by the
    // simulated edits.
    obj->BeginEditParams(ip, 0, nullptr);
    check_panel(*table, pb);
    obj->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    theHold.Clear();
    EXPECT_TRUE(ip->pages().empty()) << "end-edit left pages open";
}

TEST(AllPlugins, EveryBuiltLibraryHasARow) {
    const std::vector<std::string> built = built_libraries();
    for (const std::string& f : built) EXPECT_NE(expected_for(f), nullptr) << f << " needs a row in kExpected";
    for (const Expected& e : kExpected)
        EXPECT_TRUE(std::count(built.begin(), built.end(), e.file)) << e.file << " was not built";
}

TEST(AllPlugins, ExportsVersionClassesTablesBlocksAndPanels) {
    for (const std::string& file : built_libraries()) {
        SCOPED_TRACE(file);
        const Expected* e = expected_for(file);
        // Libraries with no row are skipped here; EveryBuiltLibraryHasARow reports them.
        if (!e) continue;
        void* h = plugin_test::load(file);
        ASSERT_NE(h, nullptr) << dlerror();
        auto desc = reinterpret_cast<const TCHAR* (*)()>(dlsym(h, "LibDescription"));
        auto count = reinterpret_cast<int (*)()>(dlsym(h, "LibNumberClasses"));
        auto cls = reinterpret_cast<ClassDesc* (*)(int)>(dlsym(h, "LibClassDesc"));
        auto version = reinterpret_cast<ULONG (*)()>(dlsym(h, "LibVersion"));
        ASSERT_TRUE(desc && count && cls && version);
        // Per its message, the library must not export this frame symbol.
        EXPECT_EQ(dlsym(h, "_ZN5frame8instanceEv"), nullptr) << "the frame stays inside the library";
        EXPECT_STREQ(desc(), e->description);
        EXPECT_EQ(version(), VERSION_QVSUITE);
        ASSERT_EQ(count(), int(e->classes.size()));
        // The index equal to the count and index -1 must both give null.
        EXPECT_EQ(cls(count()), nullptr);
        EXPECT_EQ(cls(-1), nullptr);
        for (int i = 0; i < count(); ++i) check_class(cls(i), e->classes[size_t(i)]);
    }
}

}  // namespace
