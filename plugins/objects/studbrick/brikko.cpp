// Brikko object: parameters by index, the class-wide last values, mesh
// build, editing, loading and clone.
#include "brikko.h"

#include "frame/upgrade.h"
#include "resources.h"

namespace studbrick {
namespace {

// Larger bricks are refused with a report, keeping the last mesh: 1000 x
// 1000 studs of 6 sides (12 million vertices, 16 million faces, about 810 MB
// with mapping) still build; more than 16.7 million vertices do not.
constexpr int64_t kMaxVerts = int64_t(1) << 24;

// What the next brick starts from; end-edit writes the edited brick's values.
float g_last[PB_COUNT] = {5, 2, 10, 10, 2, 2.5f, 6, 1};

IParamMap* g_map = nullptr;

bool allocate(Mesh& m, const Brick& b) {
    const int nv = int(vertex_count(b)), nf = int(face_count(b)), nt = b.mapping ? nv : 0, ntf = b.mapping ? nf : 0;
    return m.setNumVerts(nv) && m.setNumFaces(nf) && m.setNumTVerts(nt) && m.setNumTVFaces(ntf);
}

}  // namespace

Brikko::Brikko() {
    if (!kParams.make_block(this, __LINE__, __FILE__)) return;
    for (int i = 0; i < PB_COUNT; ++i) pblock->SetValue(param_index(i), 0, g_last[i]);
}

float Brikko::last_value(int index) { return index >= 0 && index < PB_COUNT ? g_last[index] : 0.0f; }

void Brikko::BuildMesh(TimeValue t) {
    ivalid = FOREVER;
    float v[PB_COUNT];
    for (int i = 0; i < PB_COUNT; ++i) {
        v[i] = kParams.row(i).def[0];
        if (pblock) pblock->GetValue(param_index(i), t, v[i], ivalid);
    }
    const Brick b = clamped(Brick{int(v[PB_XSQUARES]), int(v[PB_YSQUARES]), v[PB_SIZE], v[PB_HEIGHT],
                                  v[PB_STUD_HEIGHT], v[PB_STUD_RADIUS], int(v[PB_STUD_SEGS]), v[PB_MAPPING] != 0.0f});
    Mesh next;
    if (vertex_count(b) > kMaxVerts || !allocate(next, b)) {
        assert1(__LINE__, __FILE__);
        return;
    }
    build_brick(next, b);
    mesh = std::move(next);
    mesh.InvalidateGeomCache();
}

std::string Brikko::GetParameterName(int id) { return kParams.track_name(id); }
ParamDimension* Brikko::GetParameterDim(int id) { return kParams.dim(id); }

void Brikko::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    SimpleObject::BeginEditParams(ip, flags, prev);
    // The page stays between bricks: going from one to another repoints it.
    if (g_map) {
        g_map->SetParamBlock(pblock);
        return;
    }
    g_map = CreateCPParamMap(kParams.ui(), kParams.ui_count(), pblock, ip, frame::instance(), kParams.dialog(),
                             "Brikko Parameters", 0);
}

void Brikko::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    SimpleObject::EndEditParams(ip, flags, next);
    const TimeValue t = ip ? ip->GetTime() : 0;
    for (int i = 0; pblock && i < PB_COUNT; ++i) {
        Interval iv = FOREVER;
        pblock->GetValue(param_index(i), t, g_last[i], iv);
    }
    if ((flags & END_EDIT_REMOVEUI) && g_map) {
        DestroyCPParamMap(g_map);
        g_map = nullptr;
    }
}

void Brikko::RefreshPanel() {
    if (g_map) g_map->Invalidate();
}

IOResult Brikko::Load(ILoad* iload) {
    // Blocks of version 0 (the first three entries) and 1 (the first seven)
    // become version 2.
    frame::register_block_upgrade(iload, kParams, this);
    return IO_OK;
}

ReferenceTarget* Brikko::Clone(RemapDir& remap) { return frame::clone_simple(this, remap); }

}  // namespace studbrick
