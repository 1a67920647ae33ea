// Where the modeller was installed, as the installer recorded it in the
// registry. Both halves of the uninstaller and the tests read it this way.
#pragma once

#include <optional>
#include <string>

namespace setup {

// The default value of HKEY_CLASSES_ROOT\Gelvo_3D\DefaultIcon, or failing
// that of HKEY_LOCAL_MACHINE\SOFTWARE\Classes\Gelvo_3D\Shell\open\command,
// cut at its last separator. nullopt when neither key opens.
std::optional<std::string> registered_install_folder();

} // namespace setup
