// Scene script commands for nodes and the pipeline: hierarchy, selection,
// deletion, dummies, path controllers, keys, modifiers, Bezier shapes,
// dialog answers and extra plug-in libraries.
#include "command_table.h"
#include "json.h"
#include "qvsdk/bezier.h"
#include "qvsdk/dummy.h"
#include "qvsdk/path_control.h"

namespace qvhost {
namespace {

// Joins a[from] onward with single spaces. It returns an empty string when from is past the end.
std::string join(const Args& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

// The child is looked up first, so an unknown child is reported before the parent.
Status cmd_link(ScriptContext& c, Args& a) {
    Result<Node*> child = c.node(a[1]);
    if (!child) return child.error();
    if (a[2] == "none") {
        child.value()->Detach();
        return done();
    }
    Result<Node*> parent = c.node(a[2]);
    if (!parent) return parent.error();
    // AttachChild refusing is reported as a loop.
    if (!parent.value()->AttachChild(child.value())) return Error{"cannot link " + a[1] + " to " + a[2] + " (a loop)"};
    return done();
}

Status cmd_delete(ScriptContext& c, Args& a) {
    Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    c.host.core().DeleteNode(n.value());
    c.print(JsonObject().str("deleted", a[1]).text());
    return done();
}

Status cmd_rename(ScriptContext& c, Args& a) {
    // Checking for the name first keeps "no object" apart from "name taken", because rename's
    // false is read as the latter.
    if (!c.host.scene().find(a[1])) return Error{"no object " + a[1]};
    if (!c.host.scene().rename(a[1], a[2])) return Error{"the name " + a[2] + " is taken"};
    return done();
}

void print_selection(ScriptContext& c) {
    std::vector<std::string> names;
    // Names come out in the core's selection order, each as a JSON string.
    for (int i = 0; i < c.host.core().GetSelNodeCount(); ++i) names.push_back(json_str(c.host.core().GetSelNode(i)->GetName()));
    c.print(JsonObject().add("selection", json_array(names)).text());
}

// select [add] NODE... | select none | select (prints the selection).
Status cmd_select(ScriptContext& c, Args& a) {
    SceneInterface& core = c.host.core();
    size_t i = 1;
    // "add" is recognized only as the first word; "select add" with no names just prints the
    // selection.
    const bool add = a.size() > 1 && a[1] == "add";
    if (add) ++i;
    if (a.size() > 1 && a[1] == "none") core.ClearNodeSelection();
    else if (a.size() > i) {
        std::vector<Node*> nodes;
        // Every name is resolved before the selection changes, so one unknown name leaves the
        // selection as it was.
        for (; i < a.size(); ++i) {
            Result<Node*> n = c.node(a[i]);
            if (!n) return n.error();
            nodes.push_back(n.value());
        }
        if (!add) core.ClearNodeSelection();
        for (Node* n : nodes) core.SelectNode(n, 0);
    }
    print_selection(c);
    return done();
}

// instance NODE FROM: a new node sharing FROM's object (and its pipeline's
// base), with FROM's transform values copied.
Status cmd_instance(ScriptContext& c, Args& a) {
    // FROM is checked before the new name. The node is given FROM's object reference itself, so
    // both nodes share one object.
    Result<Node*> from = c.node(a[2]);
    if (!from) return from.error();
    if (c.host.scene().find(a[1])) return Error{"the name " + a[1] + " is taken"};
    auto* n = new Node();
    n->SetName(a[1]);
    n->SetObjectRef(from.value()->GetObjectRef());
    // Only rotation_deg and scale are copied here; the result of c.hold is returned as it stands.
    n->rotation_deg = from.value()->rotation_deg;
    n->scale = from.value()->scale;
    return c.hold(a[1], n);
}

Status cmd_dummy(ScriptContext& c, Args& a) {
    // A null dummy object is reported as out of memory before any node is made.
    DummyObject* d = NewDummyObject();
    if (!d) return Error{"out of memory"};
    auto* n = new Node();
    n->SetName(a[1]);
    n->SetObjectRef(d);
    return c.hold(a[1], n);
}

// path NODE SHAPE_NODE [follow]: the node follows curve 0 of the shape.
Status cmd_path(ScriptContext& c, Args& a) {
    Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    Result<Node*> path = c.node(a[2]);
    if (!path) return path.error();
    // On each failure below the controller is removed with DeleteThis, because neither the path
    // nor the node has taken it.
    IPathPosition* pc = NewPathController();
    if (!pc) return Error{"out of memory"};
    // Follow is on only when the fourth word is exactly "follow"; any other fourth word leaves it
    // off.
    pc->SetFollow(a.size() > 3 && a[3] == "follow");
    if (!pc->SetPath(path.value())) {
        pc->DeleteThis();
        return Error{a[2] + " holds no shape, or it would follow itself"};
    }
    if (!n.value()->SetPositionController(pc)) {
        pc->DeleteThis();
        return Error{"reference refused"};
    }
    return done();
}

// Runs f with animate mode on, as a key is set.
template <class F> void animating(F f) {
    // Animate mode is forced on for f alone, and ResumeAnimate follows f.
    SuspendAnimate();
    AnimateOn();
    f();
    ResumeAnimate();
}

// The node's controller for a track, made (from the fixed value) when the
// node has none yet.
Result<Control*> node_track(Node* n, const std::string& id) {
    // A position track is never made here: a node without a position controller is an error.
    if (id == "pos" || id == "position") {
        if (Control* c = n->GetPositionController()) return c;
        return Error{"no position controller"};
    }
    const bool rot = id == "rot" || id == "rotation";
    if (!rot && id != "scale") return Error{"no track " + id + " (pos, rot or scale)"};
    if (Control* c = rot ? n->GetRotationController() : n->GetScaleController()) return c;
    // Example: a node with rotation_deg (0, 90, 0) and no rotation controller gets a new Point3
    // controller holding (0, 90, 0) at time 0, and the key then goes onto that controller.
    Control* c = NewDefaultPoint3Controller();
    if (!c) return Error{"out of memory"};
    Point3 fixed = rot ? n->rotation_deg : n->scale;
    c->SetValue(0, &fixed);
    // If the node refuses the controller, it is deleted so it is not left without an owner.
    if (!(rot ? n->SetRotationController(c) : n->SetScaleController(c))) {
        c->DeleteThis();
        return Error{"reference refused"};
    }
    return c;
}

Status key_control(Control* ctl, const std::string& value, TimeValue t) {
    // Float controllers take a plain number. Point3 and position controllers take a point word.
    // Every other super class is refused before the value is parsed.
    if (ctl->SuperClassID() == CTRL_FLOAT_CLASS_ID) {
        const Result<double> v = number(value);
        if (!v) return v.error();
        float f = float(v.value());
        animating([&] { ctl->SetValue(t, &f); });
        return done();
    }
    if (ctl->SuperClassID() != CTRL_POINT3_CLASS_ID && ctl->SuperClassID() != CTRL_POSITION_CLASS_ID)
        return Error{"this controller takes no keys"};
    Result<Point3> p = point(value);
    if (!p) return p.error();
    animating([&] { ctl->SetValue(t, &*p); });
    return done();
}

// key NAME ID VALUE [@T]: a key at T on a node's track (ID pos, rot or
// scale), on a controller (ID value) or on a block parameter (ID number).
Status cmd_key(ScriptContext& c, Args& a) {
    // take_time runs first, so the four-word check applies to the words left after it has
    // processed the argument list.
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    if (a.size() < 4) return Error{"usage: key NAME ID VALUE [@T]"};
    const Result<ReferenceTarget*> item = c.item(a[1]);
    if (!item) return item.error();
    Status s = done();
    // Stays -1 when the item has no parameter block, and is printed as is.
    int keys = -1;
    // Nodes go through node_track with ID as a track name. Controllers take the key directly and
    // use ID only in the printout. Anything else reads ID as a block parameter number.
    if (auto* n = dynamic_cast<Node*>(item.value())) {
        Result<Control*> ctl = node_track(n, a[2]);
        if (!ctl) return ctl.error();
        s = key_control(ctl.value(), a[3], t.value());
        keys = ctl.value()->NumKeys();
    } else if (auto* ctl = dynamic_cast<Control*>(item.value())) {
        s = key_control(ctl, a[3], t.value());
        keys = ctl->NumKeys();
    } else {
        const Result<double> id = number(a[2]);
        if (!id) return id.error();
        std::string err;
        bool ok = false;
        // set_param also runs in animate mode, so it is keyed at T like the controller cases.
        animating([&] { ok = c.host.set_param(item.value(), DWORD(id.value()), a[3], t.value(), err); });
        if (!ok) return Error{err};
        if (IParamBlock* pb = block_of(item.value())) keys = pb->NumKeys(DWORD(id.value()));
    }
    // Counting the keys happens before this check, but a failed key still returns its error
    // without printing.
    if (!s) return s;
    c.print(JsonObject().str("key", a[1]).str("id", a[2]).num("time", t.value()).num("keys", keys).text());
    return done();
}

// modify NODE CLASS: applies a new modifier of the class on top of the
// node's pipeline; it is then reachable as NODE/REF.
Status cmd_modify(ScriptContext& c, Args& a) {
    Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    // The class is every word after NODE, so a class name with spaces still works.
    const std::string cls = join(a, 2);
    std::string err;
    ReferenceTarget* t = c.host.create(cls, err);
    if (!t) return Error{err};
    auto* mod = dynamic_cast<Modifier*>(t);
    // The created object is deleted when it is not a modifier or the node will not take it.
    if (!mod || !n.value()->add_modifier(mod, c.now())) {
        t->DeleteThis();
        return Error{"\"" + cls + "\" is not a modifier that " + a[1] + " can take"};
    }
    // The new modifier is the last one. Example: with two modifiers, its path is
    // NODE/(kFirstModifier + 1).
    const int ref = Node::kFirstModifier + n.value()->NumModifiers() - 1;
    c.print(JsonObject().str("modified", a[1]).str("class", cls).str("path", a[1] + "/" + std::to_string(ref)).text());
    return done();
}

Status cmd_shape(ScriptContext& c, Args& a) {
    SplineShape* s = NewSplineShape();
    if (!s) return Error{"out of memory"};
    if (a.size() > 2) {
        const Result<double> steps = number(a[2]);
        // A step count that fails to parse or falls outside 0 to 100 deletes the new shape before
        // the error.
        if (!steps || steps.value() < 0 || steps.value() > 100) {
            s->DeleteThis();
            return Error{"steps must be 0 to 100: " + a[2]};
        }
        // A fractional count is truncated, so 2.5 becomes 2.
        s->shape.steps = int(steps.value());
    }
    return c.hold(a[1], s);
}

// A knot word: TYPE[/line]:X,Y,Z[:IN:OUT] with TYPE corner, smooth, bezier
// or bezcorner (handles are absolute points).
Result<SplineKnot> knot(const std::string& w) {
    std::vector<std::string> parts;
    size_t at = 0;
    // The word is split at each colon. For example, "bezier/line:0,0,0:-1,0,0:1,0,0" gives four
    // parts.
    for (size_t colon; (colon = w.find(':', at)) != std::string::npos; at = colon + 1) parts.push_back(w.substr(at, colon - at));
    parts.push_back(w.substr(at));
    std::string type = parts[0];
    int ltype = LTYPE_CURVE;
    // The "/line" suffix counts only after a type name. "/line" on its own is left whole and then
    // fails as an unknown type.
    if (type.size() > 5 && type.substr(type.size() - 5) == "/line") {
        ltype = LTYPE_LINE;
        type.resize(type.size() - 5);
    }
    const int ktype = type == "corner" ? KTYPE_CORNER : type == "smooth" ? KTYPE_AUTO : type == "bezier" ? KTYPE_BEZIER
                    : type == "bezcorner" ? KTYPE_BEZIER_CORNER : -1;
    const bool handles = ktype == KTYPE_BEZIER || ktype == KTYPE_BEZIER_CORNER;
    // Bezier types need exactly the point and two handles, and the other types need only the
    // point. Any other count is refused.
    if (ktype < 0 || parts.size() != (handles ? 4u : 2u)) return Error{"not a knot TYPE[/line]:X,Y,Z[:IN:OUT]: " + w};
    Point3 pts[3];
    for (size_t i = 1; i < parts.size(); ++i) {
        const Result<Point3> p = point(parts[i]);
        if (!p) return p.error();
        pts[i - 1] = p.value();
    }
    // Types without handles use the point itself as both handles: "corner:1,2,3" gives in = out =
    // (1,2,3).
    return SplineKnot(ktype, ltype, pts[0], handles ? pts[1] : pts[0], handles ? pts[2] : pts[0]);
}

Status cmd_bezier(ScriptContext& c, Args& a) {
    const Result<ReferenceTarget*> t = c.item(a[1]);
    if (!t) return t.error();
    auto* s = dynamic_cast<SplineShape*>(t.value());
    if (!s) return Error{a[1] + " is not a Bezier shape (make one with shape)"};
    size_t i = 2;
    // Reading a[2] needs no check because the command needs at least three words. "closed" counts
    // only right after SHAPE.
    const bool closed = a[i] == "closed";
    if (closed) ++i;
    Spline3D spline;
    for (; i < a.size(); ++i) {
        const Result<SplineKnot> k = knot(a[i]);
        if (!k) return k.error();
        spline.AddKnot(k.value());
    }
    // "bezier S closed" with no knots ends here, and the shape is left as it was.
    if (spline.KnotCount() == 0) return Error{"usage: bezier SHAPE [closed] KNOT..."};
    spline.SetClosed(closed);
    s->shape.splines.push_back(spline);
    // The spline is appended and then dependents are notified, so anything built from the shape
    // can see the change.
    s->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    c.print(JsonObject().str("shape", a[1]).num("spline", s->shape.SplineCount() - 1).num("knots", spline.KnotCount()).text());
    return done();
}

// poly NAME [STEPS] [@T]: the shape (or a node's shape, placed) as polylines.
Status cmd_poly(ScriptContext& c, Args& a) {
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    const Result<ReferenceTarget*> item = c.item(a[1]);
    if (!item) return item.error();
    // Without a STEPS word the shape's own step setting applies.
    int steps = SHAPE_OWN_STEPS;
    if (a.size() > 2) {
        const Result<double> s = number(a[2]);
        if (!s || s.value() < SHAPE_BUILTIN_STEPS || s.value() > 100) return Error{"steps must be -2 to 100: " + a[2]};
        steps = int(s.value());
    }
    Matrix3 tm;
    auto* shape = dynamic_cast<ShapeObject*>(item.value());
    if (auto* n = dynamic_cast<Node*>(item.value())) {
        // For a node, the shape is taken from its evaluated world state at T, and the node's
        // object transform places the points.
        shape = dynamic_cast<ShapeObject*>(n->EvalWorldState(t.value()).obj);
        tm = n->GetObjectTM(t.value());
    }
    if (!shape) return Error{a[1] + " is not a shape"};
    PolyShape poly;
    shape->MakePolyShape(t.value(), poly, steps);
    std::vector<std::string> lines;
    for (PolyLine& l : poly.lines) {
        std::vector<std::string> pts;
        // Points are transformed in place before CurveLength is read, so for a node the lengths
        // are measured after placement.
        for (Point3& p : l.pts) pts.push_back(json_point(p = p * tm));
        lines.push_back(JsonObject()
                            .add("closed", l.closed ? "true" : "false")
                            .num("length", l.CurveLength())
                            .add("points", json_array(pts))
                            .text());
    }
    c.print(JsonObject().str("poly", a[1]).add("lines", json_array(lines)).text());
    return done();
}

// answer box WORD | answer pick NODE... | answer file PATH|none
Status cmd_answer(ScriptContext& c, Args& a) {
    if (a[1] != "box" && a[1] != "pick" && a[1] != "file") return Error{"usage: answer box|pick|file ..."};
    // "pick" may have no further words, but box and file need one.
    if (a[1] != "pick" && a.size() < 3) return Error{"usage: answer " + a[1] + " WORD"};
    c.host.core().queue_answer(DialogAnswer{a[1], Args(a.begin() + 2, a.end())});
    return done();
}

Status cmd_dialogs(ScriptContext& c, Args&) {
    std::vector<std::string> out;
    for (const DialogRecord& d : c.host.core().dialogs())
        out.push_back(JsonObject().str("kind", d.kind).str("text", d.text).str("reply", d.reply).text());
    // The dialog records are cleared once read. Queued answers stay, and their count is printed as
    // pending.
    c.host.core().clear_dialogs();
    c.print(JsonObject().add("dialogs", json_array(out)).num("pending", double(c.host.core().pending_answers())).text());
    return done();
}

Status cmd_tree(ScriptContext& c, Args&) {
    std::vector<std::string> out;
    for (Node* n : c.host.scene().nodes()) {
        std::vector<std::string> kids;
        for (int i = 0; i < n->NumberOfChildren(); ++i) kids.push_back(json_str(n->GetChildNode(i)->GetName()));
        JsonObject o;
        // A node with no parent prints a JSON null.
        o.str("node", n->GetName()).add("parent", n->parent() ? json_str(n->parent()->GetName()) : "null");
        o.add("children", json_array(kids)).num("modifiers", n->NumModifiers());
        out.push_back(o.text());
    }
    c.print(JsonObject().add("tree", json_array(out)).text());
    return done();
}

Status cmd_plugin(ScriptContext& c, Args& a) {
    const size_t before = c.host.plugins().libraries.size();
    // On failure the host's last message becomes the error.
    if (!c.host.load_library(a[1])) return Error{c.host.plugins().messages.back()};
    const auto& libs = c.host.plugins().libraries;
    // The count is 0 when loading succeeded but the library list did not grow.
    c.print(JsonObject().str("plugin", a[1]).num("classes", libs.size() > before ? double(libs.back().classes.size()) : 0).text());
    return done();
}

}  // namespace

// The number is the word count each handler may index without checking, command word included. For
// example, link reads a[1] and a[2], so its count is 3.
void add_node_commands(std::vector<Command>& t) {
    t.insert(t.end(), {
        {"link", 3, "link CHILD PARENT|none", cmd_link},
        {"delete", 2, "delete NODE", cmd_delete},
        {"rename", 3, "rename NAME NEW", cmd_rename},
        {"select", 1, "select [add] NODE... | select none", cmd_select},
        {"dummy", 2, "dummy NODE", cmd_dummy},
        {"instance", 3, "instance NODE FROM", cmd_instance},
        {"path", 3, "path NODE SHAPE_NODE [follow]", cmd_path},
        {"key", 4, "key NAME ID VALUE [@T]", cmd_key},
        {"modify", 3, "modify NODE CLASS", cmd_modify},
        {"shape", 2, "shape NAME [STEPS]", cmd_shape},
        {"bezier", 3, "bezier SHAPE [closed] KNOT...", cmd_bezier},
        {"poly", 2, "poly NAME [STEPS] [@T]", cmd_poly},
        {"answer", 2, "answer box WORD | answer pick NODE... | answer file PATH|none", cmd_answer},
        {"dialogs", 1, "dialogs", cmd_dialogs},
        {"tree", 1, "tree", cmd_tree},
        {"plugin", 2, "plugin FILE", cmd_plugin},
    });
}

}  // namespace qvhost
