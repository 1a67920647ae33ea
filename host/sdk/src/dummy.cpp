/*
 * A helper object whose only data is a box. SetBox tells dependents the geometry changed, and
 * Clone copies the box into a new object. The box is saved as one chunk holding the min corner
 * then the max corner, and Load skips chunks it does not know. The class is registered under the
 * name "Dummy".
 */
#include "qvsdk/dummy.h"

#include <new>

#include "host_class.h"

namespace {
constexpr USHORT kBoxChunk = 0x0100;
}

void DummyObject::SetBox(const Box3& b) {
    m_box = b;
    NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
}

ReferenceTarget* DummyObject::Clone(RemapDir&) {
    DummyObject* d = NewDummyObject();
    // NewDummyObject uses nothrow allocation, so Clone can return null.
    if (d) d->m_box = m_box;
    return d;
}

IOResult DummyObject::Save(ISave* s) {
    s->BeginChunk(kBoxChunk);
    save_value(s, m_box.pmin);
    save_value(s, m_box.pmax);
    s->EndChunk();
    return IO_OK;
}

IOResult DummyObject::Load(ILoad* l) {
    IOResult res;
    while ((res = l->OpenChunk()) == IO_OK) {
        if (l->CurChunkID() == kBoxChunk)
            res = load_value(l, m_box.pmin) == IO_OK && load_value(l, m_box.pmax) == IO_OK ? IO_OK : IO_ERROR;
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

DummyObject* NewDummyObject() { return new (std::nothrow) DummyObject(); }

namespace {
HostClassDesc<DummyObject> g_dummy("Dummy", HELPER_CLASS_ID, dummyClassID);
}  // namespace

ClassDesc* dummy_desc() { return &g_dummy; }
