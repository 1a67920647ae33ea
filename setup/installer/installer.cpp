// The installer's start-up checks and its sequence of dialogs.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "../common/art.h"
#include "../common/installed_files.h"
#include "../common/texts.h"
#include "installer_dialogs.h"
#include "installer_impl.h"
#include "installer_texts.h"
#include "platform/blit.h"
#include "platform/disk.h"
#include "platform/folders.h"
#include "platform/painter.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/version.h"

namespace setup {

namespace fs = std::filesystem;
using namespace platform;

// The process exit code: 0 when the installation finishes, 1 otherwise.
int run_installer(const InstallerOptions& options) {
    Installer installer(options);
    return installer.run();
}

int Installer::run() {
    if (!create_backdrop())
        return 1;
    // && makes each step run only if the previous one succeeded; any answer but Yes to the welcome
    // box stops here. The three last steps run only after install_files succeeds, and their
    // results are not checked.
    bool done = find_archive() && read_folders() && check_windows() &&
                box(text::kWelcome, text::kWelcomeCaption, Buttons::YesNo, Icon::Question) == IdYes &&
                show_license() && choose_folder() && create_folders() && install_files();
    if (done) {
        register_program();
        make_shortcuts();
        congratulate();
    }
    // The backdrop goes away on every path, including failures.
    destroy_window(m_backdrop);
    m_backdrop = nullptr;
    return done ? 0 : 1;
}

// Every message box is owned by the backdrop window.
int Installer::box(const char* t, const char* caption, Buttons buttons, Icon icon) {
    return message_box(m_backdrop, t, caption, buttons, icon);
}

// --- Backdrop -------------------------------------------------------------

bool Installer::create_backdrop() {
    m_fondo = draw_fondo();
    m_titulo = draw_titulo();
    Size screen = screen_size();
    WindowDesc d;
    d.title = "Instalación de Gelvo 3D";
    d.rect = Rect::from_xywh(0, 0, screen.width, screen.height);
    d.style = StylePopup;
    d.erase_background = false;
    d.handler = [this](Window& w, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::Paint) {
            paint_backdrop(w.surface());
            return 0;
        }
        // When a modal dialog goes idle, the pending work runs once for that dialog. std::exchange
        // empties m_idle_work before the call, so a work that pumps messages cannot start itself
        // again.
        if (m.kind == MessageKind::EnterIdle && m_idle_work && m.source) {
            auto work = std::exchange(m_idle_work, {});
            work(*static_cast<Dialog*>(m.source));
            return 0;
        }
        return w.default_handler(m);
    };
    m_backdrop = create_window(d);
    if (!m_backdrop)
        return false;
    // Shown and painted at once, so it is on screen before the first message box.
    m_backdrop->show(ShowState::Normal);
    m_backdrop->update();
    return true;
}

// Repaints immediately, so the highlighted step changes before the next dialog opens.
void Installer::set_step(Step step) {
    m_step = step;
    if (m_backdrop) {
        m_backdrop->invalidate();
        m_backdrop->update();
    }
}

void Installer::paint_backdrop(Bitmap& surface) {
    stretch_blit(m_fondo, surface, surface.rect());
    blit(m_titulo, surface, Point{40, 30});
    static const char* const labels[] = {"Carpeta de destino", "Copia de archivos", "Registro de Windows",
                                         "Accesos directos", "Instalación completada", "Licencia de usuario"};
    // labels is indexed by the Step value, so its entries follow the enum's numbering, while order
    // sets the display order. A new Step needs an entry in both.
    static const Step order[] = {Step::License, Step::Folder, Step::Copying, Step::Registry, Step::Shortcuts, Step::Done};
    Painter p(surface);
    const Font& bold = Font::ui(FontWeight::Bold);
    // The list starts 200 pixels above the bottom but never above y = 170, below the title.
    int y = std::max(170, surface.height() - 200);
    for (Step s : order) {
        bool current = s == m_step;
        Color c = current ? Color{250, 220, 90, 255} : Color{200, 215, 235, 255};
        p.draw_text({60, y}, std::string(current ? "» " : "   ") + labels[int(s)], current ? bold : Font::ui(), c);
        y += 22;
    }
}

// The work is stored only for the length of this dialog_box call. If the dialog ends before it
// idles, the work is dropped unrun.
int Installer::run_dialog(const DialogTemplate& templ, DialogHandler handler, std::function<void(Dialog&)> work) {
    m_idle_work = std::move(work);
    int r = dialog_box(m_backdrop, templ, std::move(handler));
    m_idle_work = {};
    return r;
}

