#include "gelvo/ui/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "object_drawing.h"
#include "wire_lines.h"
#include "platform/blit.h"
#include "platform/font.h"
#include "platform/painter.h"

namespace gelvo::ui {
namespace {

// Pane rectangles include their right and bottom pixels.
platform::Rect closed(const Rect& r) { return {r.left, r.top, r.right + 1, r.bottom + 1}; }

void load(GLenum mode, const Mat4& m) {
    glMatrixMode(mode);
    glLoadMatrixd(m.m.data());
}

void set_fixed_state() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glClearColor(1, 1, 1, 0);
    glPointSize(6.0f);
    glEnable(GL_LIGHTING);
    const GLfloat diffuse[] = {0.4f, 0.4f, 0.4f, 1.0f}, ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glEnable(light);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_AMBIENT, ambient);
    }
    glShadeModel(GL_SMOOTH);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

// Lights stay fixed relative to the viewer: their directions are given in eye space.
void set_lights() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat l0[] = {0, 0, 1, 0}, l1[] = {-1, 1, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, l0);
    glLightfv(GL_LIGHT1, GL_POSITION, l1);
}

void set_lit(bool on) {
    if (on) {
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
    }
}

// The panes a redraw covers: the active one, or every pane on screen.
std::pair<int, int> pane_range(const Views& views, bool active_only) {
    if (active_only) return {views.active, views.active + 1};
    return {views.first_drawn(), views.end_drawn()};
}

// What a redraw can put into the panes: objects (also the one being made,
// with its control points and samples as they are now), the bounding cube and
// the mesh.
class DrawnBounds {
public:
    void add(double x, double y, double z, double r = 0) {
        const double p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k]) || !std::isfinite(r)) continue;
            m_box.v[2 * k] = float(std::min(double(m_box.v[2 * k]), p[k] - std::fabs(r)));
            m_box.v[2 * k + 1] = float(std::max(double(m_box.v[2 * k + 1]), p[k] + std::fabs(r)));
        }
    }
    void add(gelvo::Vec3 p, double r = 0) { add(p.x, p.y, p.z, r); }
    void add_object(const SceneObject& o) {
        if (o.sphere) add(o.sphere->centre, o.sphere->radius);
        if (!o.spline) return;
        for (const ControlPoint& c : o.spline->control_points) add(c.position);
        const size_t n = std::min(size_t(o.spline->sample_count), o.spline->samples.size());
        for (size_t i = 0; i < n; ++i) add(o.spline->samples[i].centre, o.spline->samples[i].radius);
    }
    SceneBox box() const { return m_box.v[0] <= m_box.v[1] ? m_box : SceneBox{}; }

private:
    SceneBox m_box{{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f}};
};

SceneBox drawn_bounds(const Scene& scene, bool with_mesh) {
    DrawnBounds b;
    for (const auto& o : scene.objects) b.add_object(*o);  // the spare record too, while an object is made
    for (const gelvo::Vec3& c : scene.bounding_cube) b.add(c);
    if (with_mesh && !scene.mesh.vertices.empty()) {
        // A not-a-number coordinate never wins a comparison, so it is skipped.
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (const MeshVertex& v : scene.mesh.vertices)
            for (int k = 0; k < 3; ++k) {
                lo[k] = v.position[k] < lo[k] ? v.position[k] : lo[k];
                hi[k] = v.position[k] > hi[k] ? v.position[k] : hi[k];
            }
        b.add(lo[0], lo[1], lo[2]);
        b.add(hi[0], hi[1], hi[2]);
    }
    return b.box();
}

// World box of what an overlay frame draws: the selected object and the
// Gelspline editing overlay (control points, spine, rubber band).
SceneBox overlay_bounds(const DrawOptions& opt, int phase) {
    DrawnBounds b;
    if (opt.selected) b.add_object(*opt.selected);
    if (phase == 1 && opt.overlay != SplineOverlay::None && opt.overlay_spline) {
        b.add_object(*opt.overlay_spline);
        if (opt.overlay == SplineOverlay::Creating) b.add(opt.rubber_end);
    }
    return b.box();
}

