#include "script.h"

#include <fstream>
#include <functional>
#include <map>

#include "commands.h"
#include "json.h"
#include "obj_writer.h"
#include "qvsdk/assert.h"
#include "qvsdk/hold.h"
#include "qvsdk/shape.h"
#include "render.h"

namespace qvhost {

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, have = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            have = true;
        } else if (!quoted && c == '#') {
            break;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    return words;
}

namespace {

struct Failure {
    std::string text;
};

using Args = std::vector<std::string>;

void need(const Args& a, size_t n, const char* usage) {
    if (a.size() < n) throw Failure{std::string("usage: ") + usage};
}

double number(const std::string& s) {
    double v = 0;
    if (!parse_number(s, v)) throw Failure{"not a number: " + s};
    return v;
}

Point3 point(const std::string& s) {
    Point3 p;
    if (!parse_point(s, p)) throw Failure{"not a point x,y,z: " + s};
    return p;
}

// A trailing "@T" argument gives the time; else the current time.
TimeValue take_time(Args& a, TimeValue now) {
    if (!a.empty() && a.back().size() > 1 && a.back()[0] == '@') {
        const TimeValue t = TimeValue(number(a.back().substr(1)));
        a.pop_back();
        return t;
    }
    return now;
}

class Commands {
public:
    Commands(Host& h, std::ostream& out) : m_h(h), m_out(out) {}
    void run(Args a);

private:
    ReferenceTarget* item(const std::string& path) {
        ReferenceTarget* t = m_h.resolve(path);
        if (!t) throw Failure{"no object " + path};
        return t;
    }
    Node* node(const std::string& name) {
        Node* n = m_h.scene().find_node(name);
        if (!n) throw Failure{"no node " + name};
        return n;
    }
    void hold(const std::string& name, ReferenceTarget* t) {
        if (!m_h.scene().add(name, t)) {
            t->DeleteThis();
            throw Failure{"cannot hold " + name};
        }
    }
    TimeValue now() { return m_h.core().GetTime(); }
    void print(const JsonObject& o) { m_out << o.text() << "\n"; }
    HWND page_of(int control) {
        for (const auto& p : m_h.core().pages())
            if (GetDlgItem(p.get(), control)) return p.get();
        throw Failure{"no open control " + std::to_string(control)};
    }
    void eval_node(Node* n, TimeValue t);
    void cmd_line(const Args& a);
    void cmd_mouse(const Args& a);
    void cmd_mesh(Args a);
    void cmd_frames(const Args& a);

