// Open/save dialogs and the folder browser: scripted headless, our own dialog otherwise.
#include "platform/file_dialog.h"

#include <algorithm>
#include <filesystem>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/message_box.h"
#include "platform/queue.h"
#include "platform/tree_view.h"

namespace fs = std::filesystem;

namespace platform {

// Examples: "report" with ".txt" or "txt" gives "report.txt", while "report.csv" is returned
// unchanged. An empty path or an empty extension returns the path as given.
std::string apply_default_extension(const std::string& path, const std::string& extension) {
    if (extension.empty() || path.empty())
        return path;
    fs::path p(path);
    if (p.has_extension())
        return path;
    std::string ext = extension[0] == '.' ? extension.substr(1) : extension;
    return path + "." + ext;
}

namespace {

// These control ids are shared by the dialog template and its handler.
enum Ids { kFolder = 100, kList = 101, kName = 102, kFilter = 103, kUp = 104 };

// The patterns are separated by ';'. "*" or "*.*" matches anything, and "*suffix" compares the end
// of the name ignoring case. Example: "*.txt;*.md" against "Notes.TXT": the first pattern's suffix
// ".txt" equals the tail ".TXT". A pattern that does not start with '*' never matches, and an
// empty pattern string gives false.
bool matches(const std::string& name, const std::string& patterns) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        std::string pat = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (pat == "*.*" || pat == "*")
            return true;
        if (pat.size() > 1 && pat[0] == '*') {
            std::string suffix = pat.substr(1);
            if (name.size() >= suffix.size()) {
                std::string tail = name.substr(name.size() - suffix.size());
                if (std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(),
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                    return true;
            }
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// This is the state shared by fill, activate and the dialog handler: the current folder, the
// filters, the chosen filter index, and whether only folders are offered.
struct Browser {
    fs::path folder;
    std::vector<FileFilter> filters;
    int filter = 0;
    bool folders_only = false;

    // Rebuilds the list from the current folder. If the folder cannot be read, ec is set and the
    // list simply stays empty.
    void fill(Dialog& d) {
        auto* tree = d.item_as<TreeView>(kList);
        tree->set_lines(false);  // a flat list of names
        tree->clear();
        d.set_item_text(kFolder, folder.string());
        std::vector<std::pair<bool, std::string>> entries;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec)) {
            std::string name = e.path().filename().string();
            // Names starting with '.' are skipped.
            if (name.empty() || name[0] == '.')
                continue;
            bool dir = e.is_directory(ec);
            // Filters and folder mode drop only files. Folders always stay listed so the user can
            // move through them.
            if (!dir && (folders_only || (!filters.empty() && !matches(name, filters[filter].pattern))))
                continue;
            entries.emplace_back(!dir, name);
        }
        // The first element is false for folders, so sorting puts folders first and then orders by
        // name. Example: {(true, "b.txt"), (false, "src")} lists "[src]" and then "b.txt".
        std::sort(entries.begin(), entries.end());
        for (auto& [is_file, name] : entries)
            tree->insert(kTreeRoot, is_file ? name : "[" + name + "]", 0, 0, is_file ? 0 : 1);
    }

    // Enters a folder entry; returns the file name of a file entry.
    std::string activate(Dialog& d, TreeItem item) {
        auto* tree = d.item_as<TreeView>(kList);
        std::string label = tree->text(item);
        // The brackets are stripped, so "[src]" enters the folder "src". The list is refilled and
        // an empty name comes back.
        if (tree->param(item) == 1) {
            folder /= label.substr(1, label.size() - 2);
            fill(d);
            return {};
        }
        return label;
    }
};

// Runs the modal browser. It returns the chosen path only when the dialog ends with IdOk.
std::optional<std::string> run_browser(Window* owner, const std::string& title, Browser& b, std::string name,
                                       bool save, const FileDialogOptions* opt) {
    DialogTemplate t;
    t.caption = title;
    t.size = {420, 330};
    t.controls = {
        {ControlKind::Static, kFolder, b.folder.string(), Rect::from_xywh(10, 10, 340, 16)},
        {ControlKind::Button, kUp, "Subir", Rect::from_xywh(354, 6, 56, 22)},
        {ControlKind::TreeView, kList, "", Rect::from_xywh(10, 32, 400, 200), StyleClientEdge},
        {ControlKind::Static, 0, b.folders_only ? "Carpeta:" : "Nombre:", Rect::from_xywh(10, 244, 60, 16)},
        {ControlKind::Edit, kName, name, Rect::from_xywh(80, 240, 240, 22)},
        {ControlKind::DefaultButton, IdOk, save ? "&Guardar" : "&Abrir", Rect::from_xywh(334, 240, 76, 23)},
        {ControlKind::Static, 0, "Tipo:", Rect::from_xywh(10, 276, 60, 16)},
        {ControlKind::ComboBox, kFilter, "", Rect::from_xywh(80, 272, 240, 22)},
        {ControlKind::Button, IdCancel, "Cancelar", Rect::from_xywh(334, 272, 76, 23)},
    };
    // In folder mode, entry 5 (the default button) is relabelled. Entries 6 and 7 (the type label
    // and the filter combo) are removed, so item_as<ComboBox>(kFilter) later finds nothing.
    if (b.folders_only) {
        t.controls[5].text = "Aceptar";
        t.controls.erase(t.controls.begin() + 6, t.controls.begin() + 8); // no file types to choose
    }
    std::optional<std::string> result;
    // The lambda captures b and result by reference. That is valid because dialog_box runs modally
    // and returns before either goes out of scope.
    int r = dialog_box(owner, t, [&](Dialog& d, Message& m) -> std::intptr_t {
        // The handler returns 1, so Dialog's own handling is skipped. Because focus ends on the
        // name edit, DialogFactory then selects its text.
        if (m.kind == MessageKind::InitDialog) {
            if (auto* combo = d.item_as<ComboBox>(kFilter)) {
                for (auto& f : b.filters)
                    combo->add_item(f.name);
                combo->set_selection(b.filter);
                combo->set_enabled(!b.filters.empty());
            }
            b.fill(d);
            set_focus(d.item(kName));
            return 1;
        }
        if (m.kind == MessageKind::Notify && m.notify && m.id == kList) {
            auto* tree = d.item_as<TreeView>(kList);
            // Selecting a file copies its name into the name box. Folders and folder mode leave
            // the name as it is.
            if (m.notify->code == NotifyCode::SelChanged && tree->param(m.notify->item) == 0 && !b.folders_only)
                d.set_item_text(kName, tree->text(m.notify->item));
            // A double click enters a folder. On a file it posts OK, so the file is checked
            // exactly like a press of the button.
            if (m.notify->code == NotifyCode::DoubleClick && tree->selection()) {
                std::string file = b.activate(d, tree->selection());
                if (!file.empty())
                    post(&d, MessageKind::Command, IdOk);
                return 1;
            }
            return 0;
        }
        // Other messages return 0, so Dialog still turns Close into Cancel.
        if (m.kind != MessageKind::Command)
            return 0;
        if (m.id == kUp) {
            // At a root, parent_path gives the root again, so Up stays there.
            b.folder = b.folder.parent_path();
            b.fill(d);
        } else if (m.id == kFilter && m.code == cmd::SelChange) {
            b.filter = d.item_as<ComboBox>(kFilter)->selection();
            b.fill(d);
        } else if (m.id == IdCancel) {
            end_dialog(&d, IdCancel);
        } else if (m.id == IdOk) {
            std::string typed = d.item_text(kName);
            // An empty name means the current folder, and an absolute name is used as is. A
            // relative name is joined to the folder: "/home/u" with "docs/a.txt" gives
            // "/home/u/docs/a.txt".
            fs::path p = typed.empty() ? b.folder : (fs::path(typed).is_absolute() ? fs::path(typed) : b.folder / typed);
            std::error_code ec;
            if (b.folders_only) {
                // A folder that does not exist yet is taken as named: the caller creates it.
                if (fs::exists(p, ec) && !fs::is_directory(p, ec)) {
                    message_box(&d, p.string() + "\nNo es una carpeta.", title, Buttons::Ok, Icon::Warning);
                    return 1;
                }
                result = p.lexically_normal().string();
            } else if (fs::is_directory(p, ec)) {
                b.folder = p;
                d.set_item_text(kName, "");
                b.fill(d);
                return 1;
            } else {
                std::string path = p.string();
                // The default extension is added before the existence and overwrite checks, so
                // "report" is checked as "report.txt".
                if (save && opt)
                    path = apply_default_extension(path, opt->default_extension);
                if (!save && opt && opt->must_exist && !fs::exists(path, ec)) {
                    message_box(&d, path + "\nNo se encuentra el archivo.", title, Buttons::Ok, Icon::Warning);
                    return 1;
                }
                // Any answer other than Yes keeps the dialog open.
                if (save && opt && opt->overwrite_prompt && fs::exists(path, ec) &&
                    message_box(&d, path + " ya existe.\n¿Desea reemplazarlo?", title, Buttons::YesNo,
                                Icon::Warning) != IdYes)
                    return 1;
                result = path;
            }
            end_dialog(&d, IdOk);
        }
        return 1;
    });
    // Cancel, closing the frame, or a failed dialog_box (-1) all give nullopt.
    return r == IdOk ? result : std::nullopt;
}

// An initial folder that exists is made absolute. Anything else falls back to the current
// directory, with errors held in ec.
fs::path start_folder(const std::string& initial) {
    std::error_code ec;
    if (!initial.empty() && fs::is_directory(initial, ec))
        return fs::absolute(initial, ec);
    return fs::current_path(ec);
}

// A proposed folder that does not exist yet: the browser opens in its
// nearest existing parent with the rest of the path as the name.
std::pair<fs::path, std::string> start_with_missing(const std::string& initial) {
    std::error_code ec;
    fs::path want = fs::absolute(initial, ec);
    if (initial.empty() || ec || fs::is_directory(want, ec))
        return {start_folder(initial), ""};
    fs::path at = want;
    while (at.has_relative_path() && !fs::is_directory(at, ec))
        at = at.parent_path();
    // If not even the root is a directory, the browser starts in the current directory with no
    // name.
    if (!fs::is_directory(at, ec))
        return {start_folder(""), ""};
    return {at, fs::relative(want, at, ec).string()};
}

std::optional<std::string> file_dialog(const FileDialogOptions& o, bool save) {
    std::string title = !o.title.empty() ? o.title : save ? "Guardar como" : "Abrir";
    if (backend() == BackendKind::Headless) {
        auto kind = save ? headless::EventKind::SaveFile : headless::EventKind::OpenFile;
        // In headless mode the answer comes from the script, and only a save result gets the
        // default extension.
        auto r = headless::Script::get().take_file(kind, title);
        if (r && save)
            return apply_default_extension(*r, o.default_extension);
        return r;
    }
    // The filter index is clamped into the list. With 3 filters, 7 becomes 2. With none, the range
    // is 0..0. folders_only keeps its default of false.
    Browser b{start_folder(o.initial_folder), o.filters, std::clamp(o.filter_index, 0, std::max(0, int(o.filters.size()) - 1))};
    return run_browser(o.owner, title, b, o.file_name, save, &o);
}

} // namespace

std::optional<std::string> open_file_dialog(const FileDialogOptions& options) { return file_dialog(options, false); }
std::optional<std::string> save_file_dialog(const FileDialogOptions& options) { return file_dialog(options, true); }

std::optional<std::string> browse_for_folder(Window* owner, const std::string& title, const std::string& initial) {
    if (backend() == BackendKind::Headless)
        return headless::Script::get().take_file(headless::EventKind::Folder, title);
    auto [folder, rest] = start_with_missing(initial);
    // Folder mode has no filters, save is false and no options are passed, so there is no
    // extension or existence check. The missing part of the path becomes the proposed name.
    Browser b{folder, {}, 0, true};
    return run_browser(owner, title.empty() ? "Buscar carpeta" : title, b, rest, false, nullptr);
}

} // namespace platform
