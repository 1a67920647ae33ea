// Scene script commands for time, evaluation, output files, the scene file,
// undo and reports.
#include "command_table.h"
#include "commands.h"
#include "json.h"
#include "obj_writer.h"
#include "qvsdk/assert.h"
#include "qvsdk/hold.h"

namespace qvhost {
namespace {

Status cmd_echo(ScriptContext& c, Args& a) {
    std::string text;
    // Words are rejoined with single spaces. With no words the text is empty.
    for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
    c.print(JsonObject().str("echo", text).text());
    return done();
}

Status cmd_time(ScriptContext& c, Args& a) {
    const Result<double> t = number(a[1]);
    if (!t) return t.error();
    // The number is truncated to whole ticks.
    c.host.core().SetTime(TimeValue(t.value()));
    return done();
}

Status cmd_range(ScriptContext&, Args& a) {
    const Result<double> s = number(a[1]), e = number(a[2]);
    if (!s) return s.error();
    if (!e) return e.error();
    SetAnimRange(TimeValue(s.value()), TimeValue(e.value()));
    return done();
}

Status cmd_animate(ScriptContext&, Args& a) {
    // Any word other than "on" turns animate mode off.
    a[1] == "on" ? AnimateOn() : AnimateOff();
    return done();
}

void print_node_state(ScriptContext& c, Node* n, TimeValue t) {
    const Matrix3 m = n->GetObjectTM(t);
    // The rotation is the quaternion of the object transform, printed as x, y, z, w.
    const Quat q(m);
    c.print(JsonObject()
                .str("node", n->GetName())
                .num("time", t)
                .num("frame", double(t) / GetTicksPerFrame())
                .add("position", json_point(m.GetTrans()))
                .add("rotation", json_numbers({q.x, q.y, q.z, q.w}))
                .text());
}

Status cmd_eval(ScriptContext& c, Args& a) {
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    const Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    print_node_state(c, n.value(), t.value());
    return done();
}

Status cmd_frames(ScriptContext& c, Args& a) {
    const Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    const Result<double> from = number(a[2]), to = number(a[3]), step = a.size() > 4 ? number(a[4]) : Result<double>(1.0);
    if (!from) return from.error();
    if (!to) return to.error();
    if (!step) return step.error();
    const int f0 = int(from.value()), f1 = int(to.value()), df = int(step.value());
    // A step of zero or less is refused, which also means the loop always ends. FROM above TO
    // prints nothing. Example: "frames n 0 10 5" prints frames 0, 5 and 10.
    if (df <= 0 || f1 - f0 > 100000) return Error{"bad frame range"};
    for (int f = f0; f <= f1; f += df) print_node_state(c, n.value(), f * GetTicksPerFrame());
    return done();
}

// Texture vertex count, visible edge count and the smoothing groups used.
std::string mesh_detail_json(const std::string& name, Mesh& mesh) {
    int visible = 0;
    DWORD groups = 0;
    for (const Face& f : mesh.faces) {
        // Each face adds one for every edge whose visibility flag is set.
        for (int e = 0; e < 3; ++e) visible += f.getEdgeVis(e);
        groups |= f.smGroup;
    }
    std::vector<std::string> sg;
    for (int b = 0; b < 32; ++b)
        if (groups & (1u << b)) sg.push_back(json_num(b + 1));
    return JsonObject()
        .str("object", name)
        .num("tvertices", mesh.getNumTVerts())
        .num("tvfaces", double(mesh.tvFace.size()))
        .num("visible_edges", visible)
        .add("smoothing_groups", json_array(sg))
        .text();
}

Status cmd_mesh(ScriptContext& c, Args& a) {
    // Trailing options are taken off the end in this order: detail, then obj FILE, then @T. So
    // they must be written in the reverse order.
    const bool detail = a.size() > 2 && a.back() == "detail";
    if (detail) a.pop_back();
    std::string obj_path;
    if (a.size() >= 4 && a[a.size() - 2] == "obj") {
        obj_path = a.back();
        a.resize(a.size() - 2);
    }
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    const Result<ReferenceTarget*> target = c.item(a[1]);
    if (!target) return target.error();
    Matrix3 tm;
    Object* obj = dynamic_cast<Object*>(target.value());
    // A node contributes its evaluated object and its object transform. A plain object keeps the
    // default-constructed tm.
    if (auto* n = dynamic_cast<Node*>(target.value())) obj = n->EvalWorldState(t.value()).obj, tm = n->GetObjectTM(t.value());
    Mesh* mesh = obj ? obj->GetMesh(t.value()) : nullptr;
    if (!mesh) return Error{a[1] + " has no mesh"};
    // A failed OBJ write returns its error before anything is printed.
    if (!obj_path.empty())
        if (std::string e = write_obj(obj_path, *mesh, tm, a[1]); !e.empty()) return Error{e};
    c.print(mesh_json(a[1], *mesh));
    if (detail) c.print(mesh_detail_json(a[1], *mesh));
    return done();
}

Status cmd_save(ScriptContext& c, Args& a) {
    if (std::string e = c.host.save(a[1]); !e.empty()) return Error{e};
    c.print(JsonObject().str("saved", a[1]).num("items", double(c.host.scene().size())).text());
    return done();
}

Status cmd_load(ScriptContext& c, Args& a) {
    LoadResult res;
    if (std::string e = c.host.load(a[1], res); !e.empty()) return Error{e};
    std::vector<std::string> errs;
    // Errors inside the file are listed in the output, and the command still succeeds.
    for (const auto& e : res.errors) errs.push_back(json_str(e));
    c.print(JsonObject().str("loaded", a[1]).num("items", double(c.host.scene().size())).add("errors", json_array(errs)).text());
    return done();
}

Status cmd_reset(ScriptContext& c, Args&) {
    c.host.reset();
    return done();
}

Status cmd_undo(ScriptContext& c, Args& a) {
    // Undo and redo share this handler, and the command word picks which one runs. The printout
    // says whether there was anything to do.
    const bool did = a[0] == "undo" ? theHold.Undo() : theHold.Redo();
    c.print(JsonObject().add(a[0], did ? "true" : "false").text());
    return done();
}

Status cmd_asserts(ScriptContext& c, Args&) {
    std::vector<std::string> r;
    // Each report is printed with its line and file, in the order assert_reports gives them.
    for (const auto& x : assert_reports()) r.push_back(JsonObject().num("line", x.line).str("file", x.file).text());
    c.print(JsonObject().add("asserts", json_array(r)).text());
    return done();
}

}  // namespace

void add_output_commands(std::vector<Command>& t) {
    t.insert(t.end(), {
        {"echo", 1, "echo TEXT", cmd_echo},
        {"time", 2, "time TICKS", cmd_time},
        {"range", 3, "range START END", cmd_range},
        {"animate", 2, "animate on|off", cmd_animate},
        {"eval", 2, "eval NODE [@T]", cmd_eval},
        {"frames", 4, "frames NODE FROM TO [STEP]", cmd_frames},
        {"mesh", 2, "mesh NAME [@T] [obj FILE] [detail]", cmd_mesh},
        {"save", 2, "save FILE", cmd_save},
        {"load", 2, "load FILE", cmd_load},
        {"reset", 1, "reset", cmd_reset},
        {"undo", 1, "undo", cmd_undo},
        {"redo", 1, "redo", cmd_undo},
        {"asserts", 1, "asserts", cmd_asserts},
    });
}

}  // namespace qvhost
