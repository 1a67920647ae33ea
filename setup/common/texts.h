// Messages shared by the installer and the uninstaller (UTF-8 for display).
#pragma once

namespace setup::text {

inline constexpr const char* kReadError = "Ha ocurrido un error al leer el archivo.";
inline constexpr const char* kDiskFull =
    "No hay suficiente espacio libre en el disco duro, libere espacio y vuelva a intentarlo.";
inline constexpr const char* kDiskFullCaption = "Error al escribir el fichero.";
inline constexpr const char* kError = "Error";

} // namespace setup::text
