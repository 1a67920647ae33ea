/*
 * Implements the host's core interface over a Scene: finding nodes by name, unique naming, node
 * creation and deletion, modifier lookups and a selection list. Constructing a SceneInterface
 * installs it as the core interface and as the receiver of node_destroyed. Destroying it
 * uninstalls it only where it is still the one installed. RootNode stands for the top of the
 * hierarchy and lists the scene's nodes that have no parent.
 */
#include "scene_interface.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace qvhost {
namespace {
// Receives node_destroyed, so a destroyed node is removed from the selection list.
SceneInterface* g_active = nullptr;
}

void node_destroyed(Node* node) {
    if (g_active) g_active->forget(node);
}

// Rebuilt on every call from the scene's nodes, so child indices follow scene order and shift as
// nodes gain or lose parents.
std::vector<Node*> RootNode::top() const {
    std::vector<Node*> out;
    for (Node* n : m_scene.nodes())
        if (!n->parent()) out.push_back(n);
    return out;
}

int RootNode::NumberOfChildren() { return int(top().size()); }

INode* RootNode::GetChildNode(int i) {
    const auto t = top();
    return i >= 0 && size_t(i) < t.size() ? t[size_t(i)] : nullptr;
}

// Attaching to the root means detaching from any parent, since the node is already in the scene.
BOOL RootNode::AttachChild(INode* child) {
    auto* n = dynamic_cast<Node*>(child);
    if (!n) return FALSE;
    n->Detach();
    return TRUE;
}

SceneInterface::SceneInterface(Scene& scene) : m_scene(scene), m_root(scene) {
    g_active = this;
    install_core_interface(this);
}

SceneInterface::~SceneInterface() {
    if (host_core() == this) install_core_interface(nullptr);
    if (g_active == this) g_active = nullptr;
}

INode* SceneInterface::GetINodeByName(const char* name) { return name ? m_scene.find_node(name) : nullptr; }

// Examples: if Box is taken it becomes Box01. If Box07 is taken, it is stripped to Box and takes
// the first free name among Box01, Box02 and so on.
void SceneInterface::MakeNameUnique(std::string& name) {
    if (!m_scene.find(name)) return;
    // Trailing digits are replaced by the first free number.
    std::string base = name;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
    for (int i = 1;; ++i) {
        char num[16];
        std::snprintf(num, sizeof num, "%02d", i);
        if (!m_scene.find(base + num)) {
            name = base + num;
            return;
        }
    }
}

INode* SceneInterface::CreateObjectNode(Object* obj, const char* name) {
    // Without a name, the object's class name is used, and Object is used if that is empty.
    std::string n = name && *name ? name : "Object";
    if (!name || !*name) {
        if (obj) obj->GetClassName(n);
        if (n.empty()) n = "Object";
    }
    MakeNameUnique(n);
    auto* node = new (std::nothrow) Node();
    if (!node) return nullptr;
    node->SetName(n);
    // If the object reference or the scene add is refused, the new node is deleted and null is
    // returned.
    if (obj && node->ReplaceReference(Node::kObject, obj) != REF_SUCCEED) {
        node->DeleteThis();
        return nullptr;
    }
    if (!m_scene.add(n, node)) {
        node->DeleteThis();
        return nullptr;
    }
    return node;
}

void SceneInterface::DeleteNode(INode* node, BOOL) {
    if (auto* n = dynamic_cast<Node*>(node)) delete_node(m_scene, n);
}

void SceneInterface::GetModifierNodes(Modifier* mod, std::vector<INode*>& nodes) {
    nodes.clear();
    for (Node* n : m_scene.nodes())
        if (n->holds_modifier(mod)) nodes.push_back(n);
}

INode* SceneInterface::GetSelNode(int i) {
    return i >= 0 && size_t(i) < m_selection.size() ? m_selection[size_t(i)] : nullptr;
}

void SceneInterface::SelectNode(INode* node, int clearSel) {
    auto* n = dynamic_cast<Node*>(node);
    if (clearSel) ClearNodeSelection();
    // A node already selected is not added again, which keeps the list free of duplicates.
    if (!n || n->Selected()) return;
    n->set_selected(true);
    m_selection.push_back(n);
}

void SceneInterface::DeSelectNode(INode* node) {
    if (auto* n = dynamic_cast<Node*>(node)) {
        n->set_selected(false);
        forget(n);
    }
}

void SceneInterface::ClearNodeSelection(BOOL) {
    for (Node* n : m_selection) n->set_selected(false);
    m_selection.clear();
}

void SceneInterface::forget(Node* node) { std::erase(m_selection, node); }

}  // namespace qvhost
