/*
 * Default object behaviour: evaluation returns the object itself, bounds come from its mesh, and
 * per-channel validity intervals are kept, with out-of-range channels ignored. Simple objects
 * rebuild their mesh lazily whenever the requested time falls outside their validity, and a change
 * message from their parameter block empties that validity so the next query rebuilds. Triangle
 * objects copy meshes for conversion and cloning and are registered through a class descriptor.
 */
#include <new>

#include "host_class.h"
#include "qvsdk/object.h"

ObjectState Object::Eval(TimeValue) { return ObjectState{this}; }

Box3 Object::GetBoundingBox(TimeValue t) {
    Mesh* m = GetMesh(t);
    return m ? m->getBoundingBox() : Box3();
}

Interval Object::ChannelValidity(TimeValue, int chan) const {
    // Unknown channels read as FOREVER, so they never narrow a combined interval.
    return chan >= 0 && chan < NUM_OBJ_CHANS ? m_chan_valid[chan] : FOREVER;
}

void Object::SetChannelValidity(int chan, Interval v) {
    if (chan >= 0 && chan < NUM_OBJ_CHANS) m_chan_valid[chan] = v;
}

void Object::UpdateValidity(int chan, Interval v) {
    if (chan >= 0 && chan < NUM_OBJ_CHANS) m_chan_valid[chan] &= v;
}

Interval Object::ChannelsValidity() const {
    Interval v = FOREVER;
    // The result is the intersection of all channels, so one empty channel empties the result.
    for (const Interval& c : m_chan_valid) v &= c;
    return v;
}

int Object::CanConvertToType(Class_ID type) {
    // Only geometric objects convert, and only to the two mesh class ids.
    return SuperClassID() == GEOMOBJECT_CLASS_ID && (type == triObjectClassID || type == defObjectClassID);
}

Object* Object::ConvertToType(TimeValue t, Class_ID type) {
    if (!CanConvertToType(type)) return nullptr;
    Mesh* m = GetMesh(t);
    // A missing mesh or a failed allocation yields nullptr, the same as an unsupported type.
    TriObject* tri = m ? CreateNewTriObject() : nullptr;
    if (tri) tri->mesh = *m;
    return tri;
}

void SimpleObject::UpdateMesh(TimeValue t) {
    if (!ivalid.InInterval(t)) BuildMesh(t);
}

ObjectState SimpleObject::Eval(TimeValue t) {
    UpdateMesh(t);
    return ObjectState{this};
}

Interval SimpleObject::ObjectValidity(TimeValue t) {
    UpdateMesh(t);
    return ivalid;
}

Mesh* SimpleObject::GetMesh(TimeValue t) {
    UpdateMesh(t);
    return &mesh;
}

ReferenceTarget* SimpleObject::GetReference(int i) { return i == 0 ? pblock : nullptr; }

void SimpleObject::SetReference(int i, ReferenceTarget* r) {
    if (i == 0) pblock = dynamic_cast<IParamBlock*>(r);
}

RefResult SimpleObject::NotifyRefChanged(Interval, ReferenceTarget* t, PartID&, RefMessage msg) {
    // Emptying ivalid makes the next UpdateMesh call BuildMesh whatever the time.
    if (msg == REFMSG_CHANGE && t == pblock) ivalid.SetEmpty();
    return REF_SUCCEED;
}

Animatable* SimpleObject::SubAnim(int i) { return i == 0 ? pblock : nullptr; }

Class_ID TriObject::ClassID() { return host_ids::kTriObject; }

ReferenceTarget* TriObject::Clone(RemapDir&) {
    TriObject* c = CreateNewTriObject();
    if (c) c->mesh = mesh;
    return c;
}

TriObject* CreateNewTriObject() { return new (std::nothrow) TriObject(); }

Point3 ViewExp::SnapPoint(IPoint2 in, IPoint2& out, Matrix3*, DWORD) {
    out = in;
    return Point3(float(in.x) * m_scale, float(in.y) * m_scale, 0.0f);
}

namespace {
HostClassDesc<TriObject> g_tri("Editable Mesh", GEOMOBJECT_CLASS_ID, host_ids::kTriObject);
}
ClassDesc* triobject_desc() { return &g_tri; }
