// gelvo_preview: renders a Wavefront OBJ (as the batch mode exports it) into
// a PNG with a z-buffer and two-sided diffuse light, to look at the sample
// scenes' meshes without a display.
//   gelvo_preview IN.obj OUT.png [YAW PITCH] [SIZE]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gelvo/png_io.h"

namespace {

using V3 = std::array<double, 3>;

V3 sub(V3 a, V3 b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// The cross product of a and b. Its length is twice the area of the triangle they span.
V3 cross(V3 a, V3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Faces hold zero-based indices into vertices.
struct Model {
    std::vector<V3> vertices;
    std::vector<std::array<int, 3>> faces;
};

// Reads only "v" and "f" lines. For a corner such as "3/1/2", atoi takes the leading 3, which
// becomes index 2. Only the first three corners of a face are kept. The function returns false
// when no face was read, which includes a file that cannot be opened.
bool read_obj(const char *path, Model &m) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "v") {
            V3 v;
            s >> v[0] >> v[1] >> v[2];
            m.vertices.push_back(v);
        } else if (tag == "f") {
            std::array<int, 3> f;
            std::string item;
            for (int k = 0; k < 3 && s >> item; ++k)
                f[k] = std::atoi(item.c_str()) - 1;
            m.faces.push_back(f);
        }
    }
    return !m.faces.empty();
}

// Rotates about y by yaw, then about x by pitch (degrees).
V3 view(V3 p, double yaw, double pitch) {
    // Turns degrees into radians. Yaw rotates x and z about the y axis, then pitch rotates y and z
    // about the x axis.
    const double a = yaw * M_PI / 180, b = pitch * M_PI / 180;
    V3 q{p[0] * std::cos(a) + p[2] * std::sin(a), p[1], -p[0] * std::sin(a) + p[2] * std::cos(a)};
    return {q[0], q[1] * std::cos(b) - q[2] * std::sin(b), q[1] * std::sin(b) + q[2] * std::cos(b)};
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gelvo_preview IN.obj OUT.png [YAW PITCH] [SIZE]\n");
        return 1;
    }
    // Yaw and pitch are read only when both are given. The size is the fifth argument, so setting
    // it needs yaw and pitch too, and it defaults to 400.
    const double yaw = argc > 4 ? std::atof(argv[3]) : 0, pitch = argc > 4 ? std::atof(argv[4]) : 0;
    const int size = argc > 5 ? std::atoi(argv[5]) : 400;
    Model m;
    if (!read_obj(argv[1], m)) {
        std::fprintf(stderr, "gelvo_preview: no faces in %s\n", argv[1]);
        return 1;
    }
    // Vertices are rotated in place before the bounds are taken, so the fit and the face normals
    // both use view space.
    for (V3 &v : m.vertices)
        v = view(v, yaw, pitch);
    V3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
    for (const V3 &v : m.vertices)
        for (int k = 0; k < 3; ++k)
            lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    // The larger of the width and height fills 90% of the image. For example, size 400 and an
    // extent of 200 give a scale of 1.8, so the model spans 360 pixels.
    const double scale = 0.9 * size / std::max(hi[0] - lo[0], hi[1] - lo[1]);
    // Centres the bounding box in the image. It flips y because image rows grow downward, and
    // keeps z for the depth test.
    auto to_screen = [&](const V3 &v) {
        return V3{size / 2.0 + (v[0] - (lo[0] + hi[0]) / 2) * scale,
                  size / 2.0 - (v[1] - (lo[1] + hi[1]) / 2) * scale, v[2]};
    };
    // Larger z counts as nearer, so depth starts at minus infinity. The background grey is 40.
    std::vector<double> depth(size_t(size) * size, -std::numeric_limits<double>::infinity());
    std::vector<uint8_t> rgb(size_t(size) * size * 3, 40);
    const V3 light{0.4, 0.5, 0.77};
    for (const auto &f : m.faces) {
        V3 a = to_screen(m.vertices[f[0]]), b = to_screen(m.vertices[f[1]]),
           c = to_screen(m.vertices[f[2]]);
        V3 n =
            cross(sub(m.vertices[f[1]], m.vertices[f[0]]), sub(m.vertices[f[2]], m.vertices[f[0]]));
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len == 0)
            continue;
        // The light is close to unit length, so the shade stays near 0 to 1. The fabs lights both
        // sides of a face. A shade of 1 gives grey 250, and a shade of 0 gives 50.
        double shade = std::fabs(n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / len;
        uint8_t grey = uint8_t(50 + 200 * shade);
        // The pixel box around the triangle is clamped to the image.
        int x0 = std::max(0, int(std::floor(std::min({a[0], b[0], c[0]})))),
            x1 = std::min(size - 1, int(std::ceil(std::max({a[0], b[0], c[0]}))));
        int y0 = std::max(0, int(std::floor(std::min({a[1], b[1], c[1]})))),
            y1 = std::min(size - 1, int(std::ceil(std::max({a[1], b[1], c[1]}))));
        // This is twice the signed area. Dividing by it keeps the weights positive inside the
        // triangle whatever its winding. Degenerate triangles are skipped.
        double area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        if (area == 0)
            continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                // w0 is the weight of corner a, taken from edge bc against the pixel centre. w2
                // follows from the weights summing to 1.
                double w0 = ((b[0] - px) * (c[1] - py) - (b[1] - py) * (c[0] - px)) / area;
                double w1 = ((c[0] - px) * (a[1] - py) - (c[1] - py) * (a[0] - px)) / area;
                double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                double z = w0 * a[2] + w1 * b[2] + w2 * c[2];
                size_t i = size_t(y) * size + x;
                // A pixel is kept only if it is nearer than what is already drawn.
                if (z <= depth[i])
                    continue;
                depth[i] = z;
                // Blue is lowered to 90% for a slightly warm grey.
                rgb[i * 3] = grey, rgb[i * 3 + 1] = grey, rgb[i * 3 + 2] = uint8_t(grey * 0.9);
            }
    }
    // The row stride is size * 3 bytes. An empty error string means the PNG was written.
    std::string error =
        gelvo::write_png(argv[2], size, size, rgb.data(), size * 3, gelvo::PixelLayout::Rgb);
    if (!error.empty())
        std::fprintf(stderr, "gelvo_preview: %s\n", error.c_str());
    return error.empty() ? 0 : 1;
}
