// The uninstaller's texts (UTF-8 for display).
#pragma once

namespace setup::text {

// Shown by the uninstaller when the registry gives no install folder.
inline constexpr const char* kNotFound =
    "No se ha podido encontrar la ubicación de Gelvo 3D.\n\nEs posible que el programa haya sido desinstalado con "
    "anterioridad o que no se instalara correctamente.\n\nVuelva a instalar el programa y ejecute de nuevo el "
    "programa de desinstalación para eliminar correctamente el programa de su PC.";
// Shown by the relaunch stub when no marked uninstaller is found, or its embedded program cannot
// be opened, read or copied from.
inline constexpr const char* kUninstallDamaged =
    "Ha ocurrido un error al leer el archivo de desinstalación.\n\nEs posible que el archivo esté dañado o que no "
    "se instalara o desinstalara correctamente con anterioridad. Instale de nuevo Gelvo 3D y vuelva a ejecutar el "
    "programa de desinstalación para eliminar correctamente el programa de su PC.";
// Shown for a failed copy other than a full disk, and when the Windows or Temp folder is unknown.
inline constexpr const char* kStubWriteError = "Ha ocurrido un error al copiar el programa de desinstalación.";
inline constexpr const char* kStubStartError = "No se ha podido iniciar el programa de desinstalación.";
inline constexpr const char* kAskUninstall = "Se va a desinstalar el programa Gelvo 3D de su PC.\n\n¿ Desea continuar ?";
inline constexpr const char* kUninstallCaption = "Desinstalación de Gelvo 3D";
inline constexpr const char* kAskCancel = "¿ Desea cancelar la desinstalación ?";
inline constexpr const char* kCancelCaption = "Cancelar";
// Prefix of the status line; pace_file appends the file's relative name.
inline constexpr const char* kDeleting = "Eliminando: ";
inline constexpr const char* kCompleted = "Gelvo 3D se ha desinstalado correctamente de su PC.";
inline constexpr const char* kCompletedCaption = "Completado";
// printf format: the first %s takes the registered folder as stored, the second one of the reasons
// below; it is printed into a 1200-byte buffer, so a longer result is cut short.
inline constexpr const char* kRefusedFolder =
    "La carpeta registrada como carpeta de Gelvo 3D no se puede eliminar:\n\n%s\n\n%s\n\nNo se ha eliminado "
    "ningún archivo.";
// Reason for every SystemFolder refusal, including the desktop-root and unresolvable-path cases.
inline constexpr const char* kRefusedSystem = "Es la raíz del sistema de archivos, su carpeta personal o una carpeta que "
                                              "las contiene.";
// Reason for NoUninstaller: the path exists but is not a folder, or no regular file in it ends in
// the marker.
inline constexpr const char* kRefusedNoUninstaller = "No contiene el programa de desinstalación de Gelvo 3D.";
inline constexpr const char* kRefusedLink = "Es un enlace simbólico a otra carpeta.";
inline constexpr const char* kRefusedRelative = "No es una ruta completa.";

} // namespace setup::text