// --- Start-up checks ------------------------------------------------------

bool Installer::find_archive() {
    // The archive is the installer's own file, looked up under its name in the current folder.
    m_current_folder = special_folder(SpecialFolder::Current);
    m_archive_path = join_path(m_current_folder, m_options.own_name);
    // The whole index is read and checked before anything is written.
    if (read_archive_index(m_archive_path, m_index) != ArchiveError::None) {
        box(text::kDamaged, text::kDamagedCaption);
        return false;
    }
    return true;
}

bool Installer::read_folders() {
    RegKey shell, windows;
    bool ok = reg_open_key(RegKey(RegRoot::CurrentUser),
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", shell) ==
                  RegStatus::Ok &&
              reg_query_string(shell, "Programs", m_programs_folder) == RegStatus::Ok &&
              reg_open_key(RegKey(RegRoot::LocalMachine), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", windows) ==
                  RegStatus::Ok &&
              reg_query_string(windows, "ProgramFilesDir", m_program_files) == RegStatus::Ok;
    m_windows_folder = special_folder(SpecialFolder::Windows);
    // A failed lookup or any empty folder stops the installation with the general error box.
    if (!ok || m_programs_folder.empty() || m_program_files.empty() || m_windows_folder.empty()) {
        box(text::kInstallError, text::kError);
        return false;
    }
    return true;
}

bool Installer::check_windows() {
    WindowsVersion v = windows_version();
    // Any 9x version passes; NT passes from major version 4.
    bool supported = v.platform == WindowsPlatform::Windows9x ||
                     (v.platform == WindowsPlatform::WindowsNT && v.major >= 4);
    if (!supported)
        box(text::kUnsupported, text::kError);
    return supported;
}

// --- Licence --------------------------------------------------------------

std::string Installer::license_text() const {
    // The licence is read straight from the archive at its data offset. Carriage returns are
    // dropped and the text is converted from CP1252 to UTF-8. If there is no such entry or the
    // read fails, a short fixed text is returned.
    for (const ArchiveEntry& e : m_index.entries) {
        if (e.name != "licencia.txt")
            continue;
        std::ifstream in(m_archive_path, std::ios::binary);
        std::string raw(e.size, '\0');
        in.seekg(std::streamoff(e.data_offset));
        if (!in.read(raw.data(), std::streamsize(raw.size())))
            break;
        std::erase(raw, '\r');
        return utf8_from_cp1252(raw);
    }
    return "Gelvo 3D";
}

bool Installer::show_license() {
    set_step(Step::License);
    std::string licence = license_text();
    // licence is captured by reference, which is fine because run_dialog returns before this
    // function does.
    int r = run_dialog(license_dialog(), [&](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::InitDialog)
            d.set_item_text(ctl::LicenseText, licence);
        if (m.kind == MessageKind::Command && (m.id == IdOk || m.id == IdCancel))
            end_dialog(&d, m.id);
        return 0;
    });
    return r == IdOk;
}

// --- Destination folder ---------------------------------------------------

bool Installer::validate_folder(const std::string& folder) {
    // Each failed check shows its warning and returns false, which keeps the folder dialog open
    // for another try.
    if (folder.empty() || !is_absolute_path(folder)) {
        box(text::kFolderNotAbsolute, text::kFolderCaption, Buttons::Ok, Icon::Warning);
        return false;
    }
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        box(text::kFolderIsFile, text::kFolderCaption, Buttons::Ok, Icon::Warning);
        return false;
    }
    DriveInfo drive = drive_info(folder);
    if (!drive.ok) {
        box(text::kFolderMissingDrive, text::kFolderCaption, Buttons::Ok, Icon::Warning);
        return false;
    }
    if (!drive.writable) {
        box(text::kFolderReadOnly, text::kFolderCaption, Buttons::Ok, Icon::Warning);
        return false;
    }
    // The message rounds the payload up to whole kilobytes: 1025 bytes show as 2.
    if (drive.free_bytes < m_index.total_bytes()) {
        char msg[400];
        std::string kb = std::to_string((m_index.total_bytes() + 1023) / 1024);
        std::snprintf(msg, sizeof msg, text::kFolderNoRoom, kb.c_str());
        box(msg, text::kFolderCaption, Buttons::Ok, Icon::Warning);
        return false;
    }
    // The folder holds other files; only Yes accepts it.
    if (holds_foreign_files(folder) &&
        box(text::kFolderHoldsOthers, text::kFolderCaption, Buttons::YesNo, Icon::Warning) != IdYes)
        return false;
    return true;
}

