// knotcube object: parameters, mesh build, editing and clone.
#include "knotcube.h"

#include "frame/quads.h"
#include "resources.h"

namespace knotcube {
namespace {

// The parameter and About pages shared by all knotcubes. Begin and end edit attach and detach
// them, and RefreshPanel reaches the open map through them.
frame::EditPanels g_panels({&kParams, &kAboutPanel, 0});

}  // namespace

KnotCube::KnotCube() { kParams.make_block(this, __LINE__, __FILE__); }

void KnotCube::BuildMesh(TimeValue t) {
    // Validity starts at FOREVER so that each GetValue below can narrow it to the span over which
    // the value read holds.
    ivalid = FOREVER;
    // These fallbacks are used only without a block, and they equal the table's defaults.
    float length = 10, offset = 2, radius = 1;
    Shape s{10, 2, 1, 1, 6};
    if (pblock) {
        pblock->GetValue(param_index(PB_CUBE_LENGTH), t, length, ivalid);
        pblock->GetValue(param_index(PB_OFFSET), t, offset, ivalid);
        pblock->GetValue(param_index(PB_RADIUS), t, radius, ivalid);
        pblock->GetValue(param_index(PB_LEN_SEGS), t, s.len_segs, ivalid);
        pblock->GetValue(param_index(PB_SIDES), t, s.sides, ivalid);
    }
    s.length = length, s.offset = offset, s.radius = radius;
    // Only the segment counts are clamped. Length, offset and radius pass through as read.
    s = clamped(s);
    // At most 5.9 million vertices (256 sides, 1024 segments); a mesh that
    // cannot be allocated is reported and the last mesh stays.
    Mesh next;
    // Sizing a separate mesh first means a failed allocation leaves the current mesh and its
    // counts untouched.
    if (!next.setNumVerts(int(vertex_count(s))) || !next.setNumFaces(int(face_count(s)))) {
        assert1(__LINE__, __FILE__);
        return;
    }
    // A face count other than face_count is reported, but the new mesh still replaces the old one.
    if (sweep(next, s) != face_count(s)) assert1(__LINE__, __FILE__);
    // The knotcube has no mapping, so texture vertices and faces are emptied.
    next.setNumTVerts(0);
    next.setNumTVFaces(0);
    frame::set_facing_ids(next);
    // The mesh is moved in only once it is complete. InvalidateGeomCache then drops data cached
    // from the old geometry.
    mesh = std::move(next);
    mesh.InvalidateGeomCache();
}

std::string KnotCube::GetParameterName(int id) { return kParams.track_name(id); }
ParamDimension* KnotCube::GetParameterDim(int id) { return kParams.dim(id); }

void KnotCube::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    SimpleObject::BeginEditParams(ip, flags, prev);
    g_panels.begin(ip, pblock);
}

void KnotCube::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    SimpleObject::EndEditParams(ip, flags, next);
    g_panels.end(ip);
}

// Static so the create callback can call it without an object. It does nothing while no panel is
// open.
void KnotCube::RefreshPanel() {
    if (g_panels.map()) g_panels.map()->Invalidate();
}

ReferenceTarget* KnotCube::Clone(RemapDir& remap) { return frame::clone_simple(this, remap); }

}  // namespace knotcube