// Pixels of a pane that a world box can cover (inclusive), with room for
// points and line ends; none when it lies outside the pane.
std::optional<Rect> screen_area(const Pane& p, const SceneBox& box) {
    const Projection pr = projection_of(p);
    const Mat4 mvp = pr.projection * pr.modelview;
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (int k = 0; k < 8; ++k) {
        const Vec3 n = transform(mvp, {box.v[k & 1], box.v[2 + ((k >> 1) & 1)], box.v[4 + ((k >> 2) & 1)]});
        if (!std::isfinite(n.x) || !std::isfinite(n.y)) return p.drawing;
        x0 = std::min(x0, n.x), x1 = std::max(x1, n.x), y0 = std::min(y0, n.y), y1 = std::max(y1, n.y);
    }
    const Rect& d = p.drawing;
    const double w = d.width() + 1, h = d.height() + 1, pad = 5;
    const double left = d.left + (x0 + 1) / 2 * w - pad, right = d.left + (x1 + 1) / 2 * w + pad;
    const double top = d.bottom + 1 - (y1 + 1) / 2 * h - pad, bottom = d.bottom + 1 - (y0 + 1) / 2 * h + pad;
    const Rect area{int(std::max<double>(left, d.left)), int(std::max<double>(top, d.top)),
                    int(std::min<double>(right, d.right)), int(std::min<double>(bottom, d.bottom))};
    if (area.left > area.right || area.top > area.bottom) return std::nullopt;
    return area;
}

std::optional<Rect> unite(std::optional<Rect> a, std::optional<Rect> b) {
    if (!a) return b;
    if (!b) return a;
    return Rect{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
}

bool is_overlay_spline(const DrawOptions& opt, const SceneObject* o) {
    return opt.overlay != SplineOverlay::None && opt.overlay_spline == o;
}

}  // namespace

// Vertex arrays of the mesh, built once per redraw and shared by the panes.
struct SceneRenderer::MeshArrays {
    const GeneratedMesh* mesh = nullptr;
    std::vector<GLuint> indices;
    std::vector<float> flat_positions, flat_normals;
    std::vector<GLuint> flat_indices;
    // Wire: the faces across each edge, kept while the face table stays the
    // same, and the front-face edges of one pane.
    std::vector<int32_t> twins;
    bool twins_built = false;
    std::vector<GLuint> edges;
    std::vector<GLuint> visible;  // corners of the triangles GL would draw in one pane
    WireScratch scratch;
    bool flat_built = false;

    void reset(const GeneratedMesh* m) {
        mesh = m;
        flat_built = false;
        bool same = indices.size() == size_t(m->face_count()) * 3;
        indices.resize(size_t(m->face_count()) * 3);
        for (size_t f = 0; f < m->faces.size(); ++f)
            for (int c = 0; c < 3; ++c) {
                same = same && indices[f * 3 + c] == m->faces[f].vertex[c];
                indices[f * 3 + c] = m->faces[f].vertex[c];
            }
        if (!same) twins_built = false;
    }
    const std::vector<int32_t>& edge_twins() {
        if (!twins_built) find_edge_twins(*mesh, twins);
        twins_built = true;
        return twins;
    }
    // Flat: the shared vertices, then one vertex per face at its last corner
    // carrying the face normal. Drawn with flat shading, that last vertex
    // (GL's provoking vertex) lights the whole triangle: the picture of
    // three face-normal corners for a third of the vertex lighting.
    void build_flat() {
        if (flat_built) return;
        flat_built = true;
        const size_t nv = mesh->vertices.size(), nf = mesh->faces.size();
        flat_positions.resize((nv + nf) * 3);
        flat_normals.resize((nv + nf) * 3);
        flat_indices.resize(nf * 3);
        for (size_t v = 0; v < nv; ++v) {
            const MeshVertex& mv = mesh->vertices[v];
            std::copy(mv.position, mv.position + 3, &flat_positions[v * 3]);
            std::copy(mv.normal, mv.normal + 3, &flat_normals[v * 3]);
        }
        for (size_t f = 0; f < nf; ++f) {
            const MeshFace& face = mesh->faces[f];
            const uint32_t last = face.vertex[2];
            const float* p = last < nv ? mesh->vertices[last].position : flat_positions.data();
            std::copy(p, p + 3, &flat_positions[(nv + f) * 3]);
            std::copy(face.normal, face.normal + 3, &flat_normals[(nv + f) * 3]);
            flat_indices[f * 3] = face.vertex[0];
            flat_indices[f * 3 + 1] = face.vertex[1];
            flat_indices[f * 3 + 2] = GLuint(nv + f);
        }
    }
};

