// The files that belong to the installed program, below its install folder.
#pragma once

namespace setup {

// What the installer puts there, in the order the uninstaller deletes them.
inline constexpr const char* kInstalledFiles[] = {
    "help/gelvo3d.cnt", "help/gelvo3d.hlp", "modelos/mano.gvf", "modelos/dino.gvf", "modelos/alien.gvf",
    "gelvo3d",          "gelvo3d_ui",       "licencia.txt",     "Bug_Report.txt",   "gelvo3d.cfg"};

// The index the help viewer writes beside the help file.
inline constexpr const char* kHelpIndex = "help/gelvo3d.gid";

} // namespace setup
