// Batch mode output: plain text and one JSON object.
#include <cmath>
#include <cstdio>
#include <string>

#include "batch.h"
#include "platform/text.h"

namespace gelvo {
namespace {

// Maps the kind code to a label. Any code other than the two known kinds prints "none", so an
// object of unknown kind still shows up in both outputs.
const char* kind_name(uint32_t kind) {
    return kind == kGelsphere ? "Gelsphere" : kind == kGelspline ? "Gelspline" : "none";
}

// Formats with %g at `digits` significant digits: 9 by default, and 17 for field values so that a
// double can be read back exactly. NaN and infinities become the JSON literal null, in the text
// output too. For example, 0.1 gives "0.1" and 1e20 gives "1e+20". Forty bytes hold 17 digits plus
// sign, point and exponent.
std::string number(double v, int digits = 9) {
    if (!std::isfinite(v)) return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // The comma operator appends the backslash and the character in one statement.
        if (c == '"' || c == '\\') out += '\\', out += ch;
        else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else out += ch;
    }
    return out + "\"";
}

// A three-element JSON array of 9-digit numbers.
std::string vec(Vec3 v) { return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]"; }

// Fields of a body shared by both kinds, as JSON members.
template <class Body>
std::string body_json(const Body& b) {
    // Yields bare members without braces; callers put ", " before it and close the object
    // themselves. Any body type with sign, fusion, strength and colour fits.
    return "\"sign\": " + std::to_string(b.sign) + ", \"fusion\": " + std::to_string(b.fusion) +
           ", \"strength\": " + number(b.strength) + ", \"colour\": [" + number(b.colour.r) + ", " +
           number(b.colour.g) + ", " + number(b.colour.b) + "]";
}

// The sphere is checked before the spline, so an object with neither body gets only kind, name,
// number and memberships.
std::string object_json(const SceneObject& o) {
    std::string s = "{\"kind\": " + json_string(kind_name(o.kind)) +
                    ", \"name\": " + json_string(platform::utf8_from_cp1252(o.name)) + ", \"number\": " +
                    std::to_string(o.number) + ", \"memberships\": " + std::to_string(o.group_memberships);
    if (o.sphere) {
        s += ", " + body_json(*o.sphere) + ", \"centre\": " + vec(o.sphere->centre) +
             ", \"radius\": " + number(o.sphere->radius);
    } else if (o.spline) {
        const GelsplineBody& b = *o.spline;
        s += ", " + body_json(b) + ", \"samples_per_segment\": " + std::to_string(b.samples_per_segment) +
             ", \"control_points\": [";
        // The separator goes before every element except the first, so no trailing comma appears.
        for (size_t i = 0; i < b.control_points.size(); ++i) s += (i ? ", " : "") + vec(b.control_points[i].position);
        s += "], \"samples\": [";
        // Only the first sample_count entries of samples are written. Each becomes a four-element
        // array [x, y, z, radius].
        for (uint32_t i = 0; i < b.sample_count; ++i) {
            const SplineSample& p = b.samples[i];
            s += std::string(i ? ", " : "") + "[" + number(p.centre.x) + ", " + number(p.centre.y) + ", " +
                 number(p.centre.z) + ", " + number(p.radius) + "]";
        }
        s += "]";
    }
    return s + "}";
}

// Members are listed by their object number, not by their position in the scene.
std::string group_json(const Group& g) {
    std::string s = "{\"name\": " + json_string(platform::utf8_from_cp1252(g.name)) + ", \"number\": " + std::to_string(g.number) +
                    ", \"members\": [";
    for (size_t i = 0; i < g.members.size(); ++i)
        s += (i ? ", " : "") + std::to_string(g.members[i].object_number);
    return s + "]}";
}

// `i` is the object's position in the scene and can differ from o.number. Each object's line is
// ended by the body's printf or by the bare newline below. Spline control points and samples
// follow on indented lines.
void print_dump(const Scene& scene) {
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        const SceneObject& o = scene.object(i);
        std::printf("object %u %s \"%s\" number %u memberships %u", i, kind_name(o.kind),
                    platform::utf8_from_cp1252(o.name).c_str(), o.number, o.group_memberships);
        if (o.sphere) {
            const GelsphereBody& b = *o.sphere;
            std::printf(" sign %u fusion %u strength %s colour %s %s %s centre %s %s %s radius %s\n", b.sign, b.fusion,
                        number(b.strength).c_str(), number(b.colour.r).c_str(), number(b.colour.g).c_str(),
                        number(b.colour.b).c_str(), number(b.centre.x).c_str(), number(b.centre.y).c_str(),
                        number(b.centre.z).c_str(), number(b.radius).c_str());
        } else if (o.spline) {
            const GelsplineBody& b = *o.spline;
            std::printf(" sign %u fusion %u strength %s colour %s %s %s samples_per_segment %u\n", b.sign, b.fusion,
                        number(b.strength).c_str(), number(b.colour.r).c_str(), number(b.colour.g).c_str(),
                        number(b.colour.b).c_str(), b.samples_per_segment);
            for (const ControlPoint& p : b.control_points)
                std::printf("  control %s %s %s\n", number(p.position.x).c_str(), number(p.position.y).c_str(),
                            number(p.position.z).c_str());
            for (uint32_t k = 0; k < b.sample_count; ++k) {
                const SplineSample& s = b.samples[k];
                std::printf("  sample %u %s %s %s radius %s\n", k, number(s.centre.x).c_str(),
                            number(s.centre.y).c_str(), number(s.centre.z).c_str(), number(s.radius).c_str());
            }
        } else {
            // Without this, an object with no body would run on into the next object's line.
            std::printf("\n");
        }
    }
    // Groups are held through pointers, hence g->.
    for (const auto& g : scene.groups) {
        std::printf("group \"%s\" number %u members", platform::utf8_from_cp1252(g->name).c_str(), g->number);
        for (const GroupMember& m : g->members) std::printf(" %u", m.object_number);
        std::printf("\n");
    }
}

}  // namespace