SceneRenderer::SceneRenderer() : m_mesh(std::make_unique<MeshArrays>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::create(int width, int height) {
    if (!m_target.create(std::max(width, 1), std::max(height, 1))) return false;
    if (!m_saved.ensure(m_target.width(), m_target.height(), platform::PixelFormat::Bgra32)) return false;
    set_fixed_state();
    return true;
}

void SceneRenderer::set_camera(const Views& views, int pane) {
    const Pane& p = views.panes[pane];
    glViewport(p.drawing.left, m_target.height() - p.drawing.bottom - 1, p.drawing.width() + 1,
               p.drawing.height() + 1);
    Projection pr = projection_of(p, fitted_depth(p, m_drawn));
    load(GL_PROJECTION, pr.projection);
    set_lights();
    load(GL_MODELVIEW, pr.modelview);
}

void SceneRenderer::clear_pane(const Rect& d, unsigned buffers) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(d.left, m_target.height() - d.bottom - 1, d.width() + 1, d.height() + 1);
    glClear(buffers);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::begin_pane(const Scene& scene, const Views& views, int pane, bool mesh_shown) {
    clear_pane(views.panes[pane].drawing, GL_DEPTH_BUFFER_BIT | (mesh_shown ? 0 : GL_COLOR_BUFFER_BIT));
    set_camera(views, pane);
    if (!mesh_shown && on_background) {
        on_background(scene, views, pane);
        set_camera(views, pane);
    }
}

void SceneRenderer::draw_objects(const Scene& scene, const Pane& pane, const DrawOptions& opt,
                                 bool skip_selected, bool only_selected) {
    uint32_t mode = pane.cam().display_mode;
    set_lit(mode != kWire);
    for (uint32_t i = 0; i < scene.object_count && i < scene.objects.size(); ++i) {
        const SceneObject& o = *scene.objects[i];
        bool selected = &o == opt.selected;
        if ((skip_selected && selected) || (only_selected && !selected)) continue;
        // A Gelspline still being created has no tube yet: only its overlay shows.
        if (o.spline && !o.spline->complete && !is_overlay_spline(opt, &o) && samples_in_use(*o.spline) < 4)
            continue;
        draw_object(o, mode);
    }
}

void SceneRenderer::draw_cube(const Scene& scene) {
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const auto& c = scene.bounding_cube;
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.63f, 0.0f);
    glBegin(GL_LINES);
    for (const auto& e : edges)
        for (int k : e) glVertex3f(c[k].x, c[k].y, c[k].z);
    glEnd();
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_POINTS);
    for (const auto& p : c) glVertex3f(p.x, p.y, p.z);
    glEnd();
}

void SceneRenderer::draw_spline_overlay(const DrawOptions& opt) {
    if (opt.overlay == SplineOverlay::None || !opt.overlay_spline || !opt.overlay_spline->spline) return;
    const GelsplineBody& b = *opt.overlay_spline->spline;
    set_lit(false);
    const auto& cps = b.control_points;
    if (opt.overlay == SplineOverlay::Creating) {
        glColor3f(0, 0, 1);
        glBegin(GL_LINE_STRIP);
        for (const auto& cp : cps) glVertex3f(cp.position.x, cp.position.y, cp.position.z);
        glVertex3f(opt.rubber_end.x, opt.rubber_end.y, opt.rubber_end.z);
        glEnd();
        return;
    }
    uint32_t n = samples_in_use(b);
    glColor3f(0.6f, 0.6f, 0.6f);
    glBegin(GL_LINE_STRIP);
    for (uint32_t k = 0; k < n; ++k) glVertex3f(b.samples[k].centre.x, b.samples[k].centre.y, b.samples[k].centre.z);
    glEnd();
    glColor3f(1.0f, 0.63f, 0.0f);
    glBegin(GL_POINTS);
    for (const auto& cp : cps) glVertex3f(cp.position.x, cp.position.y, cp.position.z);
    glEnd();
    if (opt.overlay == SplineOverlay::Radius && opt.radius_sample >= 0 && uint32_t(opt.radius_sample) < n) {
        const SplineSample& s = b.samples[opt.radius_sample];
        glColor3f(0, 1, 0);
        glBegin(GL_LINES);
        for (const auto& r : s.ring) glVertex3f(s.centre.x, s.centre.y, s.centre.z), glVertex3f(r.x, r.y, r.z);
        glEnd();
    }
}

void SceneRenderer::draw_label_and_tripod(const Pane& p) {
    platform::Painter painter(m_target.color());
    const platform::Font& font = platform::Font::ui();
    painter.set_clip(closed(p.drawing));
    painter.draw_text({p.drawing.left + 3, p.drawing.top + 2}, p.cam().label, font, platform::colors::black);
    int ox = 15, oy = 15;
    switch (p.cam().orientation) {
    case kBack:
    case kRight: ox = 29; break;
    case kTop: oy = 29; break;
    case kUser: ox = oy = 28; break;
    default: break;
    }
    platform::Point origin{p.outer.left + ox, p.outer.bottom - oy};
    static const char* letters[3] = {"x", "y", "z"};
    static const int lift[3] = {4, 7, 5};
    for (int i = 0; i < 3; ++i) {
        platform::Point tip{origin.x + int(p.tripod[i].x), origin.y - int(p.tripod[i].y)};
        painter.draw_line(origin, tip, {platform::colors::black});
        painter.draw_text({tip.x - 5, tip.y - lift[i] - font.ascent() / 2}, letters[i], font,
                          platform::colors::black);
    }
}

