// Vovede object: parameters, mesh build, editing, the web's own chunk and
// clone.
#include "vovede.h"

#include <cmath>

#include "frame/upgrade.h"
#include "resources.h"

namespace vovede {
namespace {

frame::EditPanels g_panels({&kParams, &kAboutPanel, 0});

bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

Vovede::Vovede() { kParams.make_block(this, __LINE__, __FILE__); }

void Vovede::BuildMesh(TimeValue t) {
    ivalid = FOREVER;
    WebParams p;
    if (pblock) {
        pblock->GetValue(PB_AXIS_RATIO, t, p.axis_ratio, ivalid);
        pblock->GetValue(PB_CALCULATED, t, p.calculated, ivalid);
        pblock->GetValue(PB_MID_RATIO, t, p.mid_ratio, ivalid);
        pblock->GetValue(PB_SEGMENTS, t, p.segments, ivalid);
        pblock->GetValue(PB_RANDOM, t, p.random, ivalid);
    }
    // A web too large to build is reported; the last mesh stays.
    Mesh next;
    if (!build_web(next, m_web, p)) {
        assert1(__LINE__, __FILE__);
        return;
    }
    mesh = std::move(next);
    mesh.InvalidateGeomCache();
}

void Vovede::set_centre(const Point3& c) {
    m_web = Anchors{};
    m_web.centre = c;
    m_web.centre_set = true;
    changed();
}

Anchors::Added Vovede::add_anchor(const Point3& q) {
    const Anchors::Added a = m_web.add(q);
    if (a == Anchors::Added::Yes) changed();
    return a;
}

void Vovede::changed() {
    ivalid.SetEmpty();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

std::string Vovede::GetParameterName(int id) { return kParams.track_name(id); }
ParamDimension* Vovede::GetParameterDim(int id) { return kParams.dim(id); }

void Vovede::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    SimpleObject::BeginEditParams(ip, flags, prev);
    g_panels.begin(ip, pblock);
}

void Vovede::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    SimpleObject::EndEditParams(ip, flags, next);
    g_panels.end(ip);
}

IOResult Vovede::Save(ISave* isave) {
    isave->BeginChunk(kWebChunk);
    save_value(isave, m_web.centre);
    save_value(isave, int32_t(m_web.count));
    for (int i = 0; i < m_web.count; ++i) save_value(isave, m_web.points[i]);
    isave->EndChunk();
    return IO_OK;
}

IOResult Vovede::Load(ILoad* iload) {
    // A version-1 block (four parameters) becomes version 2.
    frame::register_block_upgrade(iload, kParams, this);
    m_web = Anchors{};
    m_web.centre_set = true;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == kWebChunk) res = load_web(iload);
        iload->CloseChunk();
        if (res != IO_OK) break;
    }
    ivalid.SetEmpty();
    return res == IO_END ? IO_OK : res;
}

// The centre, the count and the anchors; more than 32 are cut to 32. A chunk
// cut short keeps the anchors read whole and reports the error.
IOResult Vovede::load_web(ILoad* iload) {
    Point3 c;
    int32_t n = 0;
    if (load_value(iload, c) != IO_OK || load_value(iload, n) != IO_OK || !finite(c) || n < 0) return IO_ERROR;
    m_web.centre = c;
    for (int32_t i = 0; i < n && i < kMaxAnchors; ++i) {
        Point3 p;
        if (load_value(iload, p) != IO_OK || !finite(p)) return IO_ERROR;
        m_web.points[i] = p;
        m_web.angles[i] = m_web.angle_of(p);
        m_web.count = i + 1;
    }
    return IO_OK;
}

ReferenceTarget* Vovede::Clone(RemapDir& remap) {
    Vovede* c = frame::clone_simple(this, remap);
    // The web's points are the object's own: the copy keeps them.
    if (c) c->m_web = m_web;
    return c;
}

}  // namespace vovede
