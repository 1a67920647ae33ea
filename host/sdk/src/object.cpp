#include <new>

#include "host_class.h"
#include "qvsdk/object.h"

ObjectState Object::Eval(TimeValue) { return ObjectState{this}; }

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
    if (msg == REFMSG_CHANGE && t == pblock) ivalid.SetEmpty();
    return REF_SUCCEED;
}

Animatable* SimpleObject::SubAnim(int i) { return i == 0 ? pblock : nullptr; }

Class_ID TriObject::ClassID() { return host_ids::kTriObject; }

TriObject* CreateNewTriObject() { return new (std::nothrow) TriObject(); }

Point3 ViewExp::SnapPoint(IPoint2 in, IPoint2& out, Matrix3*, DWORD) {
    out = in;
    return Point3(float(in.x) * m_scale, float(in.y) * m_scale, 0.0f);
}

namespace {
HostClassDesc<TriObject> g_tri("Editable Mesh", GEOMOBJECT_CLASS_ID, host_ids::kTriObject);
}
ClassDesc* triobject_desc() { return &g_tri; }
