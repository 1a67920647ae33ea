// Classic 3D borders: each edge kind is one or two rings, each ring with a
// top-left colour and a bottom-right colour.
#include "platform/painter.h"

namespace platform {

namespace {

struct Ring {
    Color top_left;
    Color bottom_right;
};

struct EdgeLook {
    Ring outer;
    Ring inner;
    int rings;
};

EdgeLook look_of(Edge edge) {
    using namespace sys_colors;
    switch (edge) {
    case Edge::Raised: return {{light, dark_shadow}, {highlight, shadow}, 2};
    case Edge::Sunken: return {{shadow, highlight}, {dark_shadow, light}, 2};
    case Edge::RaisedThin: return {{highlight, shadow}, {}, 1};
    case Edge::SunkenThin: return {{shadow, highlight}, {}, 1};
    case Edge::Etched: return {{shadow, highlight}, {highlight, shadow}, 2};
    case Edge::Button: return {{highlight, dark_shadow}, {face, shadow}, 2};
    case Edge::ButtonDown: return {{dark_shadow, dark_shadow}, {shadow, shadow}, 2};
    }
    return {{}, {}, 0};
}

// The bottom-right colour owns the top-right and bottom-left corners, as in
// the classic look.
void draw_ring(Painter& p, const Rect& r, const Ring& ring) {
    if (r.empty()) return;
    p.fill_rect({r.left, r.top, r.right - 1, r.top + 1}, ring.top_left);
    p.fill_rect({r.left, r.top, r.left + 1, r.bottom - 1}, ring.top_left);
    p.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, ring.bottom_right);
    p.fill_rect({r.right - 1, r.top, r.right, r.bottom}, ring.bottom_right);
}

}  // namespace

Rect Painter::draw_edge(const Rect& r, Edge edge, Fill fill) {
    const EdgeLook look = look_of(edge);
    draw_ring(*this, r, look.outer);
    if (look.rings == 2) draw_ring(*this, r.inflated(-1), look.inner);
    Rect inside = r.inflated(-look.rings);
    if (inside.empty()) inside = {};
    if (fill == Fill::Face) fill_rect(inside, sys_colors::face);
    return inside;
}

}  // namespace platform
