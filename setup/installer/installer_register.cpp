// The registry entries of the scene-file type and the uninstaller, and the
// Start-menu shortcuts.
#include <filesystem>
#include <span>

#include "installer_impl.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace setup {

using namespace platform;

namespace {

// Creates or opens the key at path under root and sets its unnamed default value; returns false if
// either call fails.
bool set_default(RegRoot root, const std::string& path, const std::string& value) {
    RegKey key;
    return reg_create_key(RegKey(root), path, key) == RegStatus::Ok && reg_set_string(key, "", value) == RegStatus::Ok;
}

// The file-type keys below `base` ("" or "SOFTWARE\Classes\").
bool write_file_type(RegRoot root, const std::string& base, const std::string& folder) {
    // The .gvf extension's default names this type key. The type key then gets its description,
    // EditFlags, icon and open command.
    const std::string type = base + "Gelvo_3D";
    // Four zero bytes, stored as the binary EditFlags value.
    static const std::uint8_t no_flags[4] = {0, 0, 0, 0};
    RegKey key;
    // The && chain stops at the first failing call and leaves the keys already written. The ",0"
    // after the icon path picks index 0 of that file. "%1" in the command is where the opened file
    // goes.
    return set_default(root, base + ".gvf", "Gelvo_3D") && set_default(root, type, "Gelvo 3D file") &&
           reg_open_key(RegKey(root), type, key) == RegStatus::Ok &&
           reg_set_binary(key, "EditFlags", no_flags) == RegStatus::Ok &&
           set_default(root, type + "\\DefaultIcon", folder + "/gelvo3d,0") &&
           set_default(root, type + "\\Shell", "") && set_default(root, type + "\\Shell\\open", "") &&
           set_default(root, type + "\\Shell\\open\\command", folder + "/gelvo3d %1");
}

bool write_uninstall_entry(const std::string& folder) {
    static const char display[] = "Gelvo 3D  V.1.0"; // 16 bytes with the terminator
    RegKey key;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(display);
    // DisplayName goes through reg_set_value as a byte span of sizeof display, so the stored value
    // keeps its terminator. UninstallString points at gelvo3d_ui in the install folder.
    return reg_create_key(RegKey(RegRoot::LocalMachine),
                          "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gelvo_3D", key) == RegStatus::Ok &&
           reg_set_string(key, "", "") == RegStatus::Ok &&
           reg_set_value(key, "DisplayName", RegType::String, std::span(bytes, sizeof display)) == RegStatus::Ok &&
           reg_set_string(key, "UninstallString", folder + "/gelvo3d_ui") == RegStatus::Ok;
}

} // namespace

// In the table's order; the first failure ends the step quietly.
bool Installer::write_registry() {
    // The same file-type keys are written twice, directly under ClassesRoot and under
    // LocalMachine's SOFTWARE\Classes\, and then the uninstall entry. A failure in an earlier call
    // skips the later ones.
    return write_file_type(RegRoot::ClassesRoot, "", m_install_folder) &&
           write_file_type(RegRoot::LocalMachine, "SOFTWARE\\Classes\\", m_install_folder) &&
           write_uninstall_entry(m_install_folder);
}

bool Installer::write_shortcuts() {
    const std::string group = join_path(m_programs_folder, "Gelvo 3D");
    const std::string uninstall = join_path(group, "Uninstall");
    std::error_code ec;
    // create_directories makes the Uninstall folder together with the group folder above it. Any
    // error ends the step before any link is written.
    std::filesystem::create_directories(uninstall, ec);
    if (ec)
        return false;
    const std::string& d = m_install_folder;
    // Each link gets a target, a description and a working folder ending in a slash, with the
    // fourth field empty. Only the uninstaller's description has a non-ASCII letter, and only that
    // one goes through cp1252_from_utf8.
    return write_shell_link(join_path(group, "Gelvo 3D.LNK"), {d + "/gelvo3d", "Gelvo 3D V.1.0", d + "/", ""}) &&
           write_shell_link(join_path(group, "Gelvo 3D Help.LNK"),
                            {d + "/help/gelvo3d.hlp", "Ayuda de Gelvo 3D V.1.0", d + "/help/", ""}) &&
           write_shell_link(join_path(uninstall, "Uninstall Gelvo 3D.LNK"),
                            {d + "/gelvo3d_ui", cp1252_from_utf8("Desinstalación de Gelvo 3D V.1.0"), d + "/", ""});
}

} // namespace setup
