/*
 * Node keeps its object, position, rotation and scale controllers, and parent as references in
 * fixed slots, with modifiers in the slots after them. It caches the world object built by
 * evaluate_pipeline together with its validity interval. That cache is dropped when a reference is
 * set or a referenced target reports a change or deletion. Node saves and loads its name,
 * transform fields, modifier contexts and hidden flag as chunks. Scene keeps named items as
 * references, with m_names parallel to m_items. delete_node moves a node's children away, makes
 * every maker drop the node, removes it from the scene and then lets it free itself.
 */
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "qvsdk/classdesc.h"
#include "qvsdk/host/core.h"

namespace qvhost {
namespace {

// These are the chunk ids in a node's saved data. Load skips any other chunk.
constexpr USHORT kNameChunk = 0x0001, kTransformChunk = 0x0002, kModifiersChunk = 0x0003, kFlagsChunk = 0x0004;
// A name chunk longer than this makes Load fail without reading it.
constexpr ULONG kMaxName = 1024;
constexpr uint32_t kMaxModifiers = 256;
constexpr float kDegToRad = 0.017453292f;

class NodeDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    // std::nothrow makes a failed allocation return null instead of throwing.
    Animatable* Create(BOOL) override { return new (std::nothrow) Node(); }
    const TCHAR* ClassName() override { return "Node"; }
    SClass_ID SuperClassID() override { return BASENODE_CLASS_ID; }
    Class_ID ClassID() override { return kNodeClassID; }
    const TCHAR* Category() override { return ""; }
};
NodeDesc g_node_desc;

// The directory knows nodes once the host runs.
const bool g_registered = ClassDirectory::instance().add(&g_node_desc, "");

bool is_point3_ctrl(Control* c) { return c && c->SuperClassID() == CTRL_POINT3_CLASS_ID; }

}  // namespace

ClassDesc* node_class_desc() { return &g_node_desc; }

// Every new node starts with the default position controller in its position slot.
Node::Node() { ReplaceReference(kPosition, NewDefaultPositionController()); }

// Runs in this order: makers let go while the node is still whole, then the node leaves its
// parent's child list, frees its cached world object and reports its destruction.
Node::~Node() {
    // While the node is whole: children and other makers let go of it.
    DeleteAllRefsToMe();
    if (m_parent) std::erase(m_parent->m_children, this);
    drop_world();
    node_destroyed(this);
}

// The fixed slots come first. Index i from kFirstModifier maps to m_mods[i - kFirstModifier], and
// any other index gives null.
ReferenceTarget* Node::GetReference(int i) {
    switch (i) {
    case kObject: return m_obj;
    case kPosition: return m_pos;
    case kRotation: return m_rot;
    case kScale: return m_scl;
    case kParent: return m_parent;
    default: return i >= kFirstModifier && i < NumRefs() ? m_mods[size_t(i - kFirstModifier)] : nullptr;
    }
}

// Each slot accepts only its own type: a controller of the wrong superclass, or a non-Node parent,
// is stored as null. Any change also drops the cached world object.
void Node::SetReference(int i, ReferenceTarget* r) {
    auto* c = dynamic_cast<Control*>(r);
    switch (i) {
    case kObject: m_obj = dynamic_cast<Object*>(r); break;
    case kPosition: m_pos = c && c->SuperClassID() == CTRL_POSITION_CLASS_ID ? c : nullptr; break;
    case kRotation: m_rot = is_point3_ctrl(c) ? c : nullptr; break;
    case kScale: m_scl = is_point3_ctrl(c) ? c : nullptr; break;
    case kParent: set_parent(dynamic_cast<Node*>(r)); break;
    default:
        if (i >= kFirstModifier && i < NumRefs()) m_mods[size_t(i - kFirstModifier)] = dynamic_cast<Modifier*>(r);
    }
    drop_world();
}

// Does nothing when the parent is unchanged. Otherwise the node leaves the old parent's child list
// before joining the new one, so it is never listed twice.
void Node::set_parent(Node* p) {
    if (m_parent == p) return;
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = p;
    if (p) p->m_children.push_back(this);
}

// A node without a parent reports the core interface's root node as its parent.
INode* Node::GetParentNode() { return m_parent ? m_parent : GetCOREInterface()->GetRootNode(); }

INode* Node::GetChildNode(int i) { return i >= 0 && i < NumberOfChildren() ? m_children[size_t(i)] : nullptr; }

// Refuses a non-Node and the node itself. It succeeds only when the reference change went through
// and the child's parent really is this node.
BOOL Node::AttachChild(INode* child) {
    auto* n = dynamic_cast<Node*>(child);
    if (!n || n == this) return FALSE;
    return n->ReplaceReference(kParent, this) == REF_SUCCEED && n->m_parent == this;
}

// m_pos is compared with c because SetReference stores null for a controller of the wrong
// superclass, even when the replace reports success.
BOOL Node::SetPositionController(Control* c) {
    return c && ReplaceReference(kPosition, c) == REF_SUCCEED && m_pos == c;
}
BOOL Node::SetRotationController(Control* c) {
    return c && ReplaceReference(kRotation, c) == REF_SUCCEED && m_rot == c;
}
BOOL Node::SetScaleController(Control* c) { return c && ReplaceReference(kScale, c) == REF_SUCCEED && m_scl == c; }

