// The installer's dialogs, described in code, and their control ids.
#pragma once

#include "platform/dialog.h"

namespace setup {

namespace ctl {
inline constexpr int LicenseText = 101;
inline constexpr int FolderEdit = 204;
inline constexpr int Browse = 205;
inline constexpr int CurrentFile = 301;
inline constexpr int FileBar = 302;
inline constexpr int TotalBar = 304;
inline constexpr int Picture = 601;
} // namespace ctl

platform::DialogTemplate license_dialog();
platform::DialogTemplate install_folder_dialog();
platform::DialogTemplate installing_dialog();
platform::DialogTemplate registry_dialog();
platform::DialogTemplate programs_folder_dialog();
platform::DialogTemplate congratulations_dialog();

} // namespace setup
