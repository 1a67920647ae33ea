// The dialog's template.
#pragma once

#include "platform/dialog.h"

namespace polytally {

platform::DialogTemplate measure_dialog_template();
platform::DialogTemplate about_template();

} // namespace polytally
