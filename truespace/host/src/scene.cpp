/*
 * Keeps the host's one scene: its nodes, which own vertices, corners and face records, the
 * selection, the version and the redraw hook. Node handles given to plug-ins are raw pointers into
 * scene().nodes, checked with is_node before use. add_polyhedron validates a mesh, flattens its
 * faces into one corner array and places the node. world_mesh turns the stored data back into a
 * mesh in world coordinates through vertex_txmx.
 */
#include "scene.h"

#include <algorithm>
#include <cmath>

namespace tshost {

namespace {

void rotation_matrix(const CtsxVector3f& deg, float out[3][3]) {
    const double k = 3.14159265358979323846 / 180;
    double cx = std::cos(deg.x * k), sx = std::sin(deg.x * k);
    double cy = std::cos(deg.y * k), sy = std::sin(deg.y * k);
    double cz = std::cos(deg.z * k), sz = std::sin(deg.z * k);
    // Rz * Ry * Rx
    double m[3][3] = {
        {cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
        {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
        {-sy, cy * sx, cy * cx},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r][c] = float(m[r][c]);
}

bool less_xyz(const CtsxVector3f& a, const CtsxVector3f& b) {
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// The lexicographically smallest corner lies on the polygon's convex hull, so
// its neighbours give the face's outward normal even on a non-convex polygon.
tsxFACE face_record(const std::vector<CtsxVector3f>& vxs, const int* c, int n) {
    int low = 0;
    for (int j = 1; j < n; ++j)
        if (less_xyz(vxs[c[j]], vxs[c[low]]))
            low = j;
    // The normal corners are (next, lowest, previous), giving n = (next - low) x (prev - low). For
    // n = 4 and low = 0 they are {1, 0, 3}.
    return tsxFACE{n, c, {(low + 1) % n, low, (low + n - 1) % n}};
}

} // namespace

Scene& scene() {
    static Scene s;
    return s;
}

bool is_node(const tsxGNODE* node) {
    if (!node)
        return false;
    auto& all = scene().nodes;
    // This is a linear search, so any pointer that is null, stale or foreign gives false instead
    // of being dereferenced.
    return std::any_of(all.begin(), all.end(), [&](const auto& n) { return n.get() == node; });
}

// The result is p' = scale * R * p + translate. With scale 2, no rotation and translate (1, 0, 0),
// the point (1, 1, 1) becomes (3, 2, 2).
CtsxTxmx3f vertex_txmx(const tsxGNODE& n) {
    CtsxTxmx3f t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = n.rotation[r][c] * n.scale;
        t.m[r][3] = r == 0 ? n.translate.x : r == 1 ? n.translate.y : n.translate.z;
    }
    return t;
}

void reset_scene() {
    Scene& s = scene();
    // Clearing the nodes destroys them, so every handle given out before the reset becomes stale.
    s.nodes.clear();
    s.selection = nullptr;
    s.version = Version{};
    s.redraw = nullptr;
    s.redraws = 0;
}

void set_version(Version v) { scene().version = v; }
Version version() { return scene().version; }

bool mesh_valid(const PolyMesh& mesh) {
    for (const auto& f : mesh.faces) {
        if (f.size() < 3)
            return false;
        for (int c : f)
            if (c < 0 || std::size_t(c) >= mesh.vxs.size())
                return false;
    }
    return true;
}

tsxGNODE* add_polyhedron(const std::string& name, const PolyMesh& mesh, const Placement& where) {
    // Written as !(scale > 0) so that NaN is refused as well, since every comparison with NaN is
    // false.
    if (!mesh_valid(mesh) || !(where.scale > 0) || !std::isfinite(where.scale))
        return nullptr;
    auto node = std::make_unique<tsxGNODE>();
    node->name = name;
    node->type = tsxSOBJTYPE_POLYHEDRON;
    node->vxs = mesh.vxs;
    std::size_t total = 0;
    for (const auto& f : mesh.faces)
        total += f.size();
    // Reserving the full size first means the vector never reallocates during the inserts. That
    // keeps the vxs pointers stored in the face records valid, because the corner array is not
    // changed afterwards.
    node->corners.reserve(total);
    for (const auto& f : mesh.faces)
        node->corners.insert(node->corners.end(), f.begin(), f.end());
    const int* at = node->corners.data();
    node->faces.reserve(mesh.faces.size());
    for (const auto& f : mesh.faces) {
        node->faces.push_back(face_record(node->vxs, at, int(f.size())));
        at += f.size();
    }
    node->scale = where.scale;
    rotation_matrix(where.rotate_deg, node->rotation);
    node->translate = where.translate;
    // Moving the unique_ptr leaves the node in place, so its corner pointers and the returned
    // handle stay valid.
    scene().nodes.push_back(std::move(node));
    return scene().nodes.back().get();
}

// The type is not checked, and the node has no vertices or faces.
tsxGNODE* add_object(const std::string& name, int type) {
    auto node = std::make_unique<tsxGNODE>();
    node->name = name;
    node->type = type;
    scene().nodes.push_back(std::move(node));
    return scene().nodes.back().get();
}

// Names may repeat; the node added first wins.
tsxGNODE* find_node(const std::string& name) {
    for (auto& n : scene().nodes)
        if (n->name == name)
            return n.get();
    return nullptr;
}

std::vector<tsxGNODE*> nodes() {
    std::vector<tsxGNODE*> out;
    for (auto& n : scene().nodes)
        out.push_back(n.get());
    return out;
}

std::string node_name(tsxGNODE* node) { return is_node(node) ? node->name : std::string{}; }

void select(tsxGNODE* node) { scene().selection = is_node(node) ? node : nullptr; }

PolyMesh world_mesh(tsxGNODE* node) {
    PolyMesh out;
    if (!is_node(node) || node->type != tsxSOBJTYPE_POLYHEDRON)
        return out;
    CtsxTxmx3f t = vertex_txmx(*node);
    out.vxs.resize(node->vxs.size());
    tsxTransformVecs3f(int(out.vxs.size()), out.vxs.data(), node->vxs.data(), &t);
    for (const tsxFACE& f : node->faces)
        out.faces.emplace_back(f.vxs, f.vxs + f.nbrVxs);
    return out;
}

void on_redraw(std::function<void(tsxGNODE*)> handler) { scene().redraw = std::move(handler); }
int redraw_count() { return scene().redraws; }

} // namespace tshost
