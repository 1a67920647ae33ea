// The host's scene: named root items (nodes, and free objects such as
// textures or controllers made by a script) held by reference, and the
// host's node class with its hierarchy, transform controllers and modifier
// pipeline.
#pragma once

#include <string>
#include <vector>

#include "qvsdk/classdesc.h"
#include "qvsdk/control.h"
#include "qvsdk/modifier.h"
#include "qvsdk/node.h"

namespace qvhost {

constexpr Class_ID kNodeClassID(0x00000001, 0x00000001);

// A node: an object with its modifiers, a position controller, rotation
// (degrees about x, y, z) and scale either fixed or from Point3
// controllers, and a parent. Its transform is scale, then rotation, then
// what the position controller makes of the identity, then the parent's.
//
// References: 0 object, 1 position, 2 rotation, 3 scale, 4 parent, 5 and up
// the modifiers bottom to top. A child refers to its parent, so moving a
// parent notifies its children.
class Node : public INode {
public:
    enum Ref { kObject = 0, kPosition = 1, kRotation = 2, kScale = 3, kParent = 4, kFirstModifier = 5 };
    Node();
    ~Node() override;
    Class_ID ClassID() override { return kNodeClassID; }
    void GetClassName(std::string& s) override { s = "Node"; }
    const char* GetName() override { return m_name.c_str(); }
    void SetName(const char* n) override { m_name = n ? n : ""; }
    void SetName(const std::string& n) { m_name = n; }
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) override { return GetNodeTM(t, valid); }
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) override;
    ObjectState EvalWorldState(TimeValue t) override;
    Object* GetObjectRef() override { return m_obj; }
    void SetObjectRef(Object* obj) override { ReplaceReference(kObject, obj); }

    INode* GetParentNode() override;
    int NumberOfChildren() override { return int(m_children.size()); }
    INode* GetChildNode(int i) override;
    BOOL AttachChild(INode* child) override;
    void Detach() override { DeleteReference(kParent); }
    Node* parent() const { return m_parent; }

    Control* GetPositionController() override { return m_pos; }
    Control* GetRotationController() override { return m_rot; }
    Control* GetScaleController() override { return m_scl; }
    BOOL SetPositionController(Control* c) override;
    BOOL SetRotationController(Control* c) override;
    BOOL SetScaleController(Control* c) override;
    Control* position() const { return m_pos; }
    Point3 rotation_deg;
    Point3 scale{1.0f, 1.0f, 1.0f};

    int NumModifiers() override { return int(m_mods.size()); }
    Modifier* GetModifier(int i) override;
    ModContext* mod_context(int i);
    // Adds mod on top of the pipeline; false when it cannot be held.
    bool add_modifier(Modifier* mod, TimeValue t);
    bool holds_modifier(Modifier* mod) const;

    BOOL Selected() override { return m_selected; }
    void set_selected(bool s) { m_selected = s; }
    BOOL IsHidden() override { return m_hidden; }
    void Hide(BOOL h) override { m_hidden = h != 0; }

    int NumRefs() override { return kFirstModifier + int(m_mods.size()); }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    Matrix3 local_tm(TimeValue t, Interval& valid);
    void set_parent(Node* p);
    void drop_world();
    IOResult load_modifiers(ILoad* l);

    std::string m_name;
    Object* m_obj = nullptr;
    Control* m_pos = nullptr;
    Control* m_rot = nullptr;
    Control* m_scl = nullptr;
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    std::vector<Modifier*> m_mods;
    std::vector<ModContext> m_contexts;
    bool m_selected = false;
    bool m_hidden = false;
    // The top of the pipeline while valid (owned; null when the object is
    // passed through unmodified).
    Object* m_world = nullptr;
    Interval m_world_valid;
};

ClassDesc* node_class_desc();

class Scene : public ReferenceMaker {
public:
    Scene() = default;
    ~Scene() override;
    // Holds item under name (replacing an item of that name). False when the
    // reference cannot be made.
    bool add(const std::string& name, ReferenceTarget* item);
    // Drops the item of that name (freed when nothing else holds it).
    bool remove(const std::string& name);
    bool rename(const std::string& from, const std::string& to);
    ReferenceTarget* find(const std::string& name) const;
    Node* find_node(const std::string& name) const;
    std::vector<Node*> nodes() const;
    const std::vector<std::string>& names() const { return m_names; }
    ReferenceTarget* item(size_t i) const { return m_items[i]; }
    size_t size() const { return m_items.size(); }
    void clear();

    int NumRefs() override { return int(m_items.size()); }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;

private:
    std::vector<std::string> m_names;
    std::vector<ReferenceTarget*> m_items;
};

// Tells the installed interface that a node is gone (scene_interface.cpp).
void node_destroyed(Node* node);

// Deletes a node from the scene: its children move to its parent, every
// reference to it is dropped. Called through the interface.
void delete_node(Scene& scene, Node* node);

// Evaluates obj through the modifiers at t (pipeline.cpp). Returns the
// pipeline's own object (the caller frees it), or null when nothing had to
// be copied; valid is narrowed to the span the result holds.
Object* evaluate_pipeline(Object* obj, const std::vector<Modifier*>& mods, std::vector<ModContext>& contexts,
                          INode* node, TimeValue t, Interval& valid);

}  // namespace qvhost
