// The real uninstaller: the question, CONTINUEDIALOG, UNINSTALLINGDIALOG,
// REGISTRYDIALOG, PROGRAMSFOLDERDIALOG and the completion message.
#include "uninstaller.h"

#include <filesystem>

#include "../common/install_location.h"
#include "../common/installed_files.h"
#include "../common/texts.h"
#include "folder_guard.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "uninstall_texts.h"
#include "uninstaller_dialogs.h"

namespace setup {

namespace fs = std::filesystem;
using namespace platform;

namespace {

const auto& kFiles = kInstalledFiles;
// Each file's bar counts 3000 steps; messages are pumped only at the three pace points, so each
// file waits 3 × 40 = 120 ms.
constexpr int kBarEnd = 3000;
constexpr int kPacePoints[] = {750, 1500, 2400};

// Drains the queue without blocking; a Quit is posted again and pumping stops, so the enclosing
// message loop still sees it and ends.
void pump_all() {
    Message m;
    while (peek(m, PeekMode::Remove)) {
        if (m.kind == MessageKind::Quit) {
            post_quit(m.id);
            return;
        }
        translate(m);
        dispatch(m);
    }
}

// A modal dialog whose work starts once it has been shown and painted.
int run_work_dialog(const DialogTemplate& templ, DialogHandler handler, std::function<void(Dialog&)> work) {
    // InitDialog posts a User message to the dialog itself, so the work runs only after the dialog
    // has been created and its pending messages, painting included, have been pumped. The work
    // must call end_dialog itself, or the dialog stays open.
    return dialog_box(nullptr, templ, [&](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::InitDialog)
            post(&d, MessageKind::User);
        if (m.kind == MessageKind::User) {
            pump_all();
            work(d);
            return 1;
        }
        // InitDialog also falls through to the handler; the User message does not.
        return handler ? handler(d, m) : 0;
    });
}

// Removes a file or a link (never what a link points to); quiet when absent.
void remove_entry(const fs::path& p) {
    // fs::remove fails quietly on a folder that still holds entries, which the tree removal and
    // shortcut code rely on.
    std::error_code ec;
    fs::remove(p, ec);
}

// True when every folder between `root` and `relative`'s file is a real
// folder, so that deleting the file cannot reach outside through a link.
bool inside_real_folders(const fs::path& root, const fs::path& relative) {
    // The root itself is not checked; for "help/index.htm" only root/help is tested, and a file
    // directly in the root always passes.
    fs::path at = root;
    for (const fs::path& part : relative.parent_path()) {
        at /= part;
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(at, ec)))
            return false;
    }
    return true;
}

// Deletes everything below `folder`; links are removed as links. Folders
// that still hold files stay.
void remove_tree(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // Entries are collected first, so removals do not disturb the iteration.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        entries.push_back(e);
    for (const fs::directory_entry& e : entries) {
        // symlink_status keeps a link to a folder from being entered; it is removed as a link
        // below.
        if (fs::is_directory(e.symlink_status(ec)))
            remove_tree(e.path());
        remove_entry(e.path()); // an empty folder goes; one still holding files stays
    }
}

class Uninstaller {
public:
    explicit Uninstaller(const UninstallerOptions& options) : m_options(options) {}
    int run();

private:
    bool ask_continue();
    bool delete_files();
    bool pace_file(Dialog& d, int index);
    void remove_rest();
    void remove_registry();
    void remove_shortcuts();
    bool confirm_cancel(Window* owner);

    // Copied, so the on_pace hook lives as long as the uninstaller.
    UninstallerOptions m_options;
    fs::path m_folder;
    // Set from the check box when Continue is pressed; decides what remove_rest deletes.
    bool m_keep_models = true;
    // Set by the Cancel handler while pace_file pumps messages; read by the deletion loop.
    bool m_cancel = false;
};

// Order matters: the folder is checked before any question, and the registry and shortcuts go only
// after the file deletion ran to the end without cancelling. Each early end returns 1.
int Uninstaller::run() {
    auto folder = registered_install_folder();
    if (!folder) {
        message_box(nullptr, text::kNotFound, text::kError, Buttons::Ok, Icon::Error);
        return 1;
    }
    if (FolderRefusal refusal = check_install_folder(*folder); refusal != FolderRefusal::None) {
        const char* why = refusal == FolderRefusal::NotAbsolute     ? text::kRefusedRelative
                          : refusal == FolderRefusal::SymbolicLink  ? text::kRefusedLink
                          : refusal == FolderRefusal::SystemFolder  ? text::kRefusedSystem
                                                                    : text::kRefusedNoUninstaller;
        char msg[1200];
        std::snprintf(msg, sizeof msg, text::kRefusedFolder, folder->c_str(), why);
        message_box(nullptr, msg, text::kError, Buttons::Ok, Icon::Error);
        return 1;
    }
    // The native form of the already checked path is what every later deletion joins onto.
    m_folder = native_path(*folder);
    if (message_box(nullptr, text::kAskUninstall, text::kUninstallCaption, Buttons::YesNo, Icon::Question) != IdYes)
        return 1;
    if (!ask_continue() || !delete_files())
        return 1;
    remove_registry();
    remove_shortcuts();
    message_box(nullptr, text::kCompleted, text::kCompletedCaption, Buttons::Ok, Icon::Information);
    return 0;
}

bool Uninstaller::confirm_cancel(Window* owner) {
    return message_box(owner, text::kAskCancel, text::kCancelCaption, Buttons::YesNo, Icon::Question) == IdYes;
}

