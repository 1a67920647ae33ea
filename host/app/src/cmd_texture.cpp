// Scene script commands for textures: lights, one exact sample, a render.
#include "command_table.h"
#include "json.h"
#include "render.h"

namespace qvhost {
namespace {

// A point given as a shading context: normal, view and lights set by the
// sample command.
class SampleContext : public ShadeContext {
public:
    // Defaults are a +Z normal and a view looking down -Z; the sample command sets p and can
    // change both directions.
    Point3 p, n{0.0f, 0.0f, 1.0f}, v{0.0f, 0.0f, -1.0f};
    std::vector<LightDesc> lights;
    Point3 P() override { return p; }
    Point3 Normal() override { return n; }
    Point3 V() override { return v; }
    int nLights() override { return int(lights.size()); }
    // An index outside the list gives null instead of a light.
    LightDesc* Light(int i) override { return i >= 0 && i < nLights() ? &lights[size_t(i)] : nullptr; }
};

Result<Point3> unit(const std::string& s) {
    const Result<Point3> p = point(s);
    if (!p) return p;
    // Written as !(length > 0) so that a zero length, and a NaN length, are both rejected. A valid
    // direction is normalised, so "0,0,2" gives 0,0,1.
    if (!(Length(p.value()) > 0.0f)) return Error{"not a direction: " + s};
    return Normalize(p.value());
}

// "dir X,Y,Z|at X,Y,Z [rgb R,G,B] [k K]" from a[i] on; i ends past it.
Result<LightDesc> parse_light(const Args& a, size_t& i) {
    if (i + 1 >= a.size() || (a[i] != "dir" && a[i] != "at")) return Error{"light wants dir X,Y,Z or at X,Y,Z"};
    LightDesc l;
    l.directional = a[i] == "dir";
    // A "dir" value is normalised to a unit direction, while an "at" value is a position and is
    // kept as given.
    const Result<Point3> where = l.directional ? unit(a[i + 1]) : point(a[i + 1]);
    if (!where) return where.error();
    (l.directional ? l.direction : l.position) = where.value();
    // Options are read in pairs while the next word is rgb or k. Reading stops at the first other
    // word and leaves i there for the caller; if an option repeats, the later value wins.
    for (i += 2; i + 1 < a.size() && (a[i] == "rgb" || a[i] == "k"); i += 2) {
        if (a[i] == "k") {
            const Result<double> k = number(a[i + 1]);
            if (!k) return k.error();
            l.diffuse = float(k.value());
            continue;
        }
        const Result<Point3> c = point(a[i + 1]);
        if (!c) return c.error();
        l.color = Color(c.value().x, c.value().y, c.value().z);
    }
    return l;
}

Result<Texmap*> texture_of(ScriptContext& c, const std::string& name) {
    const Result<ReferenceTarget*> t = c.item(name);
    if (!t) return t.error();
    auto* tex = dynamic_cast<Texmap*>(t.value());
    if (!tex) return Error{name + " is not a texture"};
    return tex;
}

Status cmd_light(ScriptContext& c, Args& a) {
    // "light clear" empties the host's shared light list and prints nothing.
    if (a[1] == "clear") {
        c.host.lights().clear();
        return done();
    }
    size_t i = 1;
    const Result<LightDesc> l = parse_light(a, i);
    if (!l) return l.error();
    // Any word left after the light has been read is an error, so the light is not added.
    if (i != a.size()) return Error{"unknown light option " + a[i]};
    c.host.lights().push_back(l.value());
    c.print(JsonObject().num("lights", double(c.host.lights().size())).text());
    return done();
}

Status parse_sample_option(const Args& a, size_t& i, SampleContext& sc, bool& own_lights) {
    if (a[i] == "light") {
        ++i;
        const Result<LightDesc> l = parse_light(a, i);
        if (!l) return l.error();
        sc.lights.push_back(l.value());
        own_lights = true;
        return done();
    }
    // "normal" and "view" each take one unit direction and move past two words. "light" moves past
    // as many words as parse_light reads.
    if ((a[i] != "normal" && a[i] != "view") || i + 1 >= a.size()) return Error{"unknown sample option " + a[i]};
    const Result<Point3> d = unit(a[i + 1]);
    if (!d) return d.error();
    (a[i] == "normal" ? sc.n : sc.v) = d.value();
    i += 2;
    return done();
}

Status cmd_sample(ScriptContext& c, Args& a) {
    // The time is taken before anything else so a trailing "@T" is never read as an option.
    const Result<TimeValue> t = take_time(a, c.now());
    if (!t) return t.error();
    const Result<Texmap*> tex = texture_of(c, a[1]);
    if (!tex) return tex.error();
    SampleContext sc;
    sc.curtime = t.value();
    if (a.size() < 3) return Error{"sample wants a point"};
    const Result<Point3> p = point(a[2]);
    if (!p) return p.error();
    sc.p = p.value();
    bool own_lights = false;
    for (size_t i = 3; i < a.size();)
        if (Status s = parse_sample_option(a, i, sc, own_lights); !s) return s;
    // Lights given on the command replace the host's lights entirely; they are not added to them.
    if (!own_lights) sc.lights = c.host.lights();
    Interval iv = FOREVER;
    // Update runs before any evaluation so the texture reflects the sample time.
    tex.value()->Update(sc.curtime, iv);
    const AColor col = tex.value()->EvalColor(sc);
    const float mono = tex.value()->EvalMono(sc);
    const Point3 perturb = tex.value()->EvalNormalPerturb(sc);
    c.print(JsonObject()
                .str("sample", a[1])
                .add("point", json_point(sc.p))
                .add("color", json_numbers({col.r, col.g, col.b}))
                .num("alpha", col.a)
                .num("mono", mono)
                .add("perturb", json_point(perturb))
                .add("normal", json_point(Normalize(sc.n + perturb)))
                .text());
    return done();
}

Status parse_texture_option(const std::string& w, RenderOptions& r) {
    if (w == "plane" || w == "sphere") {
        r.shape = w == "sphere" ? RenderShape::Sphere : RenderShape::Plane;
        return done();
    }
    // "WxH" is split at the first 'x' and both parts are truncated, so "256x128" gives 256 wide
    // and 128 high. The size check runs after truncation.
    const size_t x = w.find('x');
    if (x == std::string::npos) return Error{"unknown render option " + w};
    const Result<double> wd = number(w.substr(0, x)), ht = number(w.substr(x + 1));
    if (!wd) return wd.error();
    if (!ht) return ht.error();
    r.width = int(wd.value());
    r.height = int(ht.value());
    if (r.width < 1 || r.height < 1 || r.width > 8192 || r.height > 8192) return Error{"bad size " + w};
    return done();
}

Status cmd_texture(ScriptContext& c, Args& a) {
    const Result<Texmap*> tex = texture_of(c, a[1]);
    if (!tex) return tex.error();
    RenderOptions r;
    r.time = c.now();
    r.lights = c.host.lights();
    // Options start at word 3, after the texture name and the file. The render starts from the
    // current time and the host's lights.
    for (size_t i = 3; i < a.size(); ++i)
        if (Status s = parse_texture_option(a[i], r); !s) return s;
    // The renderer returns an empty string on success and a message otherwise.
    if (std::string e = render_texture_png(*tex.value(), r, a[2]); !e.empty()) return Error{e};
    c.print(JsonObject().str("texture", a[1]).str("png", a[2]).text());
    return done();
}

}  // namespace

void add_texture_commands(std::vector<Command>& t) {
    t.insert(t.end(), {
        {"light", 2, "light dir X,Y,Z|at X,Y,Z [rgb R,G,B] [k K] | light clear", cmd_light},
        {"sample", 3, "sample TEX X,Y,Z [normal NX,NY,NZ] [view VX,VY,VZ] [light dir|at X,Y,Z [rgb R,G,B] [k K]]... [@T]",
         cmd_sample},
        {"texture", 3, "texture NAME FILE.png [WxH] [plane|sphere]", cmd_texture},
    });
}

}  // namespace qvhost
