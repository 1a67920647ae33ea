#include "scene.h"

#include <cmath>
#include <new>

#include "qvsdk/classdesc.h"

namespace qvhost {
namespace {

constexpr USHORT kNameChunk = 0x0001, kTransformChunk = 0x0002;
constexpr ULONG kMaxName = 1024;
constexpr float kDegToRad = 0.017453292f;

class NodeDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    Animatable* Create(BOOL) override { return new (std::nothrow) Node(); }
    const TCHAR* ClassName() override { return "Node"; }
    SClass_ID SuperClassID() override { return BASENODE_CLASS_ID; }
    Class_ID ClassID() override { return kNodeClassID; }
    const TCHAR* Category() override { return ""; }
};
NodeDesc g_node_desc;

// The directory knows nodes once the host runs.
const bool g_registered = ClassDirectory::instance().add(&g_node_desc, "");

}  // namespace

ClassDesc* node_class_desc() { return &g_node_desc; }

Node::Node() { ReplaceReference(1, NewDefaultPositionController()); }

ReferenceTarget* Node::GetReference(int i) {
    if (i == 0) return m_obj;
    if (i == 1) return m_pos;
    return nullptr;
}

void Node::SetReference(int i, ReferenceTarget* r) {
    if (i == 0) m_obj = dynamic_cast<Object*>(r);
    if (i == 1) {
        auto* c = dynamic_cast<Control*>(r);
        m_pos = c && c->SuperClassID() == CTRL_POSITION_CLASS_ID ? c : nullptr;
    }
}

Matrix3 Node::GetObjectTM(TimeValue t, Interval* valid) {
    Matrix3 m;
    Interval iv = FOREVER;
    if (m_pos) m_pos->GetValue(t, &m, iv, CTRL_RELATIVE);
    Matrix3 local = ScaleMatrix(scale);
    local.RotateX(rotation_deg.x * kDegToRad);
    local.RotateY(rotation_deg.y * kDegToRad);
    local.RotateZ(rotation_deg.z * kDegToRad);
    if (valid) *valid &= iv;
    return local * m;
}

ObjectState Node::EvalWorldState(TimeValue t) { return m_obj ? m_obj->Eval(t) : ObjectState{}; }

IOResult Node::Save(ISave* s) {
    s->BeginChunk(kNameChunk);
    ULONG nb = 0;
    s->Write(m_name.data(), ULONG(m_name.size()), &nb);
    s->EndChunk();
    s->BeginChunk(kTransformChunk);
    save_value(s, rotation_deg);
    save_value(s, scale);
    s->EndChunk();
    return IO_OK;
}

IOResult Node::Load(ILoad* l) {
    IOResult res;
    while ((res = l->OpenChunk()) == IO_OK) {
        if (l->CurChunkID() == kNameChunk) {
            const ULONG n = l->CurChunkLength();
            std::string name(n <= kMaxName ? n : 0, '\0');
            ULONG nb = 0;
            res = n <= kMaxName ? l->Read(name.data(), n, &nb) : IO_ERROR;
            if (res == IO_OK) m_name = name;
        } else if (l->CurChunkID() == kTransformChunk) {
            res = load_value(l, rotation_deg) == IO_OK && load_value(l, scale) == IO_OK ? IO_OK : IO_ERROR;
        }
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

Scene::~Scene() { clear(); }

bool Scene::add(const std::string& name, ReferenceTarget* item) {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return ReplaceReference(int(i), item) == REF_SUCCEED;
    m_names.push_back(name);
    m_items.push_back(nullptr);
    if (ReplaceReference(int(m_items.size() - 1), item) == REF_SUCCEED) return true;
    m_names.pop_back();
    m_items.pop_back();
    return false;
}

ReferenceTarget* Scene::find(const std::string& name) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return m_items[i];
    return nullptr;
}

Node* Scene::find_node(const std::string& name) const { return dynamic_cast<Node*>(find(name)); }

void Scene::clear() {
    DeleteAllRefsFromMe();
    m_names.clear();
    m_items.clear();
}

ReferenceTarget* Scene::GetReference(int i) {
    return i >= 0 && size_t(i) < m_items.size() ? m_items[size_t(i)] : nullptr;
}

void Scene::SetReference(int i, ReferenceTarget* r) {
    if (i >= 0 && size_t(i) < m_items.size()) m_items[size_t(i)] = r;
}

}  // namespace qvhost
