// Scene script commands that work the user interface: panels and their
// controls, pick mode and mouse creation.
#include "command_table.h"
#include "json.h"

namespace qvhost {
namespace {

// Reads the id through the shared number parser and truncates toward zero, so "1012.7" becomes
// 1012; a word that is not a number returns the parser's error unchanged.
Result<int> control_id(const std::string& s) {
    const Result<double> v = number(s);
    if (!v) return v.error();
    return int(v.value());
}

// The open page that holds control id.
Result<HWND> page_of(ScriptContext& c, int id) {
    // Walks the core's open pages in order and returns the first one whose dialog has a child with
    // this id. If two pages use the same id, the earlier page wins.
    for (const auto& p : c.host.core().pages())
        if (GetDlgItem(p.get(), id)) return p.get();
    return Error{"no open control " + std::to_string(id)};
}

// Opens the named item for editing in the host. The optional third word is read as a number and
// cast to ULONG, so "edit box 3" passes flags 3 and "edit box" passes 0.
Status cmd_edit(ScriptContext& c, Args& a) {
    const Result<ReferenceTarget*> t = c.item(a[1]);
    if (!t) return t.error();
    ULONG flags = 0;
    if (a.size() > 2) {
        const Result<double> f = number(a[2]);
        if (!f) return f.error();
        flags = ULONG(f.value());
    }
    c.host.begin_edit(t.value(), flags);
    return done();
}

Status cmd_endedit(ScriptContext& c, Args&) {
    c.host.end_edit();
    return done();
}

Status cmd_panel(ScriptContext& c, Args&) {
    c.print(c.host.panels_json());
    return done();
}

// The id picks the page, then the value is narrowed to float for panel_set_spinner. A false return
// from that call becomes the "not usable" error.
Status cmd_spin(ScriptContext& c, Args& a) {
    const Result<int> id = control_id(a[1]);
    if (!id) return id.error();
    const Result<HWND> page = page_of(c, id.value());
    if (!page) return page.error();
    const Result<double> v = number(a[2]);
    if (!v) return v.error();
    if (!panel_set_spinner(page.value(), id.value(), float(v.value()))) return Error{"spinner " + a[1] + " not usable"};
    return done();
}

Status cmd_click(ScriptContext& c, Args& a) {
    const Result<int> id = control_id(a[1]);
    if (!id) return id.error();
    const Result<HWND> page = page_of(c, id.value());
    if (!page) return page.error();
    if (!panel_click(page.value(), id.value())) return Error{"control " + a[1] + " not usable"};
    return done();
}

Status cmd_color(ScriptContext& c, Args& a) {
    const Result<int> id = control_id(a[1]);
    if (!id) return id.error();
    const Result<HWND> page = page_of(c, id.value());
    if (!page) return page.error();
    // The third word is an x,y,z point whose three parts become R, G and B, so "1,0.5,0" is
    // orange.
    const Result<Point3> p = point(a[2]);
    if (!p) return p.error();
    if (!panel_set_color(page.value(), id.value(), Color(p->x, p->y, p->z))) return Error{"swatch " + a[1] + " not usable"};
    return done();
}

Status cmd_pick(ScriptContext& c, Args& a) {
    const Result<Node*> n = c.node(a[1]);
    if (!n) return n.error();
    // Offers the node to the core's pick mode. The answer is written into the JSON as a bare true
    // or false literal rather than as a string.
    const bool accepted = c.host.core().pick(n.value());
    c.print(JsonObject().str("pick", a[1]).add("accepted", accepted ? "true" : "false").text());
    return done();
}

// Splits at the first comma. Each half goes through number, then float, then int truncation, so
// "12.9,-3.5" gives (12,-3).
Result<IPoint2> screen_point(const std::string& s) {
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return Error{"not a screen point x,y: " + s};
    const Result<double> x = number(s.substr(0, comma)), y = number(s.substr(comma + 1));
    if (!x) return x.error();
    if (!y) return y.error();
    return IPoint2{int(float(x.value())), int(float(y.value()))};
}

// Mouse creation on the construction plane. Words "+X,Y" click, "~X,Y"
// move (with the button down between clicks, a drag) and "right" ends with
// a right click; an unfinished creation ends as if right-clicked. Without
// such words the legacy form holds: the first and last points are clicks,
// the points between are moves.
std::vector<std::pair<int, std::string>> mouse_events(const Args& a) {
    // Event words start at index 3, after the command, node name and object name. Unmarked "10,10
    // 20,20 30,30" gives click, move, click. Marked "+10,10 ~20,20 +30,30" gives click, move,
    // click, then a closing abort.
    std::vector<std::pair<int, std::string>> ev;
    bool marked = false;
    // One marked word anywhere puts the whole list in the marked form. In that form, a plain X,Y
    // word without a prefix counts as a click.
    for (size_t i = 3; i < a.size(); ++i) marked |= a[i][0] == '+' || a[i][0] == '~' || a[i] == "right";
    for (size_t i = 3; i < a.size(); ++i) {
        if (!marked) ev.emplace_back(i == 3 || i + 1 == a.size() ? MOUSE_POINT : MOUSE_MOVE, a[i]);
        else if (a[i] == "right") ev.emplace_back(MOUSE_ABORT, "");
        else ev.emplace_back(a[i][0] == '~' ? MOUSE_MOVE : MOUSE_POINT, a[i][0] == '+' || a[i][0] == '~' ? a[i].substr(1) : a[i]);
    }
    // The closing abort is added only in the marked form, and only when the list does not already
    // end with "right".
    if (marked && (ev.empty() || ev.back().first != MOUSE_ABORT)) ev.emplace_back(MOUSE_ABORT, "");
    return ev;
}

Status cmd_mouse(ScriptContext& c, Args& a) {
    // The third word names the object. The creation callback gets a click count that goes up after
    // each MOUSE_POINT, so the first click is sent with 0.
    const Result<ReferenceTarget*> t = c.item(a[2]);
    if (!t) return t.error();
    auto* obj = dynamic_cast<Object*>(t.value());
    CreateMouseCallBack* cb = obj ? obj->GetCreateMouseCallBack() : nullptr;
    if (!cb) return Error{a[2] + " has no mouse creation"};
    ViewExp view;
    Matrix3 tm;
    IPoint2 at;
    int res = CREATE_CONTINUE, clicks = 0;
    // An abort event carries no point, so the callback sees the last screen position again.
    for (const auto& [msg, word] : mouse_events(a)) {
        if (msg != MOUSE_ABORT) {
            const Result<IPoint2> p = screen_point(word);
            if (!p) return p.error();
            at = p.value();
        }
        res = cb->proc(&view, msg, clicks, 0, at, tm);
        if (msg == MOUSE_POINT) ++clicks;
        // Events after the first result other than CREATE_CONTINUE are never sent.
        if (res != CREATE_CONTINUE) break;
    }
    // An aborted creation reports its result and makes no node.
    if (res == CREATE_ABORT) {
        c.print(JsonObject().str("node", a[1]).num("result", res).text());
        return done();
    }
    // Any other result makes a node named by the first word that references the object. If the
    // node has a position controller, it is set at time 0 to the translation the callback left in
    // tm.
    auto* n = new Node();
    n->SetName(a[1]);
    n->ReplaceReference(0, obj);
    if (Control* pos = n->position()) {
        Point3 p = tm.GetTrans();
        pos->SetValue(0, &p);
    }
    // If the scene refuses the name, hold frees the new node and the error is returned.
    if (Status s = c.hold(a[1], n); !s) return s;
    c.print(JsonObject().str("node", a[1]).num("result", res).add("position", json_point(tm.GetTrans())).text());
    return done();
}

}  // namespace

// The second field is the least word count, command word included; for example, "mouse" needs a
// node, an object and at least one point.
void add_panel_commands(std::vector<Command>& t) {
    t.insert(t.end(), {
        {"edit", 2, "edit NAME [FLAGS]", cmd_edit},
        {"endedit", 1, "endedit", cmd_endedit},
        {"panel", 1, "panel", cmd_panel},
        {"spin", 3, "spin CONTROL VALUE", cmd_spin},
        {"click", 2, "click CONTROL", cmd_click},
        {"color", 3, "color CONTROL R,G,B", cmd_color},
        {"pick", 2, "pick NODE", cmd_pick},
        {"mouse", 4, "mouse NODE OBJ X0,Y0 [X,Y ...] X1,Y1 | mouse NODE OBJ +X,Y|~X,Y|right ...", cmd_mouse},
    });
}

}  // namespace qvhost
