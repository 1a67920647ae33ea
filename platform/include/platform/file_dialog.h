// Open and save file dialogs and the folder browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/forward.h"

namespace platform {

struct FileFilter {
    std::string name;    // "Escenas de Gelvo 3D (*.gvf)"
    std::string pattern; // "*.gvf", several separated by ';'
};

struct FileDialogOptions {
    Window* owner = nullptr;
    std::string title;
    std::vector<FileFilter> filters;
    int filter_index = 0;          // selected filter
    std::string default_extension; // "gvf": added to a typed name without extension
    std::string initial_folder;    // empty: the current folder
    std::string file_name;         // proposed name
    bool overwrite_prompt = true;  // save: ask before replacing
    bool must_exist = true;        // open: the file must exist
};

// The chosen path, or nullopt when cancelled.
std::optional<std::string> open_file_dialog(const FileDialogOptions& options);
std::optional<std::string> save_file_dialog(const FileDialogOptions& options);

// Folder browser: the chosen folder, or nullopt when cancelled.
std::optional<std::string> browse_for_folder(Window* owner, const std::string& title,
                                             const std::string& initial_folder = {});

// Adds default_extension to a name that has none.
std::string apply_default_extension(const std::string& path, const std::string& extension);

} // namespace platform