// The stored rotation_deg and scale are used unless a controller supplies a value. Scale is
// applied first, then rotation about X, Y and Z, with degrees converted to radians.
Matrix3 Node::local_tm(TimeValue t, Interval& valid) {
    Point3 s = scale, r = rotation_deg;
    if (m_scl) m_scl->GetValue(t, &s, valid);
    if (m_rot) m_rot->GetValue(t, &r, valid);
    Matrix3 local = ScaleMatrix(s);
    local.RotateX(r.x * kDegToRad);
    local.RotateY(r.y * kDegToRad);
    local.RotateZ(r.z * kDegToRad);
    return local;
}

// Local transform times position times the parent's world transform, found recursively up the
// chain. The validity interval narrows through every controller and every ancestor.
Matrix3 Node::GetNodeTM(TimeValue t, Interval* valid) {
    Matrix3 m;
    Interval iv = FOREVER;
    if (m_pos) m_pos->GetValue(t, &m, iv, CTRL_RELATIVE);
    Matrix3 tm = local_tm(t, iv) * m;
    if (m_parent) tm = tm * m_parent->GetNodeTM(t, &iv);
    if (valid) *valid &= iv;
    return tm;
}

Modifier* Node::GetModifier(int i) { return i >= 0 && i < NumModifiers() ? m_mods[size_t(i)] : nullptr; }

ModContext* Node::mod_context(int i) { return i >= 0 && i < NumModifiers() ? &m_contexts[size_t(i)] : nullptr; }

bool Node::holds_modifier(Modifier* mod) const { return std::find(m_mods.begin(), m_mods.end(), mod) != m_mods.end(); }

// The new context gets the bounding box of the current stack's result at t, or an empty box when
// there is none. The slot is added as null and filled through ReplaceReference, so SetReference
// does the storing. Both vectors are rolled back if that fails. At most kMaxModifiers modifiers
// are allowed.
bool Node::add_modifier(Modifier* mod, TimeValue t) {
    if (!mod || m_mods.size() >= kMaxModifiers) return false;
    Object* below = EvalWorldState(t).obj;
    const Box3 box = below ? below->GetBoundingBox(t) : Box3();
    m_mods.push_back(nullptr);
    m_contexts.emplace_back(Matrix3(), box);
    if (ReplaceReference(NumRefs() - 1, mod) != REF_SUCCEED || m_mods.back() != mod) {
        m_mods.pop_back();
        m_contexts.pop_back();
        return false;
    }
    mod->NotifyApplied(this, m_contexts.back());
    return true;
}

// An empty interval makes the next EvalWorldState rebuild the world object.
void Node::drop_world() {
    if (m_world) m_world->DeleteThis();
    m_world = nullptr;
    m_world_valid.SetEmpty();
}

// Without modifiers, the object's own Eval is returned and nothing is cached. Otherwise the cached
// object is reused while t lies in its interval. If the pipeline yields null, the base object's
// state is returned.
ObjectState Node::EvalWorldState(TimeValue t) {
    if (!m_obj) return ObjectState{};
    if (m_mods.empty()) return m_obj->Eval(t);
    if (m_world && m_world_valid.InInterval(t)) return ObjectState{m_world};
    drop_world();
    Interval valid = FOREVER;
    m_world = evaluate_pipeline(m_obj, m_mods, m_contexts, this, t, valid);
    m_world_valid = valid;
    return m_world ? ObjectState{m_world} : m_obj->Eval(t);
}

// A change or deletion in any referenced target drops the cached world object.
RefResult Node::NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) {
    if (msg == REFMSG_CHANGE || msg == REFMSG_TARGET_DELETED) drop_world();
    return REF_SUCCEED;
}

// The modifiers themselves are not written here. Each context is written as four matrix rows and
// two box corners, six Point3s in all, which is what load_modifiers expects. The flags chunk is
// written only for a hidden node.
IOResult Node::Save(ISave* s) {
    s->BeginChunk(kNameChunk);
    ULONG nb = 0;
    s->Write(m_name.data(), ULONG(m_name.size()), &nb);
    s->EndChunk();
    s->BeginChunk(kTransformChunk);
    save_value(s, rotation_deg);
    save_value(s, scale);
    s->EndChunk();
    if (!m_mods.empty()) {
        s->BeginChunk(kModifiersChunk);
        save_value(s, uint32_t(m_mods.size()));
        for (const ModContext& mc : m_contexts) {
            for (int r = 0; r < 4; ++r) save_value(s, mc.tm.GetRow(r));
            save_value(s, mc.box.pmin);
            save_value(s, mc.box.pmax);
        }
        s->EndChunk();
    }
    if (m_hidden) {
        s->BeginChunk(kFlagsChunk);
        save_value(s, uint32_t(1));
        s->EndChunk();
    }
    return IO_OK;
}

