// The installer's state and steps, shared by its source files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../common/archive.h"
#include "installer.h"
#include "platform/ui.h"

namespace setup {

// Backdrop steps (what the backdrop shows as current).
enum class Step { Folder = 0, Copying = 1, Registry = 2, Shortcuts = 3, Done = 4, License = 5 };

class Installer {
public:
    explicit Installer(const InstallerOptions& options) : m_options(options) {}
    int run();

private:
    enum class CopyResult { Done, Cancelled, Failed };

    // Start-up and the dialog sequence.
    bool create_backdrop();
    bool find_archive();
    bool read_folders();
    bool check_windows();
    bool show_license();
    bool choose_folder();
    bool validate_folder(const std::string& folder);
    bool holds_foreign_files(const std::filesystem::path& folder) const;
    bool create_folders();
    bool install_files();
    void register_program();
    void make_shortcuts();
    void congratulate();

    // The copy loop (installer_copy.cpp).
    CopyResult copy_all(platform::Dialog& dialog);
    CopyResult copy_entry(platform::Dialog& dialog, std::FILE* in, std::size_t index);
    bool read_block(std::FILE* in, std::uint64_t pos, char* buf, std::size_t n);
    bool write_block(std::FILE* out, std::uint64_t pos, const char* buf, std::size_t n);
    void pump_one();
    void remove_copied();

    // Registry and shortcuts (installer_register.cpp).
    bool write_registry();
    bool write_shortcuts();

    // A modal dialog whose work runs when its loop first goes idle.
    int run_dialog(const platform::DialogTemplate& templ, platform::DialogHandler handler,
                   std::function<void(platform::Dialog&)> work = {});
    void set_step(Step step);
    void paint_backdrop(platform::Bitmap& surface);
    int box(const char* text, const char* caption, platform::Buttons buttons = platform::Buttons::Ok,
            platform::Icon icon = platform::Icon::Error);
    std::string license_text() const;

    InstallerOptions m_options;
    platform::Window* m_backdrop = nullptr;
    std::function<void(platform::Dialog&)> m_idle_work;
    platform::Bitmap m_fondo, m_titulo;
    Step m_step = Step::License;

    std::string m_archive_path;
    ArchiveIndex m_index;
    std::string m_windows_folder, m_current_folder, m_programs_folder, m_program_files;
    std::string m_install_folder;
    bool m_cancel = false;
    std::uint32_t m_last_present = 0;
    std::vector<std::string> m_copied;         // files written, in order
    std::vector<std::string> m_made_folders;   // folders this run created
};

} // namespace setup
