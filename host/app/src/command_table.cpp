/*
 * Implements the helpers that every script command shares, plus the command registry. Context
 * lookups turn words into scene items, nodes or the current time and return a failure as an Error.
 * number, point and take_time turn words into values. command_table builds one list from the five
 * group functions, and find_command searches that list by name.
 */
#include "command_table.h"

#include <algorithm>

namespace qvhost {

Result<ReferenceTarget*> ScriptContext::item(const std::string& path) const {
    if (ReferenceTarget* t = host.resolve(path)) return t;
    return Error{"no object " + path};
}

Result<Node*> ScriptContext::node(const std::string& name) const {
    if (Node* n = host.scene().find_node(name)) return n;
    return Error{"no node " + name};
}

TimeValue ScriptContext::now() const { return host.core().GetTime(); }

Status ScriptContext::hold(const std::string& name, ReferenceTarget* t) const {
    // If the scene refuses the name, t is deleted here, so callers must drop their pointer after a
    // failure.
    if (host.scene().add(name, t)) return done();
    t->DeleteThis();
    return Error{"cannot hold " + name};
}

Result<double> number(const std::string& s) {
    double v = 0;
    if (!parse_number(s, v)) return Error{"not a number: " + s};
    return v;
}

Result<Point3> point(const std::string& s) {
    Point3 p;
    if (!parse_point(s, p)) return Error{"not a point x,y,z: " + s};
    return p;
}

Result<TimeValue> take_time(Args& a, TimeValue now) {
    // A last word of "@" alone, or one not starting with '@', leaves the words alone and returns
    // now. "@160" gives 160 and removes the word. A non-numeric "@x" is an error and stays in the
    // list.
    if (a.empty() || a.back().size() < 2 || a.back()[0] != '@') return now;
    const Result<double> t = number(a.back().substr(1));
    if (!t) return t.error();
    a.pop_back();
    return TimeValue(t.value());
}

const std::vector<Command>& command_table() {
    // The local static is built on the first call only. The group order is also the search order,
    // so if two groups register the same name, the earlier one wins.
    static const std::vector<Command> table = [] {
        std::vector<Command> t;
        add_scene_commands(t);
        add_panel_commands(t);
        add_output_commands(t);
        add_node_commands(t);
        add_texture_commands(t);
        return t;
    }();
    return table;
}

const Command* find_command(const std::string& name) {
    const auto& t = command_table();
    auto it = std::find_if(t.begin(), t.end(), [&](const Command& c) { return name == c.name; });
    return it == t.end() ? nullptr : &*it;
}

}  // namespace qvhost
