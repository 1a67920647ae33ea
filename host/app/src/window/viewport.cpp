/*
 * Draws the scene with fixed-function OpenGL and maps between pixels and scene space. render makes
 * the target current, sets camera and light, then draws the grid and every visible node.
 * setup_camera saves the modelview, projection and viewport, so plane_point and pick reuse exactly
 * what the last picture used and must follow a render. ActiveViewport renders on request into a
 * caller's DIB buffer, and CameraView answers SnapPoint with plane_point.
 */
#include "window/viewport.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "qvsdk/interface.h"
#include "qvsdk/shape.h"

namespace qvhost {
namespace {

// Our row-vector matrix as GL's column-major one.
void load_tm(const Matrix3& m) {
    // Row r becomes GL column r, its fourth entry 0 except 1 for the translation row, so GL's M *
    // p equals our p * M; it multiplies onto the current matrix.
    GLfloat g[16];
    for (int r = 0; r < 4; ++r) {
        const Point3 row = m.GetRow(r);
        g[4 * r] = row.x, g[4 * r + 1] = row.y, g[4 * r + 2] = row.z, g[4 * r + 3] = r == 3 ? 1.0f : 0.0f;
    }
    glMultMatrixf(g);
}

void draw_shape(ShapeObject& shape, TimeValue t) {
    // Shapes are unlit yellow polylines, and closed lines are drawn as loops.
    PolyShape poly;
    shape.MakePolyShape(t, poly);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.85f, 0.2f);
    for (const PolyLine& l : poly.lines) {
        glBegin(l.closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (const Point3& p : l.pts) glVertex3f(p.x, p.y, p.z);
        glEnd();
    }
}

void draw_box(const Box3& b) {
    if (b.IsEmpty()) return;
    // Corner i takes pmax on each axis whose bit is set: bit 1 for x, bit 2 for y, bit 4 for z.
    auto corner = [&](int i) {
        return Point3(i & 1 ? b.pmax.x : b.pmin.x, i & 2 ? b.pmax.y : b.pmin.y, i & 4 ? b.pmax.z : b.pmin.z);
    };
    glDisable(GL_LIGHTING);
    glColor3f(0.3f, 0.9f, 0.4f);
    glBegin(GL_LINES);
    // Each corner is joined to the corner with one more bit set, and the 8 corners have 12 unset
    // bits in all, which gives the box's 12 edges.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) {
                const Point3 p = corner(i), q = corner(i | bit);
                glVertex3f(p.x, p.y, p.z), glVertex3f(q.x, q.y, q.z);
            }
    glEnd();
}

}  // namespace

