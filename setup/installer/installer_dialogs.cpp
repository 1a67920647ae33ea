// LICENSEDIALOG, INSTALLFOLDERDIALOG, INSTALLINGDIALOG, REGISTRYDIALOG,
// PROGRAMSFOLDERDIALOG and CONGRATULATIONSDIALOG.
#include "installer_dialogs.h"

#include "platform/message.h"

namespace setup {

using platform::ControlDesc;
using platform::ControlKind;
using platform::Rect;

namespace {

// Static labels default to 16 units high and carry no style flags, so unlike buttons they are
// never tab stops.
ControlDesc text(int id, const char* t, int x, int y, int w, int h = 16) {
    return {ControlKind::Static, id, t, Rect::from_xywh(x, y, w, h)};
}

// Every button is 90 by 26 and a tab stop; passing DefaultButton marks the one button each dialog
// offers as its default.
ControlDesc button(int id, const char* t, int x, int y, ControlKind kind = ControlKind::Button) {
    return {kind, id, t, Rect::from_xywh(x, y, 90, 26), platform::StyleTabStop};
}

} // namespace

platform::DialogTemplate license_dialog() {
    platform::DialogTemplate t;
    t.caption = " Licencia de usuario";
    t.size = {480, 360};
    // The Edit is empty here, so its text has to be set through ctl::LicenseText. It spans x 12 to
    // 468, and Continuar at 378 plus its 90 width ends on the same 468.
    t.controls = {
        {ControlKind::Edit, ctl::LicenseText, "", Rect::from_xywh(12, 12, 456, 292),
         platform::CtlMultiLine | platform::CtlReadOnly | platform::CtlVScroll | platform::StyleTabStop},
        button(platform::IdCancel, "Cancelar", 270, 318),
        button(platform::IdOk, "Continuar", 378, 318, ControlKind::DefaultButton),
    };
    return t;
}

platform::DialogTemplate install_folder_dialog() {
    platform::DialogTemplate t;
    t.caption = " Carpeta de destino";
    t.size = {500, 190};
    // Only FolderEdit and Browse have names in ctl. The labels and the group box keep bare ids 201
    // to 203, which no code in these files looks up.
    t.controls = {
        text(201, "Gelvo 3D se instalará en el siguiente directorio. Si desea instalar el programa en", 12, 14, 476),
        text(202, "otro directorio, pulse el botón 'Examinar' y seleccione otra carpeta.", 12, 32, 476),
        {ControlKind::GroupBox, 203, "Directorio de destino:", Rect::from_xywh(12, 62, 476, 66)},
        {ControlKind::Edit, ctl::FolderEdit, "", Rect::from_xywh(24, 88, 350, 24), platform::StyleTabStop},
        button(ctl::Browse, "Examinar...", 386, 87),
        button(platform::IdCancel, "Cancelar", 290, 148),
        button(platform::IdOk, "Continuar", 398, 148, ControlKind::DefaultButton),
    };
    return t;
}

platform::DialogTemplate installing_dialog() {
    platform::DialogTemplate t;
    t.caption = " Instalando archivos";
    t.size = {420, 170};
    // copy_all and copy_entry reach CurrentFile, FileBar and TotalBar by these ids. The single
    // Cancelar sends IdCancel, which the handler in install_files turns into m_cancel. It is
    // centred: 165 + 45 = 210, half of 420.
    t.controls = {
        text(ctl::CurrentFile, "", 12, 14, 396),
        {ControlKind::ProgressBar, ctl::FileBar, "", Rect::from_xywh(12, 36, 396, 18)},
        text(303, "Completado:", 12, 70, 396),
        {ControlKind::ProgressBar, ctl::TotalBar, "", Rect::from_xywh(12, 90, 396, 18)},
        button(platform::IdCancel, "Cancelar", 165, 130),
    };
    return t;
}

platform::DialogTemplate registry_dialog() {
    platform::DialogTemplate t;
    t.caption = " Registrando...";
    t.size = {360, 70};
    // One line of text and no button, so the dialog gives the user no way to close it.
    t.controls = {text(401, "Añadiendo entradas al registro de Windows...", 12, 26, 336)};
    return t;
}

platform::DialogTemplate programs_folder_dialog() {
    platform::DialogTemplate t;
    t.caption = " Creando accesos directos...";
    t.size = {360, 70};
    // Same shape as the registry dialog: 360 by 70, one line, no button.
    t.controls = {text(501, "Añadiendo accesos directos al menú Inicio...", 12, 26, 336)};
    return t;
}

platform::DialogTemplate congratulations_dialog() {
    platform::DialogTemplate t;
    t.caption = " Instalación completada";
    t.size = {460, 190};
    // The ids are not in visual order: 605 sits at y 64, between 603 and 604. Ok is centred, since
    // 185 + 45 = 230, half of 460.
    t.controls = {
        {ControlKind::Picture, ctl::Picture, "", Rect::from_xywh(14, 16, 64, 64)},
        text(602, "La instalación de Gelvo 3D se ha completado con éxito.", 92, 18, 356),
        text(603, "Para desinstalar el programa utilice el acceso directo", 92, 46, 356),
        text(605, "'Uninstall Gelvo 3D' de la carpeta Gelvo 3D del menú Inicio.", 92, 64, 356),
        text(604, "Gracias por instalar Gelvo 3D y disfrute del programa.", 92, 100, 356),
        button(platform::IdOk, "Ok", 185, 148, ControlKind::DefaultButton),
    };
    return t;
}

} // namespace setup
