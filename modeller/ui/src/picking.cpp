// Selection-mode picking in the active pane.
#include "gelvo/ui/picking.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "object_drawing.h"

namespace gelvo::ui {
namespace {

// Width and height, in pixels, of the pick region centred on the cursor.
struct PickWindow {
    int width, height;
};

PickWindow object_window(const Pane& p) {
    // Wire panes get a 4×4 region and filled panes a 2×2 region.
    return p.cam().display_mode == kWire ? PickWindow{4, 4} : PickWindow{2, 2};
}

// Runs one pick: `draw` issues glLoadName(name) and the geometry of each
// candidate. Returns the winning name or -1.
template <class Draw>
int run_pick(SceneRenderer& r, const Views& views, int x, int y, PickWindow win, size_t words, Draw draw) {
    const Pane& p = views.active_pane();
    // Zero buffer words, a point outside the pane's drawing area, or a failed make_current all
    // count as no hit.
    if (words == 0 || !p.drawing.contains(x, y) || !r.make_current()) return -1;
    std::vector<GLuint> buffer;
    // An allocation failure is reported as no hit instead of throwing.
    try {
        buffer.assign(words, 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const Projection& pr = views.current;
    GLint viewport[4] = {0, 0, pr.viewport_w, pr.viewport_h};
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Both coordinates are made relative to the pane, and y is flipped against drawing.bottom
    // because GL counts from the bottom.
    gluPickMatrix(x - p.drawing.left + 1, p.drawing.bottom - y + 1, win.width, win.height, viewport);
    // The pick matrix is applied first, so it narrows the stored projection to the region around
    // the cursor.
    glMultMatrixd(pr.projection.m.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(pr.modelview.m.data());
    glInitNames();
    // Puts one entry on the name stack so that each glLoadName in draw has an entry to replace.
    glPushName(0);
    draw();
    glFlush();
    // Returns the hit count, or a negative value when the buffer overflowed, which becomes -1.
    int hits = glRenderMode(GL_RENDER);
    // Pops both matrices and leaves the modelview matrix current.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return hits < 0 ? -1 : nearest_hit(buffer.data(), hits);
}

void point(const gelvo::Vec3& v) {
    glBegin(GL_POINTS);
    glVertex3f(v.x, v.y, v.z);
    glEnd();
}

}  // namespace

// Each record is read as four words: name count, minimum depth, maximum depth and one name. That
// layout holds only while each pick keeps exactly one name on the stack. The smallest minimum
// depth wins, and because of <= the later record wins a tie.
int nearest_hit(const unsigned* buffer, int hits) {
    unsigned best = std::numeric_limits<unsigned>::max();
    int name = -1;
    for (int i = 0; i < hits; ++i) {
        const unsigned* rec = buffer + 4 * i;
        if (rec[1] <= best) {
            best = rec[1];
            name = int(rec[3]);
        }
    }
    return name;
}

namespace {
int pick_objects(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y, bool splines_only) {
    uint32_t mode = views.active_pane().cam().display_mode;
    // Sixteen words per object leave room for four records each.
    return run_pick(r, views, x, y, object_window(views.active_pane()), 16u * scene.object_count, [&] {
        for (uint32_t i = 0; i < scene.object_count; ++i) {
            const SceneObject& o = scene.object(i);
            // Objects with no body are skipped, and so are non-splines when only splines are
            // wanted.
            if (!o.has_body() || (splines_only && !o.spline)) continue;
            glLoadName(i);
            draw_object(o, mode);
        }
    });
}

}  // namespace

int pick_object(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y) {
    return pick_objects(r, scene, views, x, y, false);
}

int pick_gelspline(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y) {
    return pick_objects(r, scene, views, x, y, true);
}

int pick_control_point(SceneRenderer& r, const GelsplineBody& s, const Views& views, int x, int y) {
    return run_pick(r, views, x, y, {6, 6}, 16u * s.control_point_count(), [&] {
        for (uint32_t i = 0; i < s.control_point_count(); ++i) {
            glLoadName(i);
            point(s.control_points[i].position);
        }
    });
}

int pick_radius_point(SceneRenderer& r, const GelsplineBody& s, const Views& views, int x, int y) {
    // At least 1, so the stride between control points is never zero.
    uint32_t n = std::max<uint32_t>(s.samples_per_segment, 1);
    uint32_t used = std::min<uint32_t>(s.sample_count, uint32_t(s.samples.size()));
    return run_pick(r, views, x, y, {6, 6}, 16u * s.control_point_count(), [&] {
        // Control point k sits on sample 3 + k·N, the last one on (m - 1)·N + 2.
        uint32_t m = s.control_point_count();
        for (uint32_t k = 0; k < m; ++k) {
            // The names are sample indices, not control-point indices. With N = 4 and m = 3, the
            // last control point is on sample 2·4 + 2 = 10.
            uint32_t i = k + 1 < m ? kEndCapSamples + k * n : (m - 1) * n + 2;
            // Stops at the first sample beyond those in use.
            if (i >= used) break;
            glLoadName(i);
            point(s.samples[i].centre);
        }
    });
}

bool pick_cube_body(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y) {
    const auto& c = scene.bounding_cube;
    // Starts the box at the first corner and grows it over all the corners.
    Box b{c[0].x, c[0].x, c[0].y, c[0].y, c[0].z, c[0].z};
    for (const gelvo::Vec3& p : c) {
        b.x_min = std::min(b.x_min, p.x), b.x_max = std::max(b.x_max, p.x);
        b.y_min = std::min(b.y_min, p.y), b.y_max = std::max(b.y_max, p.y);
        b.z_min = std::min(b.z_min, p.z), b.z_max = std::max(b.z_max, p.z);
    }
    return run_pick(r, views, x, y, {2, 2}, 16, [&] {
               auto v = [&](int i) {
                   // Bit 0 of i selects the x bound, bit 1 the y bound and bit 2 the z bound.
                   glVertex3f(i & 1 ? b.x_max : b.x_min, i & 2 ? b.y_max : b.y_min, i & 4 ? b.z_max : b.z_min);
               };
               // Each face is a quad of corner indices, drawn as two triangles.
               static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                               {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
               glLoadName(1);
               glBegin(GL_TRIANGLES);
               for (const auto& f : faces) {
                   v(f[0]), v(f[1]), v(f[2]);
                   v(f[0]), v(f[2]), v(f[3]);
               }
               glEnd();
           }) == 1;
}

int pick_cube_corner(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y) {
    // 128 words give 16 per corner.
    return run_pick(r, views, x, y, {6, 6}, 128, [&] {
        for (int i = 0; i < 8; ++i) {
            glLoadName(i);
            point(scene.bounding_cube[i]);
        }
    });
}

}  // namespace gelvo::ui
