/*
 * Checks Params against a table that uses every control kind, two rows sharing an id and a row
 * kept only in the block. It covers the descriptions, bindings, names, dimensions, control lookup,
 * generated dialog, block defaults, and that edits on the host page write the right entries. Owner
 * is a minimal reference maker holding one block.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "frame/param_table.h"
#include "qvsdk/host/core.h"
#include "qvsdk/interface.h"

namespace {

enum { ID_SIZE = 0, ID_ON = 1, ID_MODE = 2, ID_TINT = 3, ID_SHAPE = 4, ID_SPARE = 5 };

// Every kind of row, two rows sharing id 0 (addressed by index), and a row
// kept in the block only.
constexpr ParamDef kRows[] = {
    {.id = ID_SIZE, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Size", .label = "Size:", .dim = DIM_PERCENT,
     .def = {0.5f}, .ui = UI_SPINNER, .low = 0, .high = 200, .step = 1, .ctrl = {101, 102}, .group = "Main"},
    {.id = ID_ON, .type = TYPE_INT, .animatable = FALSE, .name = "On", .label = "Enabled", .def = {1},
     .ui = UI_CHECKBOX, .ctrl = {103}, .group = "Main"},
    {.id = ID_MODE, .type = TYPE_INT, .animatable = FALSE, .name = "Mode", .def = {1}, .ui = UI_RADIO,
     .ctrl = {104, 105, 106}, .items = "Dots\nTicks\nStrands", .group = "Main"},
    {.id = ID_TINT, .type = TYPE_RGBA, .animatable = TRUE, .name = "Tint", .label = "Tint", .def = {0.1f, 0.2f, 0.3f},
     .ui = UI_SWATCH, .ctrl = {107}, .group = "Look"},
    {.id = ID_SHAPE, .type = TYPE_INT, .animatable = FALSE, .name = "Shape", .label = "Shape:", .def = {2},
     .ui = UI_DROPDOWN, .ctrl = {108}, .items = "Six Point\nTriangle\nFacing", .group = "Look"},
    {.id = ID_SIZE, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Size 2", .label = "Size:", .def = {7},
     .ui = UI_SPINNER, .low = 0, .high = 10, .ctrl = {109, 110}, .group = "Look"},
    {.id = ID_SPARE, .type = TYPE_FLOAT, .animatable = FALSE, .name = "Spare", .no_default = true},
};
const ParamTable kTable{kRows, int(std::size(kRows)), 3};

struct Owner : ReferenceMaker {
    IParamBlock* pb = nullptr;
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return pb; }
    void SetReference(int, ReferenceTarget* r) override { pb = dynamic_cast<IParamBlock*>(r); }
    // Drops its reference to the block on destruction.
    ~Owner() override { DeleteAllRefsFromMe(); }
};

float at(IParamBlock* pb, int index) {
    float f = -1;
    Interval iv = FOREVER;
    pb->GetValue(param_index(index), 0, f, iv);
    return f;
}

TEST(ParamTable, DescriptionPageNamesAndDefaultsComeFromTheRows) {
    const frame::Params params(kTable, "IDD_TEST");
    ASSERT_EQ(params.count(), 7);
    EXPECT_EQ(params.version_desc().version, 3u);
    EXPECT_EQ(params.desc()[5].id, DWORD(ID_SIZE));
    EXPECT_EQ(params.desc()[3].type, TYPE_RGBA);
    // Six bindings, because the Spare row has no control.
    EXPECT_EQ(params.ui_count(), 6);
    // The second Size row's binding keeps its row index, 5.
    EXPECT_EQ(params.ui()[5].index, 5);
    EXPECT_STREQ(params.track_name(ID_SIZE), "Size");  // the first row with the id
    EXPECT_STREQ(params.track_name(9), "");
    // DIM_PERCENT maps to stdPercentDim.
    EXPECT_EQ(params.dim(ID_SIZE), stdPercentDim);
    EXPECT_EQ(params.dim(9), defaultDim);
    // Control 110 is the spinner of the second Size row.
    EXPECT_EQ(params.row_of_control(110), 5);
    EXPECT_EQ(params.row_of_control(999), -1);

    std::vector<std::string> page;
    for (int i = 0; i < params.dialog()->count; ++i) page.push_back(params.dialog()->items[i].text);
    // A spinner adds label, edit and spinner; Mode has no label, only its three radios; and "Look"
    // starts the second group. The dropdown keeps its items unsplit, and the last Size row adds no
    // heading. That makes 16 items in all.
    EXPECT_EQ(page, (std::vector<std::string>{"Main", "Size:", "", "", "Enabled", "Dots", "Ticks", "Strands", "Look",
                                              "Tint", "", "Shape:", "Six Point\nTriangle\nFacing", "Size:", "", ""}));

    Owner o;
    ASSERT_NE(params.make_block(&o, __LINE__, __FILE__), nullptr);
    EXPECT_EQ(at(o.pb, 0), 0.5f);
    // Index 2 is Mode, with default 1.
    EXPECT_EQ(at(o.pb, 2), 1.0f);
    EXPECT_EQ(at(o.pb, 5), 7.0f);
    // Spare is marked no_default.
    EXPECT_EQ(at(o.pb, 6), 0.0f);  // never written
    Color c;
    Interval iv = FOREVER;
    // ID_TINT is 3, which is also the Tint row's index.
    o.pb->GetValue(ID_TINT, 0, c, iv);
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f));
}

TEST(ParamTable, EveryKindOfControlShowsAndWritesItsEntry) {
    const frame::Params params(kTable, "IDD_TEST");
    Owner o;
    params.make_block(&o, __LINE__, __FILE__);
    CoreInterface* ip = host_core();
    IParamMap* map = CreateCPParamMap(params.ui(), params.ui_count(), o.pb, ip, nullptr, params.dialog(), "Test", 0);
    ASSERT_NE(map, nullptr);
    HWND page = map->GetHWnd();
    // The stored 0.5 shows as 50 percent.
    EXPECT_EQ(GetDlgItem(page, 102)->value, 50.0f);  // shown in percent
    EXPECT_TRUE(GetDlgItem(page, 103)->checked);
    // Mode 1 checks the second radio, 105.
    EXPECT_TRUE(GetDlgItem(page, 105)->checked);
    EXPECT_EQ(GetDlgItem(page, 107)->color, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(GetDlgItem(page, 108)->value, 2.0f);
    EXPECT_EQ(GetDlgItem(page, 108)->items, (std::vector<std::string>{"Six Point", "Triangle", "Facing"}));
    EXPECT_EQ(GetDlgItem(page, 110)->value, 7.0f);

    // The shared id does not matter: only index 5 changes.
    EXPECT_TRUE(panel_set_spinner(page, 110, 3.0f));  // the second id-0 entry only
    EXPECT_EQ(at(o.pb, 5), 3.0f);
    EXPECT_EQ(at(o.pb, 0), 0.5f);
    EXPECT_TRUE(panel_set_spinner(page, 102, 150.0f));
    // 150 percent is stored as 1.5.
    EXPECT_EQ(at(o.pb, 0), 1.5f);
    EXPECT_TRUE(panel_click(page, 103));
    // The click turns On from 1 to 0.
    EXPECT_EQ(at(o.pb, 1), 0.0f);
    EXPECT_TRUE(panel_click(page, 106));
    // The third radio stores 2.
    EXPECT_EQ(at(o.pb, 2), 2.0f);
    EXPECT_TRUE(panel_set_color(page, 107, Color(1, 0.5f, 0)));
    Color c;
    Interval iv = FOREVER;
    o.pb->GetValue(ID_TINT, 0, c, iv);
    EXPECT_EQ(c, Color(1, 0.5f, 0));
    EXPECT_TRUE(panel_select(page, 108, 0));
    EXPECT_EQ(at(o.pb, 4), 0.0f);
    // Item 3 is past the three entries, so the selection is refused.
    EXPECT_FALSE(panel_select(page, 108, 3));
    DestroyCPParamMap(map);
    // Destroying the map also removes its page.
    EXPECT_TRUE(ip->pages().empty());
}

}  // namespace
