// Scene script commands that build the scene: objects, shapes, nodes and
// their transforms, references and block parameters.
#include "command_table.h"
#include "json.h"
#include "qvsdk/shape.h"

namespace qvhost {
namespace {

// Joins every word from the third on with single spaces, so "create b Box Object" asks the host
// for class "Box Object". The host explains any failure through err.
Status cmd_create(ScriptContext& c, Args& a) {
    std::string cls = a[2];
    for (size_t i = 3; i < a.size(); ++i) cls += " " + a[i];
    std::string err;
    ReferenceTarget* t = c.host.create(cls, err);
    if (!t) return Error{err};
    // On failure, hold has already freed t, so it must not be used after this line.
    if (Status s = c.hold(a[1], t); !s) return s;
    c.print(JsonObject().str("created", a[1]).str("class", cls).text());
    return done();
}

Status cmd_circle(ScriptContext& c, Args& a) {
    const Result<double> r = number(a[2]);
    if (!r) return r.error();
    auto* s = new CircleShape();
    // The radius is narrowed from double to float.
    s->radius = float(r.value());
    return c.hold(a[1], s);
}

// A third word of "closed" marks the polyline closed, and every word after that must be a point.
// Example: "line l closed 0,0,0 1,0,0" makes one closed line with two points in a new LineShape.
Status cmd_line(ScriptContext& c, Args& a) {
    PolyLine line;
    size_t i = 2;
    // The comma operator sets the flag and moves past the word in one statement.
    if (a[i] == "closed") line.closed = true, ++i;
    for (; i < a.size(); ++i) {
        const Result<Point3> p = point(a[i]);
        if (!p) return p.error();
        line.pts.push_back(p.value());
    }
    auto* shape = new LineShape();
    shape->shape.lines.push_back(line);
    return c.hold(a[1], shape);
}

Status cmd_node(ScriptContext& c, Args& a) {
    const Result<ReferenceTarget*> obj = c.item(a[2]);
    if (!obj) return obj.error();
    auto* n = new Node();
    n->SetName(a[1]);
    // The node takes the item as its reference 0. If the node refuses it, the item is not an
    // object, and the node is deleted before returning the error.
    if (n->ReplaceReference(0, obj.value()) != REF_SUCCEED) {
        n->DeleteThis();
        return Error{a[2] + " is not an object"};
    }
    return c.hold(a[1], n);
}

Status cmd_move(ScriptContext& c, Args& a) {
    // Time is taken first so that a trailing "@T" word is removed before the point is read. For
    // example, "move n 1,2,3 @160" sets the position at time 160.
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    Result<Point3> p = point(a[2]);
    if (!p) return p.error();
    Control* pos = n.value()->position();
    if (!pos) return Error{a[1] + " has a controller that does not take positions"};
    // &*p is the address of the point held inside the Result.
    pos->SetValue(t.value(), &*p);
    return done();
}

Status cmd_rotate(ScriptContext& c, Args& a) {
    Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    const Result<Point3> p = point(a[2]);
    if (!p) return p.error();
    // Rotation and scale are written straight into the node's fields, not through a controller, so
    // these two commands take no time.
    n.value()->rotation_deg = p.value();
    return done();
}

Status cmd_scale(ScriptContext& c, Args& a) {
    Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    const Result<Point3> p = point(a[2]);
    if (!p) return p.error();
    n.value()->scale = p.value();
    return done();
}

// Points reference `index` of owner at the last word's item ("none" clears).
Status set_reference(ScriptContext& c, ReferenceTarget* owner, int index, const std::string& to) {
    ReferenceTarget* target = nullptr;
    if (to != "none") {
        const Result<ReferenceTarget*> t = c.item(to);
        if (!t) return t.error();
        target = t.value();
    }
    // "none" deletes the reference, and any other word replaces it.
    const RefResult r = target ? owner->ReplaceReference(index, target) : owner->DeleteReference(index);
    // After a replace, the reference is read back. An owner that returned REF_SUCCEED but holds
    // something else still counts as a refusal.
    if (r != REF_SUCCEED || (target && owner->GetReference(index) != target)) return Error{"reference refused"};
    return done();
}

Status cmd_control(ScriptContext& c, Args& a) {
    const Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    // The controller goes into the node's reference 1, and the last word names it.
    return set_reference(c, n.value(), 1, a.back());
}

// ref NAME I TARGET, and map TEX SLOT MAP (sub-maps follow the texture's
// two coordinate references).
Status ref_or_map(ScriptContext& c, Args& a, int first) {
    const Result<ReferenceTarget*> owner = c.item(a[1]);
    if (!owner) return owner.error();
    const Result<double> i = number(a[2]);
    if (!i) return i.error();
    // The index is offset by first. For "map tex 1 noise", slot 1 becomes reference 3, because
    // references 0 and 1 hold the texture's coordinates.
    return set_reference(c, owner.value(), int(i.value()) + first, a.back());
}
Status cmd_ref(ScriptContext& c, Args& a) { return ref_or_map(c, a, 0); }
Status cmd_map(ScriptContext& c, Args& a) { return ref_or_map(c, a, 2); }

Status cmd_set(ScriptContext& c, Args& a) {
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    const Result<ReferenceTarget*> obj = c.item(a[1]);
    if (!obj) return obj.error();
    const Result<double> id = number(a[2]);
    if (!id) return id.error();
    std::string err;
    // The id is cast to DWORD and the value word is passed as text. The host parses it for the
    // parameter's type and reports any failure through err.
    if (!c.host.set_param(obj.value(), DWORD(id.value()), a[3], t.value(), err)) return Error{err};
    return done();
}

Status cmd_get(ScriptContext& c, Args& a) {
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    const Result<ReferenceTarget*> obj = c.item(a[1]);
    if (!obj) return obj.error();
    const Result<double> idv = number(a[2]);
    if (!idv) return idv.error();
    IParamBlock* pb = block_of(obj.value());
    const DWORD id = DWORD(idv.value());
    float f = 0;
    Point3 p;
    Interval iv = FOREVER;
    JsonObject o;
    o.str("object", a[1]).num("id", id).num("time", t.value());
    // The float form is tried first, then the point form, both in the object's parameter block at
    // the given time. With no block, or neither form matching, the result is an error.
    if (pb && pb->GetValue(id, t.value(), f, iv)) o.num("value", f);
    else if (pb && pb->GetValue(id, t.value(), p, iv)) o.add("value", json_point(p));
    else return Error{"no parameter " + a[2]};
    c.print(o.text());
    return done();
}

Status cmd_list(ScriptContext& c, Args&) {
    std::vector<std::string> items;
    // Names come in the scene's own order, each quoted as a JSON string.
    for (const auto& n : c.host.scene().names()) items.push_back(json_str(n));
    c.print(JsonObject().add("items", json_array(items)).text());
    return done();
}

}  // namespace

void add_scene_commands(std::vector<Command>& t) {
    t.insert(t.end(), {
        {"create", 3, "create NAME CLASS", cmd_create},
        {"circle", 3, "circle NAME RADIUS", cmd_circle},
        {"line", 4, "line NAME [closed] X,Y,Z X,Y,Z ...", cmd_line},
        {"node", 3, "node NODE OBJ", cmd_node},
        {"move", 3, "move NODE X,Y,Z [@T]", cmd_move},
        {"rotate", 3, "rotate NODE RX,RY,RZ", cmd_rotate},
        {"scale", 3, "scale NODE SX,SY,SZ", cmd_scale},
        {"control", 3, "control NODE CTRL", cmd_control},
        {"ref", 4, "ref NAME INDEX TARGET", cmd_ref},
        {"map", 4, "map TEX SLOT MAP", cmd_map},
        {"set", 4, "set NAME ID VALUE [@T]", cmd_set},
        {"get", 3, "get NAME ID [@T]", cmd_get},
        {"list", 1, "list", cmd_list},
    });
}

}  // namespace qvhost
