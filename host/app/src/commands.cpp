/*
 * Runs the qvhost command line. run_command_line parses the arguments into Options, loads a plugin
 * directory into a Host, and optionally runs the setup hook; it then sends control to list, mesh,
 * texture, panel, run or window. Mesh, texture and panel each build a temporary instance through
 * make_instance, with every --param applied at time 0. The window runner and the setup hook live
 * in file-level pointers, so set_window_runner and set_host_setup must be called before
 * run_command_line for them to take effect. Usage errors return 2, mesh and texture failures
 * return 1, and error text goes to the error stream.
 */
#include "commands.h"

#include <map>

#include "json.h"
#include "obj_writer.h"
#include "qvsdk/object.h"
#include "render.h"
#include "script.h"

namespace qvhost {

std::string list_json(const LoadReport& report) {
    std::vector<std::string> libs;
    for (const LoadedLibrary& lib : report.libraries) {
        std::vector<std::string> classes;
        for (const LoadedClass& c : lib.classes) {
            ClassDesc* d = c.desc;
            classes.push_back(JsonObject()
                                  .num("index", c.index)
                                  .str("name", d->ClassName())
                                  .add("super_class_id", json_hex(d->SuperClassID()))
                                  .add("class_id", json_array({json_hex(d->ClassID().PartA()), json_hex(d->ClassID().PartB())}))
                                  .str("category", d->Category())
                                  .add("public", d->IsPublic() ? "true" : "false")
                                  .text());
        }
        libs.push_back(JsonObject()
                           .str("path", lib.path)
                           .str("description", lib.description)
                           .add("version", json_hex(lib.version))
                           .add("classes", json_array(classes))
                           .text());
    }
    std::vector<std::string> msgs;
    for (const auto& m : report.messages) msgs.push_back(json_str(m));
    return JsonObject().add("libraries", json_array(libs)).add("messages", json_array(msgs)).text();
}

std::string mesh_json(const std::string& name, Mesh& mesh) {
    const Box3 b = mesh.getBoundingBox();
    JsonObject o;
    o.str("object", name).num("vertices", mesh.getNumVerts()).num("faces", mesh.getNumFaces());
    // An empty bounding box leaves the bbox field out of the JSON.
    if (!b.IsEmpty()) o.add("bbox", json_array({json_point(b.pmin), json_point(b.pmax)}));
    return o.text();
}

namespace {

struct Options {
    std::string plugins;
    std::vector<std::string> positional;
    std::vector<std::pair<DWORD, std::string>> params;
    // Named flags are stored without their leading dashes, and a later repeat overwrites an
    // earlier one.
    std::map<std::string, std::string> values;  // --time, --obj, --png, --size, --shape
    bool json = false;
};

// "--json" is a bare flag. "--plugins" and "--param" consume the next word, and so does any other
// "--name" (for example, "--png out.png" stores values["png"]). Every other word is positional.
bool parse_options(const std::vector<std::string>& args, Options& o, std::string& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& v) {
            // The comma expression sets err and returns false in one statement. The next word is
            // taken even if it starts with "--".
            if (i + 1 >= args.size()) return err = a + " needs a value", false;
            v = args[++i];
            return true;
        };
        if (a == "--json") {
            o.json = true;
        } else if (a == "--plugins") {
            if (!next(o.plugins)) return false;
        } else if (a == "--param") {
            std::string v;
            if (!next(v)) return false;
            const size_t eq = v.find('=');
            double id = 0;
            // The id part before '=' must be a non-negative number. "--param 3=1.5" stores (3,
            // "1.5"), with the value kept as text for the host to parse.
            if (eq == std::string::npos || !parse_number(v.substr(0, eq), id) || id < 0)
                return err = "--param takes ID=VALUE", false;
            o.params.emplace_back(DWORD(id), v.substr(eq + 1));
        } else if (a.rfind("--", 0) == 0) {
            if (!next(o.values[a.substr(2)])) return false;
        } else {
            o.positional.push_back(a);
        }
    }
    return true;
}

// Makes the class's instance with the given parameters; the caller frees it.
ReferenceTarget* make_instance(Host& host, const Options& o, std::string& err) {
    if (o.positional.size() < 2) {
        err = "missing class name";
        return nullptr;
    }
    // The class name is the second positional word, after the command.
    ReferenceTarget* t = host.create(o.positional[1], err);
    if (!t) return nullptr;
    // Parameters are applied in the order given. The first one the host rejects deletes the
    // instance and returns null, with err already set.
    for (const auto& [id, v] : o.params)
        if (!host.set_param(t, id, v, 0, err)) {
            t->DeleteThis();
            return nullptr;
        }
    return t;
}

int cmd_mesh(Host& host, const Options& o, std::ostream& out, std::string& err) {
    ReferenceTarget* t = make_instance(host, o, err);
    if (!t) return 1;
    double time = 0;
    // A bad --time sets err but does not return, so the instance is still deleted below.
    if (o.values.count("time") && !parse_number(o.values.at("time"), time)) err = "bad --time";
    auto* obj = dynamic_cast<Object*>(t);
    Mesh* mesh = err.empty() && obj ? obj->GetMesh(TimeValue(time)) : nullptr;
    if (!mesh && err.empty()) err = o.positional[1] + " has no mesh";
    // When --obj is given, err takes write_obj's message, and the JSON line below is printed only
    // if the write succeeded.
    if (mesh && o.values.count("obj")) err = write_obj(o.values.at("obj"), *mesh, Matrix3(), o.positional[1]);
    if (mesh && err.empty()) out << mesh_json(o.positional[1], *mesh) << "\n";
    // The instance is deleted on every path once it exists, so the returned mesh must not be used
    // after this line.
    t->DeleteThis();
    return err.empty() ? 0 : 1;
}