// True when `folder` holds anything that is not one of the program's own
// files: an uninstall with the box cleared would take it too.
bool Installer::holds_foreign_files(const fs::path& folder) const {
    std::vector<std::string> own(std::begin(kInstalledFiles), std::end(kInstalledFiles));
    own.push_back(kHelpIndex);
    for (const ArchiveEntry& e : m_index.entries)
        own.push_back((fs::path(destination_subfolder(e.name)) / e.name).relative_path().string());
    std::error_code ec;
    // An iterator error ends the scan, and the folder then counts as holding no foreign files.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), folder, ec).string();
        const bool own_folder = rel == "help" || rel == "modelos";
        // "help" and "modelos" count as the program's own only when they are real directories,
        // checked without following links. Any other path missing from the list counts as foreign,
        // including files inside those two folders.
        if (own_folder ? !fs::is_directory(it->symlink_status(ec)) : std::find(own.begin(), own.end(), rel) == own.end())
            return true;
    }
    return false;
}

bool Installer::choose_folder() {
    set_step(Step::Folder);
    const std::string proposed = join_path(m_program_files, "Gelvo 3D");
    int r = run_dialog(install_folder_dialog(), [&](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::InitDialog)
            d.set_item_text(ctl::FolderEdit, proposed);
        if (m.kind != MessageKind::Command)
            return 0;
        if (m.id == ctl::Browse) {
            if (auto chosen = browse_for_folder(&d, "Seleccione la carpeta de destino", d.item_text(ctl::FolderEdit)))
                d.set_item_text(ctl::FolderEdit, *chosen);
        } else if (m.id == IdOk) {
            // The text is converted to native form before validation, and the same string is
            // stored on success.
            std::string folder = native_path(d.item_text(ctl::FolderEdit));
            if (validate_folder(folder)) {
                m_install_folder = folder;
                end_dialog(&d, IdOk);
            }
        } else if (m.id == IdCancel) {
            end_dialog(&d, IdCancel);
        }
        return 0;
    });
    return r == IdOk;
}

bool Installer::create_folders() {
    // The install folder first, then its two subfolders, so their parent already exists.
    for (const char* sub : {"", "help", "modelos"}) {
        fs::path p = *sub ? fs::path(join_path(m_install_folder, sub)) : fs::path(m_install_folder);
        std::error_code ec;
        // Parents made on the way are ours too, so a cancel can take them back.
        std::vector<std::string> missing;
        // Walks up from p and collects every ancestor that does not exist yet, deepest first. It
        // stops at the root, whose parent is itself.
        for (fs::path q = p; !q.empty() && !fs::exists(q, ec) && q != q.parent_path(); q = q.parent_path())
            missing.push_back(q.string());
        fs::create_directories(p, ec);
        // On failure, remove_copied is called and the installation stops.
        if (ec || !fs::is_directory(p, ec)) {
            box(text::kInstallError, text::kError);
            remove_copied();
            return false;
        }
        // Reversed, so shallower folders come first. For C:\A\B where neither exists, missing is
        // [C:\A\B, C:\A] and is appended as C:\A, C:\A\B.
        m_made_folders.insert(m_made_folders.end(), missing.rbegin(), missing.rend());
    }
    return true;
}

// --- Last steps -----------------------------------------------------------

void Installer::register_program() {
    set_step(Step::Registry);
    // This dialog has no handler; the work runs at its first idle, waits 2.5 seconds, writes the
    // registry and closes the dialog.
    run_dialog(registry_dialog(), {}, [this](Dialog& d) {
        sleep_ms(2500);
        write_registry();
        end_dialog(&d, IdOk);
    });
}

void Installer::make_shortcuts() {
    set_step(Step::Shortcuts);
    run_dialog(programs_folder_dialog(), {}, [this](Dialog& d) {
        sleep_ms(2500);
        write_shortcuts();
        end_dialog(&d, IdOk);
    });
}

void Installer::congratulate() {
    set_step(Step::Done);
    // picture outlives the dialog, because run_dialog returns before this function does; it is
    // handed to the picture control at InitDialog.
    Bitmap picture = draw_congratulations();
    run_dialog(congratulations_dialog(), [&](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::InitDialog)
            if (auto* s = d.item_as<Static>(ctl::Picture))
                s->set_bitmap(picture);
        // OK and Cancel both close the dialog with IdOk; the result is not used.
        if (m.kind == MessageKind::Command && (m.id == IdOk || m.id == IdCancel))
            end_dialog(&d, IdOk);
        return 0;
    });
}

} // namespace setup
