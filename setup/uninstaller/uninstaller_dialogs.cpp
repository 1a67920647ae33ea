// CONTINUEDIALOG, UNINSTALLINGDIALOG, REGISTRYDIALOG and PROGRAMSFOLDERDIALOG
// of the uninstaller.
#include "uninstaller_dialogs.h"

#include "platform/message.h"
#include "uninstaller.h"

namespace setup {

using platform::ControlDesc;
using platform::ControlKind;
using platform::Rect;

namespace {

// A static label; the height defaults to one 16-unit line.
ControlDesc text(int id, const char* t, int x, int y, int w, int h = 16, unsigned style = 0) {
    return {ControlKind::Static, id, t, Rect::from_xywh(x, y, w, h), style};
}

// Every button is 90 × 26 and a tab stop; the kind selects the default button.
ControlDesc button(int id, const char* t, int x, int y, ControlKind kind = ControlKind::Button) {
    return {kind, id, t, Rect::from_xywh(x, y, 90, 26), platform::StyleTabStop};
}

} // namespace

platform::DialogTemplate continue_dialog() {
    platform::DialogTemplate t;
    t.caption = "Desinstalación de Gelvo 3D";
    t.size = {620, 230};
    // Controls sit inside 12-unit margins (12 + 596 = 608 of 620); Continuar ends at 518 + 90 =
    // 608, with an 18-unit gap after Cancelar (410 + 90 = 500). The folder text starts empty and
    // is filled in at InitDialog; the check box id is read when Continue is pressed.
    t.controls = {
        text(901, "¡ Atención !", 12, 12, 596, 16, platform::CtlCenter),
        text(902, "Se van a eliminar todos los archivos y carpetas del siguiente directorio:", 12, 38, 596),
        text(ctl::Folder, "", 12, 60, 596, 20, platform::CtlSunken),
        {ControlKind::CheckBox, ctl::KeepModels,
         " Marque esta casilla si desea que sólo sean eliminados los archivos de la aplicación.",
         Rect::from_xywh(12, 96, 596, 20), platform::StyleTabStop},
        text(903, "Todos los archivos que se encuentren en la carpeta 'Modelos' serán conservados.", 32, 120, 576),
        button(platform::IdCancel, "Cancelar", 410, 188),
        button(platform::IdOk, "Continuar", 518, 188, ControlKind::DefaultButton),
    };
    return t;
}

platform::DialogTemplate uninstalling_dialog() {
    platform::DialogTemplate t;
    t.caption = " Eliminando archivos";
    t.size = {420, 130};
    // Status text and bar start empty and are set per file by pace_file; Cancelar is centred: (420
    // − 90) / 2 = 165.
    t.controls = {
        text(ctl::DeleteStatus, "", 12, 14, 396),
        {ControlKind::ProgressBar, ctl::DeleteBar, "", Rect::from_xywh(12, 40, 396, 18)},
        button(platform::IdCancel, "Cancelar", 165, 88),
    };
    return t;
}

// Shown with no buttons while the registry keys are deleted; the work closes it.
platform::DialogTemplate uninstall_registry_dialog() {
    platform::DialogTemplate t;
    t.caption = " Eliminando entradas...";
    t.size = {360, 70};
    t.controls = {text(903, "Eliminando las entradas del registro de Windows...", 12, 26, 336)};
    return t;
}

// Shown with no buttons while the Start-menu shortcuts are deleted; the work closes it.
platform::DialogTemplate uninstall_programs_dialog() {
    platform::DialogTemplate t;
    t.caption = " Eliminando accesos directos...";
    t.size = {360, 70};
    t.controls = {text(904, "Eliminando los accesos directos del menú Inicio...", 12, 26, 336)};
    return t;
}

} // namespace setup