// Counts come first, then one "field" line per computed value. field_values[i] is paired with
// options.field_points[i], so the points list must be at least as long as the values.
void print_text(const BatchContext& context) {
    const Scene& scene = context.scene;
    std::printf("objects %u\ngroups %u\ncells %u\nfaces %u\nvertices %u\n", scene.object_count, scene.group_count(),
                scene.mesh.cell_count(), scene.mesh.face_count(), scene.mesh.vertex_count());
    for (size_t i = 0; i < context.field_values.size(); ++i) {
        const Vec3 p = context.options.field_points[i];
        std::printf("field %s %s %s %s\n", number(p.x).c_str(), number(p.y).c_str(), number(p.z).c_str(),
                    number(context.field_values[i], 17).c_str());
    }
    // The full per-object dump is printed only when the dump option is set.
    if (context.options.dump) print_dump(scene);
}

// Builds the whole document in one string and writes it with a single fputs, so stdout receives
// exactly one JSON object. The field array pairs points and values by index, as in the text form.
void print_json(const BatchContext& context) {
    const Scene& scene = context.scene;
    std::string s = "{\"objects\": " + std::to_string(scene.object_count) +
                    ", \"groups\": " + std::to_string(scene.group_count()) +
                    ", \"cells\": " + std::to_string(scene.mesh.cell_count()) +
                    ", \"faces\": " + std::to_string(scene.mesh.face_count()) +
                    ", \"vertices\": " + std::to_string(scene.mesh.vertex_count()) + ", \"field\": [";
    for (size_t i = 0; i < context.field_values.size(); ++i)
        s += std::string(i ? ", " : "") + "{\"point\": " + vec(context.options.field_points[i]) +
             ", \"value\": " + number(context.field_values[i], 17) + "}";
    s += "], \"scene\": {\"objects\": [";
    for (uint32_t i = 0; i < scene.object_count; ++i) s += (i ? ", " : "") + object_json(scene.object(i));
    s += "], \"groups\": [";
    for (size_t i = 0; i < scene.groups.size(); ++i) s += (i ? ", " : "") + group_json(*scene.groups[i]);
    // Closes the groups array, the "scene" object and the top-level object, in that order.
    s += "]}}\n";
    std::fputs(s.c_str(), stdout);
}

// Only JSON mode prints anything here. The failure text is escaped as a JSON string, so quotes or
// control bytes in it keep the output valid.
void print_load_failure(const BatchContext& context) {
    if (context.options.json) std::printf("{\"error\": %s}\n", json_string(context.reporter.last_failure).c_str());
}

}  // namespace gelvo
