// The uninstaller's dialogs, described in code.
#pragma once

#include "platform/dialog.h"

namespace setup {

platform::DialogTemplate continue_dialog();
platform::DialogTemplate uninstalling_dialog();
platform::DialogTemplate uninstall_registry_dialog();
platform::DialogTemplate uninstall_programs_dialog();

} // namespace setup