// The GDI-style parts go on after GL has drawn every pane: GL finishes once
// and the painted pixels reach it together, instead of a full write-back of
// Mesa's picture before each label, line and frame.
void SceneRenderer::paint_pane_decor(const Views& views, int first, int end) {
    m_target.finish();
    m_target.begin_cpu_batch();
    for (int i = first; i < end; ++i) draw_label_and_tripod(views.panes[i]);
    draw_frames(views);
    m_target.end_cpu_batch();
}

void SceneRenderer::draw_frames(const Views& views) {
    forget_overlay(false);
    m_target.begin_cpu_batch();
    platform::Painter painter(m_target.color());
    for (int i = views.first_drawn(); i < views.end_drawn(); ++i) {
        const Pane& p = views.panes[i];
        bool active = i == views.active;
        platform::Color outer = active ? platform::colors::red : platform::colors::white;
        platform::Color inner = active ? platform::colors::red : platform::colors::black;
        painter.draw_rect(closed(p.outer), {outer});
        painter.draw_rect(closed(p.inner), {inner});
    }
    m_target.end_cpu_batch();
}

// Filled triangles: GL gets only those it would draw (front faces in view),
// culled here at a fraction of what GL spends on each triangle it culls.
void SceneRenderer::draw_mesh_triangles(const GeneratedMesh& m, const Pane& pane, const std::vector<GLuint>& corners) {
    const Projection pr = projection_of(pane);
    const std::vector<GLuint>& drawn =
        front_faces(m, pr.projection * pr.modelview, corners, m_mesh->visible, m_mesh->scratch) ? m_mesh->visible
                                                                                                 : corners;
    glDrawElements(GL_TRIANGLES, GLsizei(drawn.size()), GL_UNSIGNED_INT, drawn.data());
}

void SceneRenderer::draw_mesh_in_pane(const Scene& scene, const Pane& pane) {
    const GeneratedMesh& m = scene.mesh;
    if (m.faces.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    switch (pane.cam().display_mode) {
    case kWire:
        draw_mesh_wire(m, pane);
        break;
    case kSmooth:
    default:
        glColor3f(0.9f, 0.9f, 0.9f);
        glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), m.vertices.data()->position);
        glNormalPointer(GL_FLOAT, sizeof(MeshVertex), m.vertices.data()->normal);
        draw_mesh_triangles(m, pane, m_mesh->indices);
        break;
    case kFlat:
        m_mesh->build_flat();
        glColor3f(0.9f, 0.9f, 0.9f);
        glVertexPointer(3, GL_FLOAT, 0, m_mesh->flat_positions.data());
        glNormalPointer(GL_FLOAT, 0, m_mesh->flat_normals.data());
        glShadeModel(GL_FLAT);
        draw_mesh_triangles(m, pane, m_mesh->flat_indices);
        glShadeModel(GL_SMOOTH);
        break;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    set_lit(true);
}

// Front faces as grey lines, back faces culled. The faces are culled here and
// their edges drawn as plain lines, which shows the same picture as polygon
// mode line at a fraction of the cost; GL culls only where the CPU cannot.
void SceneRenderer::draw_mesh_wire(const GeneratedMesh& m, const Pane& pane) {
    set_lit(false);
    glColor3f(0.6f, 0.6f, 0.6f);
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), m.vertices.data()->position);
    glNormalPointer(GL_FLOAT, sizeof(MeshVertex), m.vertices.data()->normal);
    Projection pr = projection_of(pane);
    if (front_face_edges(m, pr.projection * pr.modelview, m_mesh->edge_twins(), m_mesh->edges, m_mesh->scratch)) {
        // Unlit, untested lines in one colour: drawn here into the pixels.
        platform::Bitmap& image = m_target.color();
        const Rect& d = pane.drawing;
        const int viewport[4] = {d.left, m_target.height() - d.bottom - 1, d.width() + 1, d.height() + 1};
        image.prepare_write();
        draw_wire_lines(image, m_mesh->scratch.window, m_mesh->edges, viewport, d,
                        platform::Color{153, 153, 153}.to_pixel());
        image.note_write(closed(d));
        return;
    }
    glPolygonMode(GL_FRONT, GL_LINE);
    glDrawElements(GL_TRIANGLES, GLsizei(m_mesh->indices.size()), GL_UNSIGNED_INT, m_mesh->indices.data());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void SceneRenderer::draw_mesh(const Scene& scene, Views& views, bool active_only) {
    forget_overlay(false);
    m_mesh->reset(&scene.mesh);
    m_drawn = drawn_bounds(scene, true);
    auto [first, end] = pane_range(views, active_only);
    for (int i = first; i < end; ++i) {
        begin_pane(scene, views, i, false);  // the mesh goes over the background
        draw_mesh_in_pane(scene, views.panes[i]);
        set_lit(true);
    }
    paint_pane_decor(views, first, end);
    present();
    set_projection(views);
}

