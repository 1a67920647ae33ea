// The scene tree's popup menus and their commands: fusion type and sign,
// rename by label editing, delete, the group commands, "Desagrupar" and
// "Crear grupo"; Delete on an entry.
#include "gelvo/mirror.h"
#include "platform/text.h"
#include "gelvo/ui/ids.h"
#include "modeller_internal.h"

namespace gelvo::ui {
namespace {

// Ids of the object popups: Gelspheres from 1000, Gelsplines from 100.
enum ObjectCommand { Blanda = 0, MenosBlanda = 1, MenosDura = 2, Dura = 3, Positiva = 4, Negativa = 5, Eliminar = 6,
                     Rename = 7 };
// Group command ids are spaced by two. The ungroup ids differ by object kind, so each kind has its
// own help text.
constexpr int kGroupDelete = 200, kGroupAdd = 202, kGroupRename = 204, kGroupMirrorLeft = 206,
              kGroupMirrorRight = 208, kUngroupSphere = 300, kUngroupSpline = 400;
constexpr unsigned kChecked = platform::MenuChecked, kGrayed = platform::MenuGrayed;
// Ordered like the offsets Blanda to Dura, so one index both marks the current fusion in the menu
// and maps a command back to its code.
constexpr uint32_t kFusionCodes[4] = {kFusionBlanda, kFusionMenosBlanda, kFusionMenosDura, kFusionDura};

// Each id is the base plus an ObjectCommand offset, with base 1000 for a Gelsphere and 100 for a
// Gelspline. The object must have one of the two bodies, because the other branch reads spline.
// Rename is grayed unless the menu comes from the tree, since renaming edits a tree label.
std::unique_ptr<platform::Menu> object_popup(int base, const SceneObject& o, bool from_tree) {
    auto m = std::make_unique<platform::Menu>();
    platform::Menu& fusion = m->append_submenu("Fusión...");
    const char* types[4] = {"Blanda", "Menos blanda", "Menos dura", "Dura"};
    uint32_t code = o.sphere ? o.sphere->fusion : o.spline->fusion;
    uint32_t sign = o.sphere ? o.sphere->sign : o.spline->sign;
    for (int i = 0; i < 4; ++i)
        fusion.append(base + i, types[i], code == kFusionCodes[i] ? kChecked : 0u);
    fusion.append_separator();
    fusion.append(base + Positiva, "Positiva", sign == kSignPositive ? kChecked : 0u);
    fusion.append(base + Negativa, "Negativa", sign == kSignNegative ? kChecked : 0u);
    m->append(base + Rename, "Cambiar nombre", from_tree ? 0u : kGrayed);
    m->append_separator();
    m->append(base + Eliminar, "Eliminar");
    return m;
}

std::unique_ptr<platform::Menu> group_popup() {
    auto m = std::make_unique<platform::Menu>();
    m->append(kGroupAdd, "Añadir objeto...");
    m->append(kGroupRename, "Cambiar nombre");
    platform::Menu& mirror = m->append_submenu("Mirror...");
    mirror.append(kGroupMirrorLeft, "Mirror a la izquierda");
    mirror.append(kGroupMirrorRight, "Mirror a la derecha");
    m->append_separator();
    m->append(kGroupDelete, "Eliminar");
    return m;
}

// Returns g's position in scene.groups, or -1 when it is not there. Callers use this to check that
// a group pointer still belongs to the scene.
int group_index(const Scene& scene, const Group* g) {
    for (uint32_t i = 0; i < scene.group_count(); ++i)
        if (scene.groups[i].get() == g) return int(i);
    return -1;
}

}  // namespace

const char* popup_help_text(int id) {
    static const struct {
        int id;
        const char* text;
    } texts[] = {
        {1000, "Asigna un tipo de fusión 'Blanda' al objeto Gelsphere seleccionado"},
        {100, "Asigna un tipo de fusión 'Blanda' al objeto Gelspline seleccionado"},
        {1001, "Asigna un tipo de fusión 'Menos blanda' al objeto Gelsphere seleccionado"},
        {101, "Asigna un tipo de fusión 'Menos blanda' al objeto Gelspline seleccionado"},
        {1002, "Asigna un tipo de fusión 'Menos dura' al objeto Gelsphere seleccionado"},
        {102, "Asigna un tipo de fusión 'Menos dura' al objeto Gelspline seleccionado"},
        {1003, "Asigna un tipo de fusión 'Dura' al objeto Gelsphere seleccionado"},
        {103, "Asigna un tipo de fusión 'Dura' al objeto Gelspline seleccionado"},
        {1004, "Asigna un tipo de fusión positiva al objeto Gelsphere seleccionado"},
        {104, "Asigna un tipo de fusión positiva al objeto Gelspline seleccionado"},
        {1005, "Asigna un tipo de fusión negativa al objeto Gelsphere seleccionado"},
        {105, "Asigna un tipo de fusión negativa al objeto Gelspline seleccionado"},
        {1006, "Elimina este objeto Gelsphere de la escena"},
        {106, "Elimina este objeto Gelspline de la escena"},
        {1007, "Permite introducir un nuevo nombre para el objeto Gelsphere seleccionado"},
        {107, "Permite introducir un nuevo nombre para el objeto Gelspline seleccionado"},
        {200, "Elimina de la escena el grupo seleccionado"},
        {202, "Añade nuevos objetos al grupo seleccionado"},
        {204, "Permite introducir un nuevo nombre para el grupo seleccionado"},
        {206, "Realiza copias 'mirror' hacia la izquierda de todos los objetos del grupo seleccionado"},
        {208, "Realiza copias 'mirror' hacia la derecha de todos los objetos del grupo seleccionadoon"},
        {300, "Desvincula este objeto Gelsphere del grupo seleccionado"},
        {400, "Desvincula este objeto Gelspline del grupo seleccionado"},
    };
    // Linear search over the table; an unknown id gives nullptr.
    for (const auto& t : texts)
        if (t.id == id) return t.text;
    return nullptr;
}

void Modeller::delete_tree_entry(platform::TreeItem item) {
    if (!tree || !item) return;
    int image = tree->image(item);
    std::intptr_t param = tree->param(item);
    // The item's image tells what its param points to. Objects are deleted by index and groups by
    // pointer; other entries are ignored.
    if (image == ImageSphere || image == ImageSpline) {
        delete_object_command(object_index(scene, reinterpret_cast<const SceneObject*>(param)));
    } else if (image == ImageGroup) {
        delete_group_command(reinterpret_cast<Group*>(param));
    }
}

void Modeller::delete_group_command(Group* group) {
    int g = group_index(scene, group);
    if (g < 0) return;
    // The tree item is removed while the group that holds it still exists.
    if (tree) tree->remove(group->tree_item);  // with its ghost entries
    delete_group(scene, uint32_t(g));
    scene.scene_modified = 1;
    redraw_all();
}

void Modeller::open_object_popup(SceneObject& o, bool from_tree, platform::Point screen) {
    // popup_object is remembered so that tree_command can act on it after the menu closes.
    popup_object = &o;
    auto menu = object_popup(o.sphere ? 1000 : 100, o, from_tree);
    platform::track_popup_menu(*menu, main_window, screen);
}

void Modeller::open_tree_popup(platform::TreeItem item, platform::Point screen) {
    // The item is selected first, so the entry the popup acts on is also the tree's selection.
    tree->select(item);
    popup_item = item;
    std::intptr_t param = tree->param(item);
    switch (tree->image(item)) {
    case ImageSphere:
    case ImageSpline: open_object_popup(*reinterpret_cast<SceneObject*>(param), true, screen); return;
    case ImageGroup: {
        current_group = reinterpret_cast<Group*>(param);
        auto menu = group_popup();
        platform::track_popup_menu(*menu, main_window, screen);
        return;
    }
    case ImageGhostSphere:
    case ImageGhostSpline: {
        // A ghost entry's parent item is its group. The member is remembered by object number, not
        // by pointer.
        current_group = reinterpret_cast<Group*>(tree->param(tree->parent_of(item)));
        popup_member_number = reinterpret_cast<const SceneObject*>(param)->number;
        platform::Menu menu;
        menu.append(tree->image(item) == ImageGhostSphere ? kUngroupSphere : kUngroupSpline, "Desagrupar");
        platform::track_popup_menu(menu, main_window, screen);
        return;
    }
    default: return;  // the mesh entries have none
    }
}

bool Modeller::tree_command(int cmd) {
    // Object commands are 1000 to 1007 and 100 to 107, and cmd % 100 gives the offset. Example:
    // 1003 gives 3, Dura, and 105 gives 5, Negativa.
    bool object_cmd = (cmd >= 1000 && cmd <= 1007) || (cmd >= 100 && cmd <= 107);
    if (object_cmd) {
        int index = object_index(scene, popup_object);
        // If popup_object is no longer in the scene, the command is consumed without effect.
        if (index < 0) return true;
        SceneObject& o = *popup_object;
        int c = cmd % 100;
        bool changed = false;
        if (c <= Dura)
            changed = set_fusion(scene, o, kFusionCodes[c]);
        else if (c == Positiva || c == Negativa)
            changed = set_sign(scene, o, c == Positiva ? kSignPositive : kSignNegative);
        else if (c == Eliminar)
            delete_object_command(index);
        else if (c == Rename && tree)
            tree->edit_label(o.tree_item);
        // Redraws only when set_fusion or set_sign report a change.
        if (changed) redraw_all();
        return true;
    }
    // For group commands, -1 here means current_group is no longer in the scene.
    int g = group_index(scene, current_group);
    switch (cmd) {
    case kGroupDelete:
        delete_group_command(current_group);
        return true;
    case kGroupRename:
        if (g >= 0 && tree) tree->edit_label(current_group->tree_item);
        return true;
    case kGroupAdd:
        if (g < 0) return true;
        // A view tool or Mirror is not remembered.
        saved_tool = (tool == ToolMirror || tool == ToolZoomRegion || tool == ToolMoveView || tool == ToolRotateView)
                         ? int(ToolNone)
                         : tool;
        // The pick states of other tools are cleared and the old tool's button raised. A later
        // right click in the view restores saved_tool.
        interaction &= ~(RadiusObjectChosen | SplineChosen);
        press_tool_button(tool, false);
        tool = ToolAddToGroup;
        set_tool_cursor();
        status_text(0, "Seleccione los objetos que desea añadir al grupo. Clic-derecho para finalizar.");
        return true;
    case kGroupMirrorLeft:
    case kGroupMirrorRight: {
        if (g < 0) return true;
        MirrorAxes axes{axis_lock.x, axis_lock.y, axis_lock.z};
        // The scene is marked modified, and the new group added to the tree, only when
        // mirror_group returns a group.
        if (Group* made = mirror_group(scene, *current_group,
                                       cmd == kGroupMirrorLeft ? MirrorSide::Left : MirrorSide::Right, axes,
                                       reporter)) {
            scene.scene_modified = 1;
            add_mirror_group_to_tree(*made);
            redraw_all();
        }
        return true;
    }
    case kUngroupSphere:
    case kUngroupSpline:
        if (g < 0) return true;
        // The first member with the matching number is removed. Its tree entry goes first, while
        // the member still holds it.
        for (uint32_t i = 0; i < current_group->member_count(); ++i) {
            if (current_group->members[i].object_number != popup_member_number) continue;
            if (tree) tree->remove(current_group->members[i].tree_item);
            remove_member(scene, *current_group, i);
            break;
        }
        return true;
    default: return false;
    }
}

void Modeller::create_group_command() {
    Group* g = create_group(scene);
    if (!g) {
        reporter.show({"No hay suficiente memoria para crear un nuevo grupo.\nLibere memoria y vuelva a intentarlo.",
                       "Falta de memoria", Icon::Warning});
        return;
    }
    scene.scene_modified = 1;
    if (!tree) return;
    add_group_entry(*g);
    tree->select(g->tree_item);
}

std::intptr_t Modeller::on_tree_notify(platform::Notification& n) {
    using C = platform::NotifyCode;
    switch (n.code) {
    case C::KeyDown:
        if (n.key == platform::vk::Delete) delete_tree_entry(tree->selection());
        return 0;
    case C::RightClick: {
        // A right click in the tree ends the AddToGroup mode with ToolNone, not with saved_tool.
        if (tool == ToolAddToGroup) {
            tool = ToolNone;
            status_text(0, " ");
        }
        platform::TreeHitResult hit = tree->hit_test(n.point);
        if (hit.on_item()) open_tree_popup(hit.item, tree->client_to_screen(n.point));
        return 0;
    }
    case C::BeginLabelEdit: {
        int image = tree->image(n.item);
        // Ghost entries refuse label editing by returning 1. Other labels are limited to one
        // character less than kNameSize.
        if (image == ImageGhostSphere || image == ImageGhostSpline) return 1;
        if (tree->edit_control()) tree->edit_control()->set_limit(kNameSize - 1);
        return 0;
    }
    case C::EndLabelEdit: {
        // A cancelled or empty edit changes no name.
        if (n.cancelled || n.text.empty()) return 0;
        // The new text is converted to code page 1252, with '?' for characters it cannot hold.
        std::string name = platform::cp1252_from_utf8(n.text, '?');
        std::intptr_t param = tree->param(n.item);
        int image = tree->image(n.item);
        if (image == ImageSphere || image == ImageSpline) {
            SceneObject& o = *reinterpret_cast<SceneObject*>(param);
            rename_object(scene, o, name);
            // Renaming an object also updates the text of each of its ghost entries in every
            // group.
            for (auto& g : scene.groups)
                for (GroupMember& m : g->members)
                    if (m.object == &o && m.tree_item) tree->set_text(m.tree_item, display_name(o.name));
        } else if (image == ImageGroup) {
            rename_group(scene, *reinterpret_cast<Group*>(param), name);
        } else {
            return 0;
        }
        // Returns 1 only after an object or a group was renamed.
        return 1;
    }
    default: return 0;
    }
}

}  // namespace gelvo::ui