bool Uninstaller::ask_continue() {
    // The check box starts ticked. Cancel closes only after a Yes to the confirmation; otherwise
    // the dialog stays open.
    int r = dialog_box(nullptr, continue_dialog(), [&](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::InitDialog) {
            d.set_item_text(ctl::Folder, m_folder.string());
            d.check(ctl::KeepModels, true);
        }
        if (m.kind != MessageKind::Command)
            return 0;
        if (m.id == IdOk) {
            m_keep_models = d.is_checked(ctl::KeepModels);
            end_dialog(&d, IdOk);
        } else if (m.id == IdCancel && confirm_cancel(&d)) {
            end_dialog(&d, IdCancel);
        }
        return 0;
    });
    return r == IdOk;
}

bool Uninstaller::delete_files() {
    // Reset so a new run starts uncancelled; the handler sets it only after the user confirms.
    m_cancel = false;
    run_work_dialog(
        uninstalling_dialog(),
        [this](Dialog& d, Message& m) -> std::intptr_t {
            if (m.kind == MessageKind::Command && m.id == IdCancel && confirm_cancel(&d))
                m_cancel = true;
            return 0;
        },
        [this](Dialog& d) {
            // Each file is paced before it is deleted, so a cancel confirmed during pacing leaves
            // that file and all later ones in place; earlier deletions are not undone.
            for (int i = 0; i < int(std::size(kFiles)) && !m_cancel; ++i) {
                if (!pace_file(d, i))
                    break;
                // The help index goes just before the last listed file.
                if (i == int(std::size(kFiles)) - 1)
                    remove_entry(m_folder / kHelpIndex);
                if (inside_real_folders(m_folder, kFiles[i]))
                    remove_entry(m_folder / kFiles[i]);
            }
            // A folder that has become a link, or is gone, gets no further removal.
            if (!m_cancel && fs::is_directory(fs::symlink_status(m_folder)))
                remove_rest();
            // The dialog's result is ignored; the outcome is read from m_cancel.
            end_dialog(&d, m_cancel ? IdCancel : IdOk);
        });
    return !m_cancel;
}

// With the box checked only the program's own files went: what else the
// folder holds is the user's, and "modelos" stays as promised. Cleared, the
// dialog said that everything in the folder goes.
void Uninstaller::remove_rest() {
    // With the box ticked only an empty help folder and then an empty install folder go; any
    // remaining file keeps both.
    if (m_keep_models) {
        if (fs::is_directory(fs::symlink_status(m_folder / "help")))
            remove_entry(m_folder / "help"); // only when empty
    } else {
        remove_tree(m_folder);
    }
    // Removed only when empty, so leftovers keep the folder.
    remove_entry(m_folder);
}

// The bar runs 0..3000 for each file; messages get through at fixed points.
bool Uninstaller::pace_file(Dialog& d, int index) {
    d.set_item_text(ctl::DeleteStatus, std::string(text::kDeleting) + kFiles[index]);
    auto* bar = d.item_as<ProgressBar>(ctl::DeleteBar);
    bar->set_range(0, kBarEnd);
    bar->set_step(1);
    bar->set_pos(0);
    // Steps after 2400 run without pumping, so a cancel is seen only at the next file's first pace
    // point.
    for (int pos = 1; pos <= kBarEnd; ++pos) {
        bar->step_it();
        if (std::find(std::begin(kPacePoints), std::end(kPacePoints), pos) == std::end(kPacePoints))
            continue;
        sleep_ms(40);
        if (m_options.on_pace)
            m_options.on_pace(index, pos);
        pump_all();
        if (m_cancel)
            return false;
    }
    return true;
}

void Uninstaller::remove_registry() {
    // Waits 2.5 s with the dialog shown, then deletes the keys named below, under both the classes
    // root and the machine's Classes key, plus the uninstall entry; failures are not reported.
    run_work_dialog(uninstall_registry_dialog(), {}, [](Dialog& d) {
        sleep_ms(2500);
        const RegKey classes(RegRoot::ClassesRoot), machine(RegRoot::LocalMachine);
        reg_delete_tree(classes, ".gvf");
        reg_delete_tree(classes, "Gelvo_3D");
        reg_delete_tree(machine, "SOFTWARE\\Classes\\.gvf");
        reg_delete_tree(machine, "SOFTWARE\\Classes\\Gelvo_3D");
        reg_delete_tree(machine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gelvo_3D");
        end_dialog(&d, IdOk);
    });
}

void Uninstaller::remove_shortcuts() {
    run_work_dialog(uninstall_programs_dialog(), {}, [](Dialog& d) {
        sleep_ms(2500);
        std::string programs;
        // The Start-menu Programs path is read from the current user's Shell Folders key; if it is
        // missing or empty, nothing is removed.
        RegKey shell;
        if (reg_open_key(RegKey(RegRoot::CurrentUser),
                         "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                         shell) == RegStatus::Ok)
            reg_query_string(shell, "Programs", programs);
        if (!programs.empty()) {
            const fs::path group = native_path(join_path(programs, "Gelvo 3D"));
            // Checking relative to the group's parent also refuses links when the group folder or
            // its Uninstall subfolder is itself a link.
            for (const char* link : {"Gelvo 3D.LNK", "Gelvo 3D Help.LNK", "Uninstall/Uninstall Gelvo 3D.LNK"})
                if (inside_real_folders(group.parent_path(), fs::path("Gelvo 3D") / link))
                    remove_entry(group / link);
            remove_entry(group / "Uninstall"); // only when empty
            // Removed only when it has become empty.
            remove_entry(group);
        }
        end_dialog(&d, IdOk);
    });
}

} // namespace

int run_uninstaller(const UninstallerOptions& options) {
    Uninstaller u(options);
    return u.run();
}

} // namespace setup
