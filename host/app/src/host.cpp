/*
 * Holds the plug-in load report, the scene, a SceneInterface bound to that scene, the one object
 * whose panels are open, and the scene's lights. Plug-ins load in the constructor, and the
 * destructor resets the scene. Callers create an instance by class name, reach existing items
 * through resolve paths, and change parameter blocks with set_param. Loading and resetting first
 * close the open edit and clear the undo hold and the node selection, and only then change the
 * scene.
 */
#include "host.h"

#include <cstdlib>
#include <sstream>

#include "json.h"
#include "qvsdk/hold.h"

namespace qvhost {

// Succeeds only when strtod used up the whole string: "1.5" gives 1.5, while "1.5x" and "" fail.
bool parse_number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// Needs exactly three comma-separated numbers: "1,2,3" passes, "1,2" fails at the third getline,
// and "1,2,3,4" fails at the extra-part check below.
bool parse_point(const std::string& s, Point3& p) {
    std::stringstream in(s);
    std::string part;
    double c[3];
    for (int i = 0; i < 3; ++i)
        if (!std::getline(in, part, ',') || !parse_number(part, c[i])) return false;
    if (std::getline(in, part, ',')) return false;
    p = Point3(c[0], c[1], c[2]);
    return true;
}

// Looks only one level deep: t itself, then its direct references in index order.
IParamBlock* block_of(ReferenceTarget* t) {
    if (!t) return nullptr;
    if (auto* pb = dynamic_cast<IParamBlock*>(t)) return pb;
    for (int i = 0; i < t->NumRefs(); ++i)
        if (auto* pb = dynamic_cast<IParamBlock*>(t->GetReference(i))) return pb;
    return nullptr;
}

Host::Host(const std::string& plugin_dir) { m_report = load_plugins(plugin_dir); }

Host::~Host() { reset(); }

SceneTimes Host::times() {
    return SceneTimes{m_core.GetTime(), GetAnimStart(), GetAnimEnd()};
}

void Host::set_times(const SceneTimes& t) {
    m_core.SetTime(t.now);
    SetAnimRange(t.start, t.end);
}

// Returns null with err set when the name is unknown, when Create throws or returns null, or when
// the result is not a ReferenceTarget.
ReferenceTarget* Host::create(const std::string& class_name, std::string& err) {
    ClassDesc* d = ClassDirectory::instance().find(class_name);
    if (!d) {
        err = "no class named \"" + class_name + "\"";
        return nullptr;
    }
    Animatable* a = nullptr;
    try {
        a = d->Create(FALSE);
    } catch (...) {
        a = nullptr;
    }
    auto* t = dynamic_cast<ReferenceTarget*>(a);
    // An Animatable that is not a ReferenceTarget cannot be returned, so it is deleted here.
    if (a && !t) a->DeleteThis();
    if (!t) err = "could not create \"" + class_name + "\"";
    return t;
}

// The first segment names a scene item, and each later segment is a reference index. "box/0" is
// reference 0 of the item "box". A bad index, an index out of range or a null reference part way
// along gives null.
ReferenceTarget* Host::resolve(const std::string& path) const {
    std::stringstream in(path);
    std::string part;
    std::getline(in, part, '/');
    ReferenceTarget* t = m_scene.find(part);
    while (t && std::getline(in, part, '/')) {
        double i = 0;
        if (!parse_number(part, i) || i < 0 || i >= t->NumRefs()) return nullptr;
        t = t->GetReference(int(i));
    }
    return t;
}

// Point text is tried before a single number, so "1,2,3" sets a Point3 and "2" sets a float.
bool Host::set_param(ReferenceTarget* t, DWORD id, const std::string& value, TimeValue time, std::string& err) {
    IParamBlock* pb = block_of(t);
    if (!pb || !pb->HasParam(id)) {
        err = "no parameter " + std::to_string(id);
        return false;
    }
    Point3 p;
    double v = 0;
    bool ok = false;
    if (parse_point(value, p)) ok = pb->SetValue(id, time, p);
    else if (parse_number(value, v)) ok = pb->SetValue(id, time, float(v));
    if (!ok) err = "bad value \"" + value + "\" for parameter " + std::to_string(id);
    if (ok && m_editing) {
        // Keep an open panel in step, as the host's own edits do.
        Animatable* a = m_editing;
        end_edit();
        begin_edit(a);
    }
    return ok;
}

// Only one object is edited at a time, so any open edit is closed first. A null argument just
// closes it.
void Host::begin_edit(Animatable* a, ULONG flags) {
    end_edit();
    if (!a) return;
    m_editing = a;
    a->BeginEditParams(&core(), flags, nullptr);
}

// m_editing is cleared before EndEditParams, so an end_edit reached again from that callback stops
// at the guard.
void Host::end_edit() {
    if (!m_editing) return;
    Animatable* a = m_editing;
    m_editing = nullptr;
    a->EndEditParams(&core(), END_EDIT_REMOVEUI, nullptr);
    core().ClearPickMode();
}

namespace {
// Gives "?" for a kind not listed here.
const char* kind_name(DialogItemKind k) {
    switch (k) {
    case DLG_STATIC: return "label";
    case DLG_GROUP: return "group";
    case DLG_EDIT: return "edit";
    case DLG_SPINNER: return "spinner";
    case DLG_BUTTON: return "button";
    case DLG_CHECKBOX: return "checkbox";
    case DLG_RADIO: return "radio";
    case DLG_COLORSWATCH: return "color";
    case DLG_DROPDOWN: return "list";
    }
    return "?";
}

// Every control gets id, kind, text and enabled. Other fields appear only for their kinds; a
// spinner, for example, adds value, low, high, step (taken from scale) and int.
std::string control_json(const Window& c) {
    JsonObject o;
    o.num("id", c.id).str("kind", kind_name(c.kind)).str("text", c.text).add("enabled", c.enabled ? "true" : "false");
    if (c.kind == DLG_CHECKBOX || c.kind == DLG_RADIO) o.add("checked", c.checked ? "true" : "false");
    if (c.kind == DLG_SPINNER)
        o.num("value", c.value).num("low", c.low).num("high", c.high).num("step", c.scale).add("int", c.is_int ? "true" : "false");
    if (c.kind == DLG_COLORSWATCH) o.add("color", json_point(Point3(c.color.r, c.color.g, c.color.b)));
    if (c.kind == DLG_DROPDOWN) o.num("selected", c.value);
    if (c.kind == DLG_BUTTON && c.highlight_set) o.add("highlight", json_hex(c.highlight));
    return o.text();
}
}  // namespace

// Gives one object per open page, in the interface's page order, with that page's controls in
// child order.
std::string Host::panels_json() const {
    std::vector<std::string> pages;
    for (const auto& p : m_core.pages()) {
        std::vector<std::string> controls;
        for (const auto& c : p->children) controls.push_back(control_json(*c));
        pages.push_back(JsonObject()
                            .str("title", p->title)
                            .str("template", p->template_name)
                            .num("flags", p->flags)
                            .add("controls", json_array(controls))
                            .text());
    }
    return json_array(pages);
}

std::string Host::save(const std::string& path) { return write_scene_file(path, m_scene, times()); }

// The read starts from the current times, and the times it returns are applied only when it
// reports no error.
std::string Host::load(const std::string& path, LoadResult& result) {
    end_edit();
    theHold.Clear();
    m_core.ClearNodeSelection();
    SceneTimes t = times();
    const std::string err = read_scene_file(path, m_scene, t, result);
    if (err.empty()) set_times(t);
    return err;
}

// Follows the same order as load: close the edit, clear the hold and the selection, then drop the
// scene items and the lights.
void Host::reset() {
    end_edit();
    theHold.Clear();
    m_core.ClearNodeSelection();
    m_scene.clear();
    m_lights.clear();
}

}  // namespace qvhost
