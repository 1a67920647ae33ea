/*
 * Builds, from a static table of rows, what the parameter-block API needs: block descriptions,
 * control bindings for the parameter map, a generated dialog template and a version description.
 * It also answers lookups by id or by control. The constructor fills its vectors first and only
 * then points the version and dialog records at their data, so those vectors must not change after
 * construction. make_block creates a block, attaches it to a reference maker and writes the row
 * defaults.
 */
#include "frame/param_table.h"

#include <deque>

#include "qvsdk/assert.h"

namespace frame {
namespace {

// Counts the filled control slots up to the first zero, with at most kMaxParamControls.
int control_count(const ParamDef& r) {
    int n = 0;
    while (n < kMaxParamControls && r.ctrl[n] != 0) ++n;
    return n;
}

// A spinner binds its edit and spinner pair (ctrl[0], ctrl[1]). Every other kind passes all n
// controls, and any kind that is not radio, swatch or dropdown becomes a single check box. The
// index is set to the row index, so two rows that share an id are still bound to separate entries.
ParamUIDesc binding(const ParamDef& r, int index) {
    const int n = control_count(r);
    ParamUIDesc d = r.ui == UI_SPINNER
                        ? ParamUIDesc(r.id, r.spin, r.ctrl[0], r.ctrl[1], r.low, r.high, r.step, GetParamDim(r.dim))
                        : ParamUIDesc(r.id, r.ui == UI_RADIO      ? TYPE_RADIO
                                            : r.ui == UI_SWATCH   ? TYPE_COLORSWATCH
                                            : r.ui == UI_DROPDOWN ? TYPE_DROPDOWN
                                                                  : TYPE_SINGLECHEKBOX,
                                      r.ctrl, n);
    d.index = index;
    return d;
}

// Splits on newlines: "Dots\nTicks" gives {"Dots", "Ticks"}. A trailing newline adds no empty last
// piece, but empty pieces in the middle are kept ("a\n\nb" gives "a", "", "b").
std::vector<std::string> split(const char* text) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') out.push_back(cur), cur.clear();
        else cur += *c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Texts must outlive the template: a deque keeps them where they are.
std::deque<std::string>& text_store() {
    static std::deque<std::string> store;
    return store;
}

}  // namespace

Params::Params(const ParamTable& table, const char* dialog_name, const PageLayout& page)
    : m_table(table), m_version{nullptr, table.count, table.version}, m_dialog{dialog_name, nullptr, 0} {
    for (int i = 0; i < table.count; ++i) {
        const ParamDef& r = table.rows[i];
        m_desc.push_back({r.type, nullptr, r.animatable, r.id});
        if (r.ui != UI_NONE) m_ui.push_back(binding(r, i));
    }
    // The previous row shown on the page, so that a group heading appears only when the group
    // changes.
    const ParamDef* before = nullptr;
    // page.rows picks and orders the rows for the dialog; without it, every row is taken in table
    // order.
    for (int k = 0; k < (page.rows ? page.row_count : table.count); ++k) {
        const ParamDef& r = table.rows[page.rows ? page.rows[k] : k];
        if (r.ui == UI_NONE) continue;
        add_dialog_items(r, before);
        before = &r;
    }
    m_items.insert(m_items.end(), page.extra, page.extra + page.extra_count);
    // The pointers are taken after all push_backs, because vector growth would move the data.
    m_version.desc = m_desc.data();
    m_dialog.items = m_items.data();
    m_dialog.count = int(m_items.size());
}

void Params::add_dialog_items(const ParamDef& r, const ParamDef* before) {
    // With the test table this yields "Main" before Size and "Look" before Tint, and no second
    // heading for the later Size row in "Look".
    if (*r.group && (!before || std::string(before->group) != r.group)) m_items.push_back({0, DLG_GROUP, r.group});
    switch (r.ui) {
    case UI_SPINNER:
        m_items.push_back({0, DLG_STATIC, r.label});
        m_items.push_back({r.ctrl[0], DLG_EDIT, ""});
        m_items.push_back({r.ctrl[1], DLG_SPINNER, ""});
        break;
    case UI_CHECKBOX: m_items.push_back({r.ctrl[0], DLG_CHECKBOX, r.label}); break;
    case UI_SWATCH:
        m_items.push_back({0, DLG_STATIC, r.label});
        m_items.push_back({r.ctrl[0], DLG_COLORSWATCH, ""});
        break;
    case UI_DROPDOWN:
        m_items.push_back({0, DLG_STATIC, r.label});
        m_items.push_back({r.ctrl[0], DLG_DROPDOWN, r.items});
        break;
    case UI_RADIO: {
        if (*r.label) m_items.push_back({0, DLG_STATIC, r.label});
        // One radio item per control, each labelled by the matching piece of items; controls
        // beyond the pieces get empty text.
        const std::vector<std::string> texts = split(r.items);
        for (int k = 0; k < control_count(r); ++k) {
            const char* t = "";
            // The text lives in text_store, so its c_str stays valid after texts is destroyed.
            if (size_t(k) < texts.size()) t = text_store().emplace_back(texts[size_t(k)]).c_str();
            m_items.push_back({r.ctrl[k], DLG_RADIO, t});
        }
        break;
    }
    case UI_NONE: break;
    }
}

// The first row with the id wins. An unknown id gives "".
const char* Params::track_name(int id) const {
    for (int i = 0; i < count(); ++i)
        if (int(row(i).id) == id) return row(i).name;
    return "";
}

// An unknown id gives defaultDim.
ParamDimension* Params::dim(int id) const {
    for (int i = 0; i < count(); ++i)
        if (int(row(i).id) == id) return GetParamDim(row(i).dim);
    return defaultDim;
}

// A control id of 0 never matches, because 0 marks the end of a row's controls.
int Params::row_of_control(int ctrl) const {
    for (int i = 0; ctrl != 0 && i < count(); ++i)
        for (int k = 0; k < control_count(row(i)); ++k)
            if (row(i).ctrl[k] == ctrl) return i;
    return -1;
}

void Params::write_defaults(IParamBlock* pb) const {
    for (int i = 0; i < count(); ++i) write_default(pb, i);
}

// Scalar rows take def[0]; other rows take def[0..2] as a Point3. Rows marked no_default, and a
// null block, are left alone.
void Params::write_default(IParamBlock* pb, int i) const {
    const ParamDef& r = row(i);
    if (!pb || r.no_default) return;
    if (r.type == TYPE_INT || r.type == TYPE_FLOAT) pb->SetValue(param_index(i), 0, r.def[0]);
    else pb->SetValue(param_index(i), 0, Point3(r.def[0], r.def[1], r.def[2]));
}

IParamBlock* Params::make_block(ReferenceMaker* maker, int line, const char* source, int which) const {
    IParamBlock* pb = CreateParameterBlock(desc(), count(), m_table.version);
    // When the reference cannot be made, the new block is deleted.
    if (pb && maker->MakeRefByID(FOREVER, which, pb) != REF_SUCCEED) {
        pb->DeleteThis();
        pb = nullptr;
    }
    // Also checks that the maker really stored this block. On failure, assert1 reports it and no
    // defaults are written.
    if (!pb || maker->GetReference(which) != pb) {
        assert1(line, source);
        return nullptr;
    }
    write_defaults(pb);
    return pb;
}

}  // namespace frame
