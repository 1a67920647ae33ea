// The host's scene: named root items (nodes, and free objects such as
// textures or controllers made by a script) held by reference, and the
// host's node class.
#pragma once

#include <string>
#include <vector>

#include "qvsdk/classdesc.h"
#include "qvsdk/control.h"
#include "qvsdk/node.h"

namespace qvhost {

constexpr Class_ID kNodeClassID(0x00000001, 0x00000001);

// A node: an object, a position controller, a fixed rotation (degrees about
// x, y, z) and scale. Its transform is scale, then rotation, then what the
// position controller makes of the identity.
class Node : public INode {
public:
    Node();
    Class_ID ClassID() override { return kNodeClassID; }
    void GetClassName(std::string& s) override { s = "Node"; }
    const char* GetName() override { return m_name.c_str(); }
    void SetName(const std::string& n) { m_name = n; }
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) override;
    ObjectState EvalWorldState(TimeValue t) override;
    Object* GetObjectRef() override { return m_obj; }
    Control* position() const { return m_pos; }
    Point3 rotation_deg;
    Point3 scale{1.0f, 1.0f, 1.0f};

    int NumRefs() override { return 2; }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    std::string m_name;
    Object* m_obj = nullptr;
    Control* m_pos = nullptr;
};

ClassDesc* node_class_desc();

class Scene : public ReferenceMaker {
public:
    Scene() = default;
    ~Scene() override;
    // Holds item under name (replacing an item of that name). False when the
    // reference cannot be made.
    bool add(const std::string& name, ReferenceTarget* item);
    ReferenceTarget* find(const std::string& name) const;
    Node* find_node(const std::string& name) const;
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

}  // namespace qvhost
