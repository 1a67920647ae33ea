// qvhost's core interface: the shared pages, time, pick mode and dialog
// answers, plus the scene's nodes, hierarchy and selection. Installed for
// the life of a Host.
#pragma once

#include <vector>

#include "qvsdk/host/core.h"
#include "scene.h"

namespace qvhost {

// The top of the hierarchy: every node without a parent is its child. Not
// part of the scene's items and never saved.
class RootNode : public INode {
public:
    explicit RootNode(Scene& scene) : m_scene(scene) {}
    const char* GetName() override { return "Scene Root"; }
    Matrix3 GetObjectTM(TimeValue, Interval* = nullptr) override { return Matrix3(); }
    ObjectState EvalWorldState(TimeValue) override { return ObjectState{}; }
    Object* GetObjectRef() override { return nullptr; }
    BOOL IsRootNode() override { return TRUE; }
    int NumberOfChildren() override;
    INode* GetChildNode(int i) override;
    BOOL AttachChild(INode* child) override;
    void DeleteThis() override {}  // owned by the interface

private:
    std::vector<Node*> top() const;
    Scene& m_scene;
};

class SceneInterface : public CoreInterface {
public:
    explicit SceneInterface(Scene& scene);
    ~SceneInterface() override;

    INode* GetRootNode() override { return &m_root; }
    INode* GetINodeByName(const char* name) override;
    INode* CreateObjectNode(Object* obj, const char* name = nullptr) override;
    void DeleteNode(INode* node, BOOL redraw = TRUE) override;
    void MakeNameUnique(std::string& name) override;
    void GetModifierNodes(Modifier* mod, std::vector<INode*>& nodes) override;
    int GetSelNodeCount() override { return int(m_selection.size()); }
    INode* GetSelNode(int i) override;
    void SelectNode(INode* node, int clearSel = 1) override;
    void DeSelectNode(INode* node) override;
    void ClearNodeSelection(BOOL redraw = TRUE) override;

    // Host side: a node is gone (drops it from the selection).
    void forget(Node* node);
    Scene& scene() { return m_scene; }

private:
    Scene& m_scene;
    RootNode m_root;
    std::vector<Node*> m_selection;
};

}  // namespace qvhost
