// The registry file: lock, re-read, change, replace atomically.
#include "registry_store.h"

#include <filesystem>

#include "file_store.h"
#include "platform/folders.h"
#include "platform/notices.h"

namespace platform::detail {
namespace {

void seed_value(RegTree& tree, RegRoot root, std::string_view path, std::string_view name,
                const std::string& text) {
    // An empty text adds nothing, not even the keys on the path. An existing value of that name is
    // left as it is.
    if (text.empty())
        return;
    std::vector<std::string> names;
    split_key_path(path, names);
    RegNode* node = &tree.root(root);
    for (const std::string& n : names)
        node = &node->add_child(n);
    if (node->value(name))
        return;
    node->values.push_back(RegValue{std::string(name), RegType::String,
                                    std::vector<std::uint8_t>(text.begin(), text.end())});
}

// The values the setup programs look up on a fresh desktop.
void seed_defaults(RegTree& tree) {
    // Called only for a missing file or one just recovered, so a value deleted from an existing
    // file is not restored.
    seed_value(tree, RegRoot::CurrentUser,
               "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs",
               special_folder(SpecialFolder::Programs));
    seed_value(tree, RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
               "ProgramFilesDir", special_folder(SpecialFolder::ProgramFiles));
}

enum class Loaded { Ok, Damaged, Failed };

Loaded read_registry(const std::string& path, RegTree& tree, std::string& problem) {
    std::string text;
    // A missing file gives a freshly seeded tree. TooLarge counts as damage, so the file is put
    // aside instead of blocking every change.
    switch (read_whole_file(path, text, max_registry_file, &problem)) {
    case ReadResult::Missing:
        tree = RegTree();
        seed_defaults(tree);
        return Loaded::Ok;
    case ReadResult::TooLarge:
        // Shifting by 20 turns the byte limit into MiB for the message.
        problem = "it is larger than " + std::to_string(max_registry_file >> 20) + " MiB";
        return Loaded::Damaged;
    case ReadResult::Failed:
        return Loaded::Failed;
    case ReadResult::Ok:
        break;
    }
    return parse_registry(text, tree, problem) ? Loaded::Ok : Loaded::Damaged;
}

// Called with the lock held: keeps the damaged file and starts afresh.
void recover(const std::string& path, const std::string& problem, RegTree& tree) {
    // The tree is reseeded here, but the file on disk is replaced only by a later write.
    std::string kept = put_aside(path);
    raise_system_notice("The registry file " + path + " is damaged (" + problem + "). " +
                        (kept.empty() ? std::string("It could not be renamed; ")
                                      : "It was kept as " + kept + " and ") +
                        "a fresh registry was started.");
    tree = RegTree();
    seed_defaults(tree);
}

bool ensure_root_folder(const std::string& path) {
    // Creates the desktop root so the lock and the atomic write have a folder to work in. Errors
    // from creating it are not reported here.
    std::string root = desktop_root();
    if (root.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    return !path.empty();
}

} // namespace

void load_registry(RegTree& tree) {
    std::string path = registry_file_path();
    std::string problem;
    // A read failure gives an empty tree without the seeded defaults, plus a notice. Readers then
    // see no keys instead of an error.
    Loaded loaded = read_registry(path, tree, problem);
    if (loaded == Loaded::Ok)
        return;
    if (loaded == Loaded::Failed) {
        raise_system_notice("The registry cannot be read: " + problem);
        tree = RegTree();
        return;
    }
    // Damaged: check again under the lock, another process may be mending it.
    ensure_root_folder(path);
    FolderLock lock(path);
    // A file replaced meanwhile reads Ok and is used as it is. Only a file still damaged is put
    // aside.
    if (read_registry(path, tree, problem) == Loaded::Damaged)
        recover(path, problem, tree);
}

RegStatus change_registry(const std::function<RegStatus(RegTree&, bool& changed)>& change) {
    std::string path = registry_file_path();
    if (!ensure_root_folder(path))
        return RegStatus::IoError;
    // Everything from the read to the write happens under this lock, so each change applies to the
    // latest file.
    FolderLock lock(path);
    if (!lock.locked())
        return RegStatus::IoError;
    RegTree tree;
    std::string problem;
    switch (read_registry(path, tree, problem)) {
    case Loaded::Ok:
        break;
    case Loaded::Damaged:
        recover(path, problem, tree);
        break;
    case Loaded::Failed:
        raise_system_notice("The registry cannot be read: " + problem);
        // Stops before the callback runs, so nothing is written over a file that could not be
        // read.
        return RegStatus::IoError;
    }
    bool changed = false;
    RegStatus status = change(tree, changed);
    // A failed change, or one that left changed false, returns without writing.
    if (status != RegStatus::Ok || !changed)
        return status;
    std::string error;
    // The whole tree is formatted back to text and replaces the file in one atomic write.
    if (!write_file_atomically(path, format_registry(tree), &error)) {
        raise_system_notice("The registry cannot be written: " + error);
        return RegStatus::IoError;
    }
    return RegStatus::Ok;
}

} // namespace platform::detail