void Viewport::setup_camera(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A zero height is treated as 1 to keep the aspect ratio finite.
    gluPerspective(45.0, double(width) / double(height > 0 ? height : 1), 1.0, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Read bottom-up, this moves the target to the origin, turns by yaw about z, tilts by pitch
    // about x and backs off by distance; 57.29578 converts radians to degrees.
    glTranslatef(0.0f, 0.0f, -m_camera.distance);
    glRotatef(-m_camera.pitch * 57.29578f, 1.0f, 0.0f, 0.0f);
    glRotatef(-m_camera.yaw * 57.29578f, 0.0f, 0.0f, 1.0f);
    glTranslatef(-m_camera.target.x, -m_camera.target.y, -m_camera.target.z);
    // Saved for plane_point and pick.
    glGetDoublev(GL_MODELVIEW_MATRIX, m_model);
    glGetDoublev(GL_PROJECTION_MATRIX, m_proj);
    glGetIntegerv(GL_VIEWPORT, m_view);
}

void Viewport::draw_grid() {
    glDisable(GL_LIGHTING);
    glColor3f(0.45f, 0.45f, 0.45f);
    glBegin(GL_LINES);
    // A grid on z = 0 from -100 to 100 every 10 units, 21 lines each way.
    for (int i = -100; i <= 100; i += 10) {
        glVertex3f(float(i), -100.0f, 0.0f), glVertex3f(float(i), 100.0f, 0.0f);
        glVertex3f(-100.0f, float(i), 0.0f), glVertex3f(100.0f, float(i), 0.0f);
    }
    glEnd();
}

void Viewport::draw_mesh(const Mesh& mesh, bool selected) {
    // Faces are counted in either mode; shapes and bounding boxes add nothing.
    m_faces += mesh.getNumFaces();
    if (mode == ShadeMode::Wire) {
        glDisable(GL_LIGHTING);
        selected ? glColor3f(1.0f, 1.0f, 1.0f) : glColor3f(0.6f, 0.8f, 1.0f);
        glBegin(GL_LINES);
        for (const Face& f : mesh.faces)
            for (int e = 0; e < 3; ++e)
                if (f.getEdgeVis(e)) {
                    const Point3& a = mesh.verts[f.v[e]];
                    const Point3& b = mesh.verts[f.v[(e + 1) % 3]];
                    glVertex3f(a.x, a.y, a.z), glVertex3f(b.x, b.y, b.z);
                }
        glEnd();
        return;
    }
    glEnable(GL_LIGHTING);
    selected ? glColor3f(0.95f, 0.9f, 0.6f) : glColor3f(0.6f, 0.75f, 0.95f);
    glBegin(GL_TRIANGLES);
    for (const Face& f : mesh.faces) {
        // Flat shading: one normal per face from the cross product of its first two edges.
        const Point3 n = Normalize(CrossProd(mesh.verts[f.v[1]] - mesh.verts[f.v[0]], mesh.verts[f.v[2]] - mesh.verts[f.v[0]]));
        glNormal3f(n.x, n.y, n.z);
        for (DWORD v : f.v) glVertex3f(mesh.verts[v].x, mesh.verts[v].y, mesh.verts[v].z);
    }
    glEnd();
}

void Viewport::draw_node(Node* n, TimeValue t) {
    glPushMatrix();
    load_tm(n->GetObjectTM(t));
    Object* obj = n->EvalWorldState(t).obj;
    // Shapes come first, then meshes, then a bounding box for other objects; a null object draws
    // nothing.
    if (auto* shape = dynamic_cast<ShapeObject*>(obj)) draw_shape(*shape, t);
    else if (Mesh* m = obj ? obj->GetMesh(t) : nullptr) draw_mesh(*m, n->Selected());
    else if (obj) draw_box(obj->GetBoundingBox(t));
    glPopMatrix();
}

bool Viewport::render(Scene& scene, TimeValue t, int width, int height) {
    if (!m_gl.create(width, height)) return false;
    m_gl.make_current();
    m_faces = 0;
    glClearColor(0.32f, 0.34f, 0.38f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    setup_camera(width, height);
    // w = 0 makes the light directional; set after the camera, so its direction is fixed in scene
    // space.
    const GLfloat light[4] = {0.3f, 0.5f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    draw_grid();
    for (Node* n : scene.nodes())
        if (!n->IsHidden()) draw_node(n, t);
    m_gl.finish();
    return true;
}

Point3 Viewport::plane_point(int x, int y) const {
    GLdouble ax, ay, az, bx, by, bz;
    // Window rows grow down and GL's grow up, so y is flipped: y 0 in a 600-high picture is GL row
    // 599.
    const double wy = double(m_view[3] - 1 - y);
    if (!gluUnProject(x, wy, 0.0, m_model, m_proj, m_view, &ax, &ay, &az) ||
        !gluUnProject(x, wy, 1.0, m_model, m_proj, m_view, &bx, &by, &bz) || std::fabs(bz - az) < 1e-9)
        return m_camera.target;
    // s is where the near-to-far ray meets z = 0; a negative s puts the plane behind the near
    // point.
    const double s = -az / (bz - az);
    if (s < 0.0) return m_camera.target;
    return Point3(ax + s * (bx - ax), ay + s * (by - ay), 0.0);
}

namespace {

// The points of a node's object that picking tests (a sample of a big mesh).
std::vector<Point3> pick_points(Object* obj, TimeValue t) {
    std::vector<Point3> pts;
    if (auto* shape = dynamic_cast<ShapeObject*>(obj)) {
        PolyShape poly;
        shape->MakePolyShape(t, poly);
        for (const PolyLine& l : poly.lines) pts.insert(pts.end(), l.pts.begin(), l.pts.end());
    } else if (Mesh* m = obj ? obj->GetMesh(t) : nullptr) {
        // Meshes are sampled to at most 4000 points, e.g. 10000 vertices give step 3 and 3334
        // points.
        const size_t step = m->verts.size() / 4000 + 1;
        for (size_t i = 0; i < m->verts.size(); i += step) pts.push_back(m->verts[i]);
    } else if (obj) {
        const Box3 b = obj->GetBoundingBox(t);
        if (!b.IsEmpty()) pts = {b.pmin, b.pmax, b.Center()};
    }
    return pts;
}

}  // namespace

Node* Viewport::pick(Scene& scene, TimeValue t, int x, int y) const {
    // Distances are compared squared against 36; the nearest point of any node wins, and an equal
    // distance later in the scene replaces the earlier one.
    constexpr double kReach = 6.0;
    Node* best = nullptr;
    double best_d = kReach * kReach;
    for (Node* n : scene.nodes()) {
        if (n->IsHidden()) continue;
        const Matrix3 tm = n->GetObjectTM(t);
        for (const Point3& local : pick_points(n->EvalWorldState(t).obj, t)) {
            const Point3 p = local * tm;
            GLdouble sx, sy, sz;
            // Points whose depth falls outside the near and far planes are skipped.
            if (!gluProject(p.x, p.y, p.z, m_model, m_proj, m_view, &sx, &sy, &sz) || sz < 0.0 || sz > 1.0) continue;
            // sy is flipped back to window rows before it is compared with the pointer's y.
            const double dx = sx - x, dy = (m_view[3] - 1 - sy) - y, d = dx * dx + dy * dy;
            if (d <= best_d) best_d = d, best = n;
        }
    }
    return best;
}

BOOL ActiveViewport::getDIB(void* buffer, int* size) {
    // A call with a null buffer only reports the byte count and draws nothing.
    if (!size || m_width < 1 || m_height < 1) return FALSE;
    // Header plus 4 bytes per pixel, e.g. 640 x 480 needs the header size plus 1,228,800.
    const int bytes = int(sizeof(BITMAPINFOHEADER)) + 4 * m_width * m_height;
    if (!buffer) {
        *size = bytes;
        return TRUE;
    }
    if (*size < bytes) return FALSE;
    // Drawn fresh at the core's current time on each call.
    if (!m_viewport.render(m_scene, GetCOREInterface()->GetTime(), m_width, m_height)) return FALSE;
    BITMAPINFOHEADER h;
    h.biWidth = m_width;
    h.biHeight = m_height;
    h.biSizeImage = uint32_t(4 * m_width * m_height);
    auto* out = static_cast<uint8_t*>(buffer);
    std::memcpy(out, &h, sizeof h);
    // Both keep BGRA rows bottom-up, 4 * width bytes apart.
    const platform::Bitmap& pic = m_viewport.picture();
    for (int r = 0; r < m_height; ++r)
        std::memcpy(out + sizeof h + size_t(4 * m_width * r), pic.data() + size_t(pic.stride()) * size_t(r), size_t(4 * m_width));
    return TRUE;
}

Point3 CameraView::SnapPoint(IPoint2 in, IPoint2& out, Matrix3*, DWORD) {
    // The pixel is returned unchanged; only the plane point is computed.
    out = in;
    return m_view.plane_point(in.x, in.y);
}

}  // namespace qvhost