void SceneRenderer::redraw(const Scene& scene, Views& views, const DrawOptions& opt, bool active_only,
                           bool skip_selected, bool overlay) {
    if (!valid()) return;
    m_target.make_current();
    forget_overlay(false);
    bool mesh_shown = scene.mesh_exists && opt.use_mesh;
    m_drawn = drawn_bounds(scene, mesh_shown);
    if (mesh_shown) {
        draw_mesh(scene, views, active_only);
        if (!opt.show_mesh_always) return;
    }
    auto [first, end] = pane_range(views, active_only);
    for (int i = first; i < end; ++i) {
        begin_pane(scene, views, i, mesh_shown);
        draw_objects(scene, views.panes[i], opt, skip_selected, false);
        if (opt.show_bounding_cube && !overlay) draw_cube(scene);
        draw_spline_overlay(opt);
        set_lit(true);
    }
    paint_pane_decor(views, first, end);
    const Rect* only = opt.view_drag ? &views.active_pane().drawing : nullptr;
    if (overlay || skip_selected) {
        save_image(only);
        overlay_refresh(scene, views, opt, active_only, overlay ? 1 : 0);
        return;
    }
    present();
    set_projection(views);
}

// While the picture is the saved one plus what the last overlay frames drew,
// a frame puts back only the areas those frames covered and draws only in
// the panes where the overlay shows: the rest of the picture is already right.
void SceneRenderer::overlay_refresh(const Scene& scene, Views& views, const DrawOptions& opt, bool active_only,
                                    int phase) {
    if (!valid()) return;
    m_target.make_current();
    const bool by_area = m_saved_matches && !opt.view_drag;
    if (!by_area) restore_image(opt.view_drag ? &views.active_pane().drawing : nullptr);
    m_drawn = drawn_bounds(scene, false);
    const SceneBox shown = overlay_bounds(opt, phase);
    auto [first, end] = pane_range(views, active_only);
    for (int i = first; i < end; ++i) {
        const Pane& pane = views.panes[i];
        std::optional<Rect> now = by_area ? screen_area(pane, shown) : pane.drawing;
        if (by_area) {
            if (std::optional<Rect> dirty = unite(m_overlay_drawn[i], now)) copy_saved(*dirty);
            m_overlay_drawn[i] = now;
        }
        if (!now) continue;
        clear_pane(*now, GL_DEPTH_BUFFER_BIT);
        set_camera(views, i);
        if (opt.selected) draw_objects(scene, pane, opt, false, true);
        if (phase == 1) draw_spline_overlay(opt);
        set_lit(true);
    }
    m_saved_matches = by_area || !opt.view_drag;
    m_target.finish();
    present();
    set_projection(views);
}

void SceneRenderer::copy_saved(const Rect& area) {
    m_target.finish();
    platform::blit(m_saved, closed(area), m_target.color(), {area.left, area.top});
}

void SceneRenderer::forget_overlay(bool saved_matches) {
    m_saved_matches = saved_matches;
    m_overlay_drawn.fill(std::nullopt);
}

void SceneRenderer::save_image(const Rect* only) {
    m_target.finish();
    if (only)
        platform::blit(m_target.color(), closed(*only), m_saved, {only->left, only->top});
    else
        m_saved.copy_from(m_target.color());
    forget_overlay(only == nullptr);
}

void SceneRenderer::restore_image(const Rect* only) {
    if (only)
        copy_saved(*only);
    else
        m_target.color().copy_from(m_saved);
    forget_overlay(only == nullptr);
}

void SceneRenderer::clear_black() {
    forget_overlay(false);
    m_target.finish();
    m_target.color().fill(platform::colors::black.to_pixel());
}

void SceneRenderer::present() {
    m_target.finish();
    if (on_present) on_present();
}

}  // namespace gelvo::ui
