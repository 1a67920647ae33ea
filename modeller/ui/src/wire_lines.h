// Aliased one-pixel lines drawn straight into the render target's pixels:
// the mesh's wire edges, which GL would set up one by one at many times the
// cost. Drawn as GL draws aliased lines: along the major axis, one pixel per
// column (or row) whose centre the segment crosses, the last point left out.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "gelvo/ui/geometry.h"
#include "platform/bitmap.h"

namespace gelvo::ui {

// `window`: x, y per vertex in normalised device coordinates; `edges`: index
// pairs; `viewport`: GL's viewport (x, y from the bitmap's bottom left, width,
// height); `clip`: the pane's drawing rectangle in top-down bitmap
// coordinates (inclusive). `pixel` is a Bgra32 value.
void draw_wire_lines(platform::Bitmap& target, const std::vector<float>& window, const std::vector<GLuint>& edges,
                     const int (&viewport)[4], const Rect& clip, uint32_t pixel);

}  // namespace gelvo::ui
