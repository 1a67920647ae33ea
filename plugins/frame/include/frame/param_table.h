// What a plug-in makes of its parameter table (qvsdk/paramtable.h): the
// block description, the panel bindings and page layout, track names,
// dimensions and defaults, all from the one table.
#pragma once

#include <string>
#include <vector>

#include "qvsdk/paramtable.h"
#include "qvsdk/reference.h"

namespace frame {

// How a page departs from table order: the rows it shows, in its order, and
// controls of its own after them (map buttons, switches, ...).
struct PageLayout {
    const int* rows = nullptr;  // null: every row with a control, in table order
    int row_count = 0;
    const DialogItem* extra = nullptr;
    int extra_count = 0;
};

class Params {
public:
    // Made at library load from a constant table; lives with the library.
    Params(const ParamTable& table, const char* dialog_name, const PageLayout& page = {});

    const ParamTable& table() const { return m_table; }
    const ParamDef& row(int index) const { return m_table.rows[index]; }
    int count() const { return m_table.count; }
    const ParamBlockDescID* desc() const { return m_desc.data(); }
    const ParamVersionDesc& version_desc() const { return m_version; }
    // Bindings of every row shown on the panel, by index, in table order.
    const ParamUIDesc* ui() const { return m_ui.data(); }
    int ui_count() const { return int(m_ui.size()); }
    // The page: per row its label (a group first where the group changes),
    // then its controls; then the layout's own controls.
    const DialogTemplate* dialog() const { return &m_dialog; }

    // By id (the first row with it): "" and defaultDim outside the table.
    const char* track_name(int id) const;
    ParamDimension* dim(int id) const;
    // The row with this spinner, edit, check box, swatch or list id, or -1.
    int row_of_control(int ctrl) const;

    // Writes every default at time 0.
    void write_defaults(IParamBlock* pb) const;
    // Writes row i's default at time 0.
    void write_default(IParamBlock* pb, int i) const;
    // Makes the block, holds it as reference `which` of maker, reports
    // through assert1 (line, source) when the reference does not hold it,
    // and writes the defaults.
    IParamBlock* make_block(ReferenceMaker* maker, int line, const char* source, int which = 0) const;

private:
    void add_dialog_items(const ParamDef& r, const ParamDef* before);

    ParamTable m_table;
    std::vector<ParamBlockDescID> m_desc;
    ParamVersionDesc m_version;
    std::vector<ParamUIDesc> m_ui;
    std::vector<std::string> m_texts;  // stable storage for split item texts
    std::vector<DialogItem> m_items;
    DialogTemplate m_dialog;
};

}  // namespace frame