    Host& m_h;
    std::ostream& m_out;
};

void Commands::eval_node(Node* n, TimeValue t) {
    const Matrix3 m = n->GetObjectTM(t);
    const Quat q(m);
    print(JsonObject()
              .str("node", n->GetName())
              .num("time", t)
              .num("frame", double(t) / GetTicksPerFrame())
              .add("position", json_point(m.GetTrans()))
              .add("rotation", json_numbers({q.x, q.y, q.z, q.w})));
}

void Commands::cmd_line(const Args& a) {
    need(a, 4, "line NAME [closed] X,Y,Z X,Y,Z ...");
    auto* shape = new LineShape();
    PolyLine line;
    size_t i = 2;
    if (a[i] == "closed") line.closed = true, ++i;
    try {
        for (; i < a.size(); ++i) line.pts.push_back(point(a[i]));
    } catch (...) {
        shape->DeleteThis();
        throw;
    }
    shape->shape.lines.push_back(line);
    hold(a[1], shape);
}

// Two-point creation on the construction plane: the first point, any moves,
// the second point; the object is placed in a new node.
void Commands::cmd_mouse(const Args& a) {
    need(a, 5, "mouse NODE OBJ X0,Y0 [X,Y ...] X1,Y1");
    auto* obj = dynamic_cast<Object*>(item(a[2]));
    CreateMouseCallBack* cb = obj ? obj->GetCreateMouseCallBack() : nullptr;
    if (!cb) throw Failure{a[2] + " has no mouse creation"};
    ViewExp view;
    Matrix3 tm;
    auto screen = [&](const std::string& s) {
        Point3 p;
        const size_t c = s.find(',');
        if (c == std::string::npos) throw Failure{"not a screen point x,y: " + s};
        p.x = float(number(s.substr(0, c)));
        p.y = float(number(s.substr(c + 1)));
        return IPoint2{int(p.x), int(p.y)};
    };
    int res = cb->proc(&view, MOUSE_POINT, 0, 0, screen(a[3]), tm);
    for (size_t i = 4; res == CREATE_CONTINUE && i + 1 < a.size(); ++i) res = cb->proc(&view, MOUSE_MOVE, 1, 0, screen(a[i]), tm);
    if (res == CREATE_CONTINUE) res = cb->proc(&view, MOUSE_POINT, 1, 0, screen(a.back()), tm);
    auto* n = new Node();
    n->SetName(a[1]);
    n->ReplaceReference(0, obj);
    if (Control* pos = n->position()) {
        Point3 p = tm.GetTrans();
        pos->SetValue(0, &p);
    }
    hold(a[1], n);
    print(JsonObject().str("node", a[1]).num("result", res).add("position", json_point(tm.GetTrans())));
}

void Commands::cmd_mesh(Args a) {
    need(a, 2, "mesh NAME [@T] [obj FILE]");
    std::string obj_path;
    if (a.size() >= 4 && a[a.size() - 2] == "obj") {
        obj_path = a.back();
        a.resize(a.size() - 2);
    }
    const TimeValue t = take_time(a, now());
    ReferenceTarget* target = item(a[1]);
    Matrix3 tm;
    Object* obj = dynamic_cast<Object*>(target);
    if (auto* n = dynamic_cast<Node*>(target)) obj = n->GetObjectRef(), tm = n->GetObjectTM(t);
    Mesh* mesh = obj ? obj->GetMesh(t) : nullptr;
    if (!mesh) throw Failure{a[1] + " has no mesh"};
    if (!obj_path.empty())
        if (std::string e = write_obj(obj_path, *mesh, tm, a[1]); !e.empty()) throw Failure{e};
    m_out << mesh_json(a[1], *mesh) << "\n";
}

void Commands::cmd_frames(const Args& a) {
    need(a, 4, "frames NODE FROM TO [STEP]");
    Node* n = node(a[1]);
    const int from = int(number(a[2])), to = int(number(a[3])), step = a.size() > 4 ? int(number(a[4])) : 1;
    if (step <= 0 || to - from > 100000) throw Failure{"bad frame range"};
    for (int f = from; f <= to; f += step) eval_node(n, f * GetTicksPerFrame());
}

void Commands::run(Args a) {
    const std::string& c = a[0];
    if (c == "echo") {
        std::string text;
        for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
        print(JsonObject().str("echo", text));
    } else if (c == "time") {
        need(a, 2, "time TICKS");
        m_h.core().SetTime(TimeValue(number(a[1])));
    } else if (c == "range") {
        need(a, 3, "range START END");
        SetAnimRange(TimeValue(number(a[1])), TimeValue(number(a[2])));
    } else if (c == "animate") {
        need(a, 2, "animate on|off");
        a[1] == "on" ? AnimateOn() : AnimateOff();
    } else if (c == "create") {
        need(a, 3, "create NAME CLASS");
        std::string cls = a[2];
        for (size_t i = 3; i < a.size(); ++i) cls += " " + a[i];
        std::string err;
        ReferenceTarget* t = m_h.create(cls, err);
        if (!t) throw Failure{err};
        hold(a[1], t);
        print(JsonObject().str("created", a[1]).str("class", cls));
    } else if (c == "circle") {
        need(a, 3, "circle NAME RADIUS");
        auto* s = new CircleShape();
        s->radius = float(number(a[2]));
        hold(a[1], s);
    } else if (c == "line") {
        cmd_line(a);
    } else if (c == "node") {
        need(a, 3, "node NODE OBJ");
        auto* n = new Node();
        n->SetName(a[1]);
        if (n->ReplaceReference(0, item(a[2])) != REF_SUCCEED) {
            n->DeleteThis();
            throw Failure{a[2] + " is not an object"};
        }
        hold(a[1], n);
    } else if (c == "move") {
        need(a, 3, "move NODE X,Y,Z [@T]");
        const TimeValue t = take_time(a, now());
        Point3 p = point(a[2]);
        if (Control* pos = node(a[1])->position()) pos->SetValue(t, &p);
        else throw Failure{a[1] + " has a controller that does not take positions"};
    } else if (c == "rotate") {
        need(a, 3, "rotate NODE RX,RY,RZ");
        node(a[1])->rotation_deg = point(a[2]);
    } else if (c == "scale") {
        need(a, 3, "scale NODE SX,SY,SZ");
        node(a[1])->scale = point(a[2]);
    } else if (c == "control" || c == "ref" || c == "map") {
        need(a, c == "control" ? 3 : 4, "control NODE CTRL | ref NAME INDEX TARGET | map TEX SLOT MAP");
        ReferenceTarget* owner = c == "control" ? node(a[1]) : item(a[1]);
        const int index = c == "control" ? 1 : int(number(a[2])) + (c == "map" ? 2 : 0);
        ReferenceTarget* target = a.back() == "none" ? nullptr : item(a.back());
        if (target ? owner->ReplaceReference(index, target) != REF_SUCCEED : owner->DeleteReference(index) != REF_SUCCEED)
            throw Failure{"reference refused"};
        if (target && owner->GetReference(index) != target) throw Failure{"reference refused"};
    } else if (c == "set") {
        need(a, 4, "set NAME ID VALUE [@T]");
        const TimeValue t = take_time(a, now());
        std::string err;
        if (!m_h.set_param(item(a[1]), DWORD(number(a[2])), a[3], t, err)) throw Failure{err};
    } else if (c == "get") {
        need(a, 3, "get NAME ID [@T]");
        const TimeValue t = take_time(a, now());
        IParamBlock* pb = block_of(item(a[1]));
        const DWORD id = DWORD(number(a[2]));
        float f = 0;
        Point3 p;
        Interval iv = FOREVER;
        JsonObject o;
        o.str("object", a[1]).num("id", id).num("time", t);
        if (pb && pb->GetValue(id, t, f, iv)) o.num("value", f);
        else if (pb && pb->GetValue(id, t, p, iv)) o.add("value", json_point(p));
        else throw Failure{"no parameter " + a[2]};
        print(o);
    } else if (c == "edit") {
        need(a, 2, "edit NAME [FLAGS]");
        m_h.begin_edit(item(a[1]), a.size() > 2 ? ULONG(number(a[2])) : 0);
    } else if (c == "endedit") {
        m_h.end_edit();
    } else if (c == "panel") {
        m_out << m_h.panels_json() << "\n";
    } else if (c == "spin") {
        need(a, 3, "spin CONTROL VALUE");
        const int id = int(number(a[1]));
        if (!panel_set_spinner(page_of(id), id, float(number(a[2])))) throw Failure{"spinner " + a[1] + " not usable"};
    } else if (c == "click") {
        need(a, 2, "click CONTROL");
        const int id = int(number(a[1]));
        if (!panel_click(page_of(id), id)) throw Failure{"control " + a[1] + " not usable"};
    } else if (c == "color") {
        need(a, 3, "color CONTROL R,G,B");
        const int id = int(number(a[1]));
        const Point3 p = point(a[2]);
        if (!panel_set_color(page_of(id), id, Color(p.x, p.y, p.z))) throw Failure{"swatch " + a[1] + " not usable"};
    } else if (c == "pick") {
        need(a, 2, "pick NODE");
        print(JsonObject().str("pick", a[1]).add("accepted", m_h.core().pick(node(a[1])) ? "true" : "false"));
    } else if (c == "eval") {
        need(a, 2, "eval NODE [@T]");
        const TimeValue t = take_time(a, now());
        eval_node(node(a[1]), t);
    } else if (c == "frames") {
        cmd_frames(a);
    } else if (c == "mesh") {
        cmd_mesh(a);
    } else if (c == "mouse") {
        cmd_mouse(a);
    } else if (c == "texture") {
        need(a, 3, "texture NAME FILE.png [WxH] [plane|sphere]");
        auto* tex = dynamic_cast<Texmap*>(item(a[1]));
        if (!tex) throw Failure{a[1] + " is not a texture"};
        RenderOptions r;
        r.time = now();
        for (size_t i = 3; i < a.size(); ++i) {
            if (a[i] == "plane" || a[i] == "sphere") r.shape = a[i] == "sphere" ? RenderShape::Sphere : RenderShape::Plane;
            else if (size_t x = a[i].find('x'); x != std::string::npos) {
                r.width = int(number(a[i].substr(0, x)));
                r.height = int(number(a[i].substr(x + 1)));
                if (r.width < 1 || r.height < 1 || r.width > 8192 || r.height > 8192) throw Failure{"bad size " + a[i]};
            } else throw Failure{"unknown render option " + a[i]};
        }
        if (std::string e = render_texture_png(*tex, r, a[2]); !e.empty()) throw Failure{e};
        print(JsonObject().str("texture", a[1]).str("png", a[2]));
    } else if (c == "save") {
        need(a, 2, "save FILE");
        if (std::string e = m_h.save(a[1]); !e.empty()) throw Failure{e};
        print(JsonObject().str("saved", a[1]).num("items", double(m_h.scene().size())));
    } else if (c == "load") {
        need(a, 2, "load FILE");
        LoadResult res;
        if (std::string e = m_h.load(a[1], res); !e.empty()) throw Failure{e};
        std::vector<std::string> errs;
        for (const auto& e : res.errors) errs.push_back(json_str(e));
        print(JsonObject().str("loaded", a[1]).num("items", double(m_h.scene().size())).add("errors", json_array(errs)));
    } else if (c == "reset") {
        m_h.reset();
    } else if (c == "undo" || c == "redo") {
        const bool done = c == "undo" ? theHold.Undo() : theHold.Redo();
        print(JsonObject().add(c, done ? "true" : "false"));
    } else if (c == "asserts") {
        std::vector<std::string> r;
        for (const auto& x : assert_reports()) r.push_back(JsonObject().num("line", x.line).str("file", x.file).text());
        print(JsonObject().add("asserts", json_array(r)));
    } else if (c == "list") {
        std::vector<std::string> items;
        for (const auto& n : m_h.scene().names()) items.push_back(json_str(n));
        print(JsonObject().add("items", json_array(items)));
    } else {
        throw Failure{"unknown command " + c};
    }
}

}  // namespace

bool ScriptRunner::run_line(const std::string& line) {
    ++m_line;
    Args words = split_words(line);
    if (words.empty()) return true;
    try {
        Commands(m_host, m_out).run(words);
        return true;
    } catch (const Failure& f) {
        m_out << JsonObject().num("line", m_line).str("error", f.text).text() << "\n";
    } catch (const std::exception& e) {
        m_out << JsonObject().num("line", m_line).str("error", e.what()).text() << "\n";
    }
    return false;
}

int ScriptRunner::run(std::istream& in) {
    int failed = 0;
    std::string line;
    while (std::getline(in, line))
        if (!run_line(line)) ++failed;
    return failed;
}

int run_script_file(Host& host, const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream in(path);
    if (!in) {
        err << "qvhost: cannot open " << path << "\n";
        return 1;
    }
    ScriptRunner runner(host, out);
    return runner.run(in) == 0 ? 0 : 1;
}

}  // namespace qvhost
