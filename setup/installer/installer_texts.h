// The installer's own texts (UTF-8 for display).
#pragma once

namespace setup::text {

// Shown with kDamagedCaption when the archive cannot be opened for the copy, and when a read is
// given up after the retries.
inline constexpr const char* kDamaged =
    "Ha ocurrido un error al leer el archivo de instalación.\n\nEs posible que el archivo esté dañado o que, si "
    "descargó el programa vía módem, hubiese problemas durante la transferencia.\nDescárgelo de nuevo y vuelva a "
    "intentarlo.";
inline constexpr const char* kDamagedCaption = "Error en la instalación.";
// Shown when a destination file cannot be opened for writing during the copy.
inline constexpr const char* kInstallError =
    "Ha ocurrido un error al instalar el programa y no se puede continuar. No es usual que el programa falle en "
    "este punto, es posible que alguna aplicación halla creado algún conflicto en Windows. Vuelva a intentarlo y "
    "si el problema persiste, reinicie su equipo y vuelva a intentarlo.";
inline constexpr const char* kUnsupported =
    "Se está intentando instalar el programa bajo una versión de Windows no soportada.\nGelvo 3D está diseñado "
    "para funcionar únicamente bajo Windows 95, Windows 98 y Windows NT 4.0 o superior.";
inline constexpr const char* kWelcome =
    "Bienvenido al programa de instalación de Gelvo 3D V.0.8 beta.  \nSe va a instalar el programa en su "
    "PC.\n\n¿ Desea continuar ?";
inline constexpr const char* kWelcomeCaption = "Instalación de Gelvo 3D";
// The retry-or-cancel prompt after a failed write that was not a full disk.
inline constexpr const char* kCopyError = "Ha ocurrido un error al copiar el archivo.";
// Shown when fclose reports an error other than ENOSPC, and when the user declines to retry a
// failed write.
inline constexpr const char* kCopyFailed =
    "Ha ocurrido un error al copiar un archivo de instalación.\n\nAsegurese de que dispone de suficiente espacio "
    "libre en el disco duro. Si el problema persiste, reinicie su equipo y vuelva a intentarlo.";
// Prefix joined to the entry name in the CurrentFile label of the installing dialog.
inline constexpr const char* kCopying = "Copiando: ";

// Checks of the destination folder.
inline constexpr const char* kFolderCaption = "Aviso";
// The example it gives is a POSIX absolute path.
inline constexpr const char* kFolderNotAbsolute =
    "Escriba la ruta completa de la carpeta de destino, por ejemplo /opt/Gelvo 3D.";
inline constexpr const char* kFolderMissingDrive =
    "No se encuentra la unidad de la carpeta de destino. Elija otra carpeta.";
inline constexpr const char* kFolderReadOnly =
    "No se puede escribir en la carpeta de destino. Elija una carpeta en la que tenga permiso de escritura.";
// A printf-style format with one %s slot, for the space needed in KB.
inline constexpr const char* kFolderNoRoom =
    "No hay suficiente espacio libre en la unidad de destino. Gelvo 3D necesita %s KB. Libere espacio o elija "
    "otra carpeta.";
// Unlike the other folder texts it ends in a question, so it asks for a yes or no answer.
inline constexpr const char* kFolderHoldsOthers =
    "El directorio de destino ya contiene otros archivos. Si desinstala Gelvo 3D sin marcar la casilla de "
    "conservar, también se eliminarán.\n\n¿ Desea continuar ?";
inline constexpr const char* kFolderIsFile = "Ya existe un archivo con ese nombre. Elija otra carpeta.";

} // namespace setup::text
