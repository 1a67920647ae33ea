// The frame's fixed texts: main menu, status help, tooltips, tool prompts and
// the dialog templates.
#include <cstdio>
#include <map>

#include "gelvo/ui/ids.h"
#include "modeller_internal.h"
#include "platform/text.h"

namespace gelvo::ui {

std::unique_ptr<platform::Menu> build_main_menu() {
    auto bar = std::make_unique<platform::Menu>();
    // Each top-level submenu returns a reference owned by `bar`, and items are added to it in
    // display order; the `&` marks the accelerator letter.
    platform::Menu& file = bar->append_submenu("&Archivo");
    file.append(id::Open, "&Abrir");
    file.append(id::Save, "&Guardar");
    file.append(id::SaveAs, "&Guardar como...");
    file.append_separator();
    // Export entries form a nested submenu of File, and their ids are the ones
    // `export_format_by_command` recognises in `Modeller::command`.
    platform::Menu& exp = file.append_submenu("&Exportar malla...");
    exp.append(id::ExportAsc, "&Exportar a ASCII");
    exp.append(id::ExportX, "&Exportar a DirectX");
    exp.append(id::ExportPov, "&Exportar a POV-Ray");
    exp.append(id::ExportLwo, "&Exportar a LightWave");
    exp.append(id::ExportCob, "&Exportar a Truespace");
    exp.append(id::ExportC4d, "&Exportar a Cinema 4D");
    exp.append(id::ExportObj, "&Exportar a Wavefront");
    exp.append(id::ExportDxf, "&Exportar a Planara DXF");
    exp.append(id::ExportQvx, "&Exportar a Nordeck Quorvex");
    file.append_separator();
    file.append(id::ClearScene, "&Limpiar escena");
    file.append_separator();
    file.append(id::Exit, "&Salir");

    platform::Menu& views = bar->append_submenu("&Vistas");
    views.append(id::MeshAlwaysVisible, "&Malla siempre visible");
    views.append_separator();
    views.append(id::AddBackground, "&Añadir background");
    views.append(id::ToggleBackground, "&Activar background");
    views.append(id::RefitBackground, "&Actualizar background");
    views.append_separator();
    platform::Menu& mode = views.append_submenu("&Modo de visualización");
    mode.append(id::ModeWire, "&Wire");
    mode.append(id::ModeFlat, "&Flat");
    mode.append(id::ModeSmooth, "&Smooth");

    platform::Menu& help = bar->append_submenu("&Ayuda");
    help.append(id::Help, "&Ayuda...");
    help.append_separator();
    help.append(id::WebPage, "&Página Web de Gelvo 3D");
    help.append_separator();
    help.append(id::BugReport, "&Informe de errores");
    help.append_separator();
    help.append(id::About, "&Acerca de...");
    return bar;
}

// Returns the status-bar help for a main-menu item, or nullptr for an unknown id, so
// `on_menu_select` can fall back to `popup_help_text`.
const char* menu_help_text(int item) {
    // A function-local static, so the map is built once on first call and shared afterwards.
    static const std::map<int, const char*> texts = {
        {id::Open, "Abre un nuevo archivo de Gelvo 3D. La escena actual será borrada"},
        {id::Save, "Guarda la escena actual en un archivo de Gelvo 3D"},
        {id::SaveAs, "Guarda la escena actual en un archivo de Gelvo 3D en la carpeta seleccionada"},
        {id::ExportAsc, "Exporta la malla generada a un fichero ASCII de Quorvex"},
        {id::ExportX, "Exporta la malla generada a un fichero DirectX"},
        {id::ExportPov, "Exporta la malla generada a un fichero POV de POV-Ray"},
        {id::ExportLwo, "Exporta la malla generada a un fichero LWO de LightWave"},
        {id::ExportCob, "Exporta la malla generada a un fichero COB de Caligari TrueSpace"},
        {id::ExportC4d, "Exporta la malla generada a un fichero C4D de Maxon Cinema 4D"},
        {id::ExportObj, "Exporta la malla generada a un fichero objeto de Wavefront"},
        {id::ExportDxf, "Exporta la malla generada a un fichero DXF de Planara"},
        {id::ExportQvx, "Exporta la malla generada a un fichero QVX de Quorvex"},
        {id::ClearScene, "Elimina la malla y todos los objetos de la escena"},
        {id::Exit, "Salir de Gelvo 3D"},
        {id::MeshAlwaysVisible, "Los objetos Gelspline y Gelsphere se dibujarán sobre la malla generada"},
        {id::AddBackground, "Añade una imagen como 'background' en la vista activa"},
        {id::ToggleBackground, "Activa o desactiva la imagen 'background' de la vista activa"},
        {id::RefitBackground, "Reajusta la imagen 'background' al tamaño de la vista activa"},
        {id::ModeWire, "La escena se dibuja en modo 'Wire'"},
        {id::ModeFlat, "La escena se dibuja en modo 'Flat'"},
        {id::ModeSmooth, "La escena se dibuja en modo 'Smooth'"},
        {id::Help, "Activa la ayuda de Gelvo 3D"},
        {id::WebPage, kWebAddress},
        {id::BugReport,
         "Muestra información acerca de los pasos a seguir en caso de un mal funcionamiento del programa"},
        {id::About, "Muestra una ventana con información acerca de Gelvo 3D"},
    };
    auto it = texts.find(item);
    return it == texts.end() ? nullptr : it->second;
}

// Unlike `menu_help_text`, an unknown button gives an empty string, never nullptr, because the
// result goes straight into the tooltip notification.
const char* tooltip_text(int button) {
    static const std::map<int, const char*> texts = {
        {id::Maximise, "Maximizar-Minimizar la vista activa"},
        {id::CentreAll, "Centrar todas las vistas"},
        {id::CentreView, "Centrar vista"},
        {id::ZoomIn, "Zoom acercar"},
        {id::ZoomOut, "Zoom alejar"},
        {id::ZoomRegion, "Zomm región"},
        {id::RotateView, "Rotar vista"},
        {id::MoveView, "Mover vista"},
        {id::CreateGelsphere, "Crear Gelsphere"},
        {id::CreateGelspline, "Crear Gelspline"},
        {id::CreateGroup, "Crear grupo"},
        {id::Mirror, "Mirror"},
        {id::ModifyRadius, "Modificar radio"},
        {id::MoveObject, "Mover objeto"},
        {id::MoveControlPoint, "Mover punto de control"},
        {id::LockX, "Restringir al eje X"},
        {id::LockY, "Restringir al eje Y"},
        {id::LockZ, "Restringir al eje Z"},
        {id::BoundingCube, "Cubo de delimitación"},
        {id::GenerateMesh, "Generar malla"},
        {id::FreeMesh, "Borrar malla"},
    };
    auto it = texts.find(button);
    return it == texts.end() ? "" : it->second;
}

// Gives the status-bar prompt shown when a tool is selected; buttons without a prompt get a single
// space, which clears the status field.
const char* tool_prompt(int button) {
    switch (button) {
    case id::CreateGelsphere: return "Pulse en la vista activa para crear el nuevo objeto Gelsphere.";
    case id::CreateGelspline: return "Pulse sobre la vista activa para crear el nuevo objeto Gelspline.";
    case id::ModifyRadius: return "Seleccione el objeto para modificar su radio.";
    case id::MoveObject: return "Seleccione el objeto que desea mover.";
    case id::MoveControlPoint: return "Seleccione el objeto Gelspline que desea modificar.";
    case id::Mirror:
        return "Seleccione el objeto a copiar. Botón izquierdo mirror-izquierdo, botón derecho mirror-derecho.";
    case id::ZoomRegion: return "Pulse en la vista activa para definir la región a aumentar.";
    case id::MoveView: return "Pulse en la vista activa para mover el punto de vista.";
    case id::RotateView: return "Pulse en la vista activa para rotar el punto de vista.";
    default: return " ";
    }
}

namespace {

using platform::ControlDesc;
using platform::ControlKind;

// Builds the progress dialog shared by mesh generation, freeing and file I/O. Every variant has a
// text line, a progress bar and a detail line. With `cancel` it is 116 tall rather than 78, the
// detail line narrows to 180 and sits at y=60, and a Cancel button occupies the lower right
// corner, so the two do not overlap.
platform::DialogTemplate progress_template(std::string caption, std::string text, bool cancel) {
    platform::DialogTemplate t;
    t.caption = std::move(caption);
    t.size = {320, cancel ? 116 : 78};
    t.controls.push_back({ControlKind::Static, id::DialogText, std::move(text), platform::Rect::from_xywh(12, 10, 296, 16)});
    t.controls.push_back({ControlKind::ProgressBar, id::DialogProgress, "", platform::Rect::from_xywh(12, 32, 296, 18)});
    if (cancel) {
        t.controls.push_back(
            {ControlKind::Static, id::DialogDetail, "# Caras: 0", platform::Rect::from_xywh(12, 60, 180, 16)});
        t.controls.push_back(
            {ControlKind::Button, id::DialogCancel, "Cancelar", platform::Rect::from_xywh(228, 82, 80, 24), platform::StyleTabStop});
    } else {
        t.controls.push_back({ControlKind::Static, id::DialogDetail, "", platform::Rect::from_xywh(12, 56, 296, 16)});
    }
    return t;
}

}  // namespace

platform::DialogTemplate making_mesh_dialog() {
    // The only variant with a Cancel button; its detail line starts as a face count of zero.
    return progress_template(" Generando la malla...", "Generando... 1 de 4", true);
}

platform::DialogTemplate free_memory_dialog() {
    return progress_template(" Liberando la malla...", "Espere un momento por favor...", false);
}

// `caption` lets callers tell reading apart from writing, as `open_scene` and `save` do.
platform::DialogTemplate saving_file_dialog(const char* caption) {
    return progress_template(caption, "Espere un momento por favor...", false);
}

// Fixed About layout: a picture area at control 3001, a centred text line and a default OK button.
// `show_about` fills control 3001 during dialog initialisation.
platform::DialogTemplate about_dialog() {
    platform::DialogTemplate t;
    t.caption = " Acerca de Gelvo 3D";
    t.size = {300, 250};
    t.controls.push_back({ControlKind::Picture, 3001, "", platform::Rect::from_xywh(22, 14, 256, 160)});
    t.controls.push_back(
        {ControlKind::Static, 3002, "Gelvo 3D  V.0.8.1  beta", platform::Rect::from_xywh(12, 184, 276, 18), platform::CtlCenter});
    t.controls.push_back({ControlKind::DefaultButton, platform::IdOk, "Ok", platform::Rect::from_xywh(110, 212, 80, 26),
                          platform::StyleTabStop});
    return t;
}

// Converts CP1252 bytes into the UTF-8 text the platform layer shows.
std::string display_name(const char* cp1252) { return platform::utf8_from_cp1252(cp1252); }

// `snprintf` never writes past the 64-byte buffer, so longer results are cut to 63 characters.
// `format` must expect exactly one double.
std::string format_number(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The static vector outlives every caller, so returning a reference is fine; `open_scene` and
// `save` copy it into their dialog options.
const std::vector<platform::FileFilter>& scene_file_filters() {
    static const std::vector<platform::FileFilter> filters = {{"Gelvo 3D Files *.gvf", "*.gvf"}};
    return filters;
}

const std::vector<platform::FileFilter>& picture_file_filters() {
    static const std::vector<platform::FileFilter> filters = {{"Bitmap Picture Files *.bmp", "*.bmp"},
                                                              {"Targa Picture Files *.tga", "*.tga"}};
    return filters;
}

}  // namespace gelvo::ui
