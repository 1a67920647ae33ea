// The scene tree's entries: objects and groups at the root in creation order,
// a ghost entry under a group for each member, and the mesh. Edits change
// only the entries concerned, so the other groups keep their expanded state.
#include "gelvo/mesh_generation.h"
#include "modeller_internal.h"

namespace gelvo::ui {

void Modeller::rebuild_tree() {
    if (!tree) return;
    tree->clear();
    mesh_item = 0;
    for (uint32_t i = 0; i < scene.object_count; ++i) add_object_entry(scene.object(i));
    for (auto& g : scene.groups) {
        add_group_entry(*g);
        for (GroupMember& m : g->members) add_ghost_entry(m);
    }
    if (scene.mesh_exists) add_mesh_to_tree();
}

void Modeller::add_object_entry(SceneObject& o) {
    if (!tree) return;
    int image = o.kind == kGelsphere ? ImageSphere : ImageSpline;
    o.tree_item = uint32_t(
        tree->insert(platform::kTreeRoot, display_name(o.name), image, image, reinterpret_cast<std::intptr_t>(&o)));
}

void Modeller::add_object_to_tree(SceneObject& o) {
    add_object_entry(o);
    if (tree) tree->select(o.tree_item);
}

void Modeller::add_group_entry(Group& g) {
    if (!tree) return;
    g.tree_item = uint32_t(tree->insert(platform::kTreeRoot, display_name(g.name), ImageGroup, ImageGroup,
                                        reinterpret_cast<std::intptr_t>(&g)));
}

// A ghost entry stands for a membership: its parent is the group, its
// parameter the object (both records stay where they are while the member
// lists grow and shrink).
void Modeller::add_ghost_entry(GroupMember& m) {
    if (!tree || !m.object || !m.group) return;
    int image = m.object->kind == kGelsphere ? ImageGhostSphere : ImageGhostSpline;
    m.tree_item = uint32_t(tree->insert(m.group->tree_item, display_name(m.object->name), image, image,
                                        reinterpret_cast<std::intptr_t>(m.object)));
}

void Modeller::remove_object_entries(const SceneObject& o) {
    if (!tree) return;
    for (auto& g : scene.groups)
        for (GroupMember& m : g->members)
            if (m.object == &o && m.tree_item) tree->remove(m.tree_item);
    if (o.tree_item) tree->remove(o.tree_item);
}

void Modeller::add_mirror_group_to_tree(Group& g) {
    if (!tree) return;
    add_group_entry(g);
    tree->select(g.tree_item);
    for (GroupMember& m : g.members) {
        if (!m.object) continue;
        add_object_to_tree(*m.object);
        add_ghost_entry(m);
        tree->expand(g.tree_item);
    }
}

void Modeller::add_mesh_to_tree() {
    if (!tree) return;
    remove_mesh_from_tree();
    MeshSummary s = mesh_summary(scene.mesh);
    mesh_item = tree->insert(platform::kTreeRoot, s.root, ImageMesh, ImageMesh);
    tree->insert(mesh_item, s.faces, ImageFaces, ImageFaces);
    tree->insert(mesh_item, s.vertices, ImageVertices, ImageVertices);
    tree->expand(mesh_item);
    tree->select(mesh_item);
}

void Modeller::remove_mesh_from_tree() {
    if (tree && mesh_item) tree->remove(mesh_item);
    mesh_item = 0;
}

}  // namespace gelvo::ui
