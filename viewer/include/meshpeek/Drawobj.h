// Drawobj: the model's visible edges, the projection and the wire-frame
// rasteriser into an 8-bit palettised image.
#pragma once

#include <cstdint>
#include <vector>

#include "meshpeek/Mat3.h"
#include "meshpeek/Model.h"

namespace meshpeek {

enum Colour : uint8_t { Black = 0, Grey = 1, White = 2 };

struct Rgb {
    uint8_t r, g, b;
};

// The 256-entry palette: all black except 1 grey and 2 white.
Rgb palette_colour(uint8_t index);

// An 8-bit image; row 0 is the bottom row (screen y counts upwards).
struct Canvas {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next

    uint8_t& at(int x, int y) const { return pixels[static_cast<std::ptrdiff_t>(y) * stride + x]; }
};

// An owned canvas, tightly packed.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    Canvas canvas() { return {pixels.data(), width, height, width}; }
};

struct Edge {
    int32_t lo = 0, hi = 0;   // vertex indices, lo <= hi
    uint8_t state = Grey;     // Grey, or White when a front face holds it
};

// Builds one record per distinct visible edge, ordered by smaller vertex
// index and then by first use, and points each face's edge slots at them.
// Returns 0, or the source line of an allocation that failed.
int build_edges(Model& model, std::vector<Edge>& edges);

struct Camera {
    Mat3 m;                 // orientation
    Vec3 t;                 // point moved to the view axis
    float z = 7100.0f;      // added to each rotated depth
};

struct ProjectedPoint {
    int32_t x = 0, y = 0;   // screen pixels, y upwards from the bottom row
    float depth = 0;
};

constexpr float kFocalFactor = 1000.0f;
constexpr float kNearDepth = 100.0f;

// Projects every vertex for an image of width x height (points resized).
void project(const Model& model, const Camera& cam, int width, int height,
             std::vector<ProjectedPoint>& points);

// Bresenham line with both end points, clipped to the canvas.
void draw_line(const Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour);

// Clears the canvas and draws the wire frame: grey edges, then white ones.
void render_frame(const Model& model, std::vector<Edge>& edges, const Camera& cam,
                  std::vector<ProjectedPoint>& points, const Canvas& canvas);

}  // namespace meshpeek