// The modifier count and contexts; the modifiers themselves come back as
// references.
IOResult Node::load_modifiers(ILoad* l) {
    uint32_t n = 0;
    constexpr ULONG kContextBytes = 6 * sizeof(Point3);
    // Each context needs six Point3s, so a count the chunk cannot hold is rejected before anything
    // is allocated. With 12-byte Point3s, a 100-byte chunk allows at most one context.
    if (load_value(l, n) != IO_OK || n > kMaxModifiers || n > l->CurChunkLength() / kContextBytes) return IO_ERROR;
    std::vector<ModContext> contexts(n);
    for (ModContext& mc : contexts) {
        for (int r = 0; r < 4; ++r) {
            Point3 row;
            if (load_value(l, row) != IO_OK) return IO_ERROR;
            mc.tm.SetRow(r, row);
        }
        if (load_value(l, mc.box.pmin) != IO_OK || load_value(l, mc.box.pmax) != IO_OK) return IO_ERROR;
    }
    // Member state is replaced only after every context has been read. The modifier slots come
    // back as n nulls, to be filled when the references are restored.
    m_contexts = std::move(contexts);
    m_mods.assign(n, nullptr);
    return IO_OK;
}

// Reads chunks until OpenChunk stops returning IO_OK. IO_END counts as success, and unknown chunks
// are skipped when they are closed. The first chunk that fails ends the load with its result.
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
        } else if (l->CurChunkID() == kModifiersChunk) {
            res = load_modifiers(l);
        } else if (l->CurChunkID() == kFlagsChunk) {
            uint32_t f = 0;
            res = load_value(l, f);
            // Only bit 0 of the flags is used.
            m_hidden = res == IO_OK && (f & 1);
        }
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

Scene::~Scene() { clear(); }

// An existing name has its item replaced in the same slot. A new name is appended and removed
// again if the reference is refused.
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

// Keeps the order of the remaining items. The removed item loses its slot at the first replace, or
// at DeleteReference if it was last.
bool Scene::remove(const std::string& name) {
    auto it = std::find(m_names.begin(), m_names.end(), name);
    if (it == m_names.end()) return false;
    // Later items move down one slot; each stays held throughout.
    const size_t n = m_items.size();
    for (size_t i = size_t(it - m_names.begin()); i + 1 < n; ++i) {
        ReplaceReference(int(i), m_items[i + 1]);
        m_names[i] = m_names[i + 1];
    }
    DeleteReference(int(n - 1));
    m_names.pop_back();
    m_items.pop_back();
    return true;
}

bool Scene::rename(const std::string& from, const std::string& to) {
    // Fails when the target name is taken, which includes renaming to the same name, or when the
    // source is missing. A Node item's own name is kept in step.
    if (find(to)) return false;
    auto it = std::find(m_names.begin(), m_names.end(), from);
    if (it == m_names.end()) return false;
    *it = to;
    if (auto* n = dynamic_cast<Node*>(m_items[size_t(it - m_names.begin())])) n->SetName(to);
    return true;
}

ReferenceTarget* Scene::find(const std::string& name) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return m_items[i];
    return nullptr;
}

Node* Scene::find_node(const std::string& name) const { return dynamic_cast<Node*>(find(name)); }

// A node stored under several names appears once, in the order of its first slot.
std::vector<Node*> Scene::nodes() const {
    std::vector<Node*> out;
    for (ReferenceTarget* t : m_items)
        if (auto* n = dynamic_cast<Node*>(t); n && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

// Every reference is released before the names and slots are cleared.
void Scene::clear() {
    DeleteAllRefsFromMe();
    m_names.clear();
    m_items.clear();
}

ReferenceTarget* Scene::GetReference(int i) {
    return i >= 0 && size_t(i) < m_items.size() ? m_items[size_t(i)] : nullptr;
}

// An index out of range is ignored, so add grows both vectors before it calls ReplaceReference.
void Scene::SetReference(int i, ReferenceTarget* r) {
    if (i >= 0 && size_t(i) < m_items.size()) m_items[size_t(i)] = r;
}

// Children move to the node's parent, or are detached when it has none. Each move takes the child
// out of this node's list, so index 0 is always the next child.
void delete_node(Scene& scene, Node* node) {
    if (!node) return;
    Node* parent = node->parent();
    while (node->NumberOfChildren() > 0) {
        auto* child = static_cast<Node*>(node->GetChildNode(0));
        if (parent) parent->AttachChild(child);
        else child->Detach();
    }
    // Names are gathered first, because each remove shifts the later slots and would break a loop
    // over indices.
    std::vector<std::string> slots;
    for (size_t i = 0; i < scene.size(); ++i)
        if (scene.item(i) == node) slots.push_back(scene.names()[i]);
    // Every maker hears that the node is gone (a controller following it as
    // a path lets go), then the node is freed.
    node->DeleteAllRefsToMe();
    for (const std::string& name : slots) scene.remove(name);
    // Called only after every reference to the node and every scene slot holding it is gone.
    node->MaybeAutoDelete();
}

}  // namespace qvhost