bool parse_render(const Options& o, RenderOptions& r, std::string& err) {
    if (o.values.count("size")) {
        const std::string& s = o.values.at("size");
        const size_t x = s.find('x');
        double w = 0, h = 0;
        // The limits are checked on the parsed doubles before truncation, so "1.5x2" passes and
        // becomes 1 by 2.
        if (x == std::string::npos || !parse_number(s.substr(0, x), w) || !parse_number(s.substr(x + 1), h) || w < 1 ||
            h < 1 || w > 8192 || h > 8192)
            return err = "--size takes WxH (1 to 8192)", false;
        r.width = int(w), r.height = int(h);
    }
    if (o.values.count("scale")) {
        double u = 0;
        // Written as !(u > 0) so that zero, negative values and NaN are all rejected.
        if (!parse_number(o.values.at("scale"), u) || !(u > 0)) return err = "--scale takes world units per pixel", false;
        r.units_per_pixel = float(u);
    }
    if (o.values.count("shape")) {
        const std::string& s = o.values.at("shape");
        if (s != "plane" && s != "sphere") return err = "--shape takes plane or sphere", false;
        r.shape = s == "sphere" ? RenderShape::Sphere : RenderShape::Plane;
    }
    return true;
}

int cmd_texture(Host& host, const Options& o, std::ostream& out, std::string& err) {
    RenderOptions r;
    // The output file and the render flags are checked before any instance is made, so a bad flag
    // never creates one.
    if (!o.values.count("png")) err = "missing --png OUT.png";
    if (!err.empty() || !parse_render(o, r, err)) return 1;
    ReferenceTarget* t = make_instance(host, o, err);
    if (!t) return 1;
    if (auto* tex = dynamic_cast<Texmap*>(t)) err = render_texture_png(*tex, r, o.values.at("png"));
    else err = o.positional[1] + " is not a texture";
    if (err.empty())
        out << JsonObject().str("texture", o.positional[1]).str("png", o.values.at("png")).num("width", r.width).num("height", r.height).text() << "\n";
    t->DeleteThis();
    return err.empty() ? 0 : 1;
}

int cmd_panel(Host& host, const Options& o, std::ostream& out, std::string& err) {
    ReferenceTarget* t = make_instance(host, o, err);
    if (!t) return 1;
    // The instance is held in the scene under the fixed name "panel" and opened for editing; the
    // panels are printed, and then the host is reset.
    host.scene().add("panel", t);
    host.begin_edit(t);
    out << host.panels_json() << "\n";
    host.reset();
    return 0;
}

// These stay null unless set through set_window_runner and set_host_setup. With no runner, the
// window command returns 2.
WindowRunner g_window = nullptr;
HostSetup g_setup = nullptr;

int cmd_window(Host& host, const Options& o, std::ostream& out, std::ostream& err) {
    if (!g_window) {
        err << "qvhost: this build has no window mode\n";
        return 2;
    }
    // The script is optional. A missing --then is passed as an empty string.
    const std::string script = o.positional.size() > 1 ? o.positional[1] : "";
    return g_window(host, script, o.values.count("then") ? o.values.at("then") : "", out, err);
}

const char* const kUsage =
    "usage: qvhost [--plugins DIR] COMMAND ...\n"
    "  list [PLUGIN_DIR] [--json]\n"
    "  mesh CLASS [--param ID=VALUE]... [--time TICKS] [--obj OUT.obj] [--json]\n"
    "  texture CLASS [--param ID=VALUE]... --png OUT.png [--size WxH] [--shape plane|sphere] [--scale UNITS]\n"
    "  panel CLASS [--param ID=VALUE]...\n"
    "  run SCRIPT\n"
    "  window [SCRIPT] [--then SCRIPT]\n";

}  // namespace

void set_window_runner(WindowRunner runner) { g_window = runner; }
void set_host_setup(HostSetup setup) { g_setup = setup; }

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& errout) {
    Options o;
    std::string err;
    if (!parse_options(args, o, err) || o.positional.empty()) {
        errout << (err.empty() ? "" : "qvhost: " + err + "\n") << kUsage;
        return 2;
    }
    const std::string& cmd = o.positional[0];
    // --plugins wins over the default directory, but for list a second positional word overrides
    // both.
    std::string dir = o.plugins.empty() ? default_plugin_dir() : o.plugins;
    if (cmd == "list" && o.positional.size() > 1) dir = o.positional[1];
    Host host(dir);
    // The setup hook runs for every command except window. Its result is kept in extras, and
    // because extras is declared after host, it is destroyed before host.
    const std::shared_ptr<void> extras = g_setup && cmd != "window" ? g_setup(host) : nullptr;
    // Messages from loading the plugins go to the error stream before any command runs.
    for (const auto& m : host.plugins().messages) errout << "qvhost: " << m << "\n";
    int rc = 0;
    if (cmd == "list") out << list_json(host.plugins()) << "\n";
    else if (cmd == "mesh") rc = cmd_mesh(host, o, out, err);
    else if (cmd == "texture") rc = cmd_texture(host, o, out, err);
    else if (cmd == "panel") rc = cmd_panel(host, o, out, err);
    else if (cmd == "run" && o.positional.size() == 2) rc = run_script_file(host, o.positional[1], out, errout);
    else if (cmd == "window" && o.positional.size() <= 2) rc = cmd_window(host, o, out, errout);
    else {
        errout << kUsage;
        return 2;
    }
    // A message left by mesh, texture or panel is printed here.
    if (!err.empty()) errout << "qvhost: " << err << "\n";
    return rc;
}

}  // namespace qvhost
