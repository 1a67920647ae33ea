// INSTALLINGDIALOG: the archived files copied in blocks of 50 bytes, one
// pending message let through per block so that "Cancelar" can be pressed.
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <filesystem>

#include "../common/file.h"
#include "../common/texts.h"
#include "installer_dialogs.h"
#include "installer_impl.h"
#include "installer_texts.h"
#include "platform/paths.h"

namespace setup {

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr std::size_t kBlock = 50;

// The programs of the archive must be runnable once installed.
bool is_program(const std::string& path) {
    char head[4] = {};
    File f(std::fopen(path.c_str(), "rb"));
    if (!f || std::fread(head, 1, 4, f.get()) < 2)
        return false;
    return std::memcmp(head, "\x7f" "ELF", 4) == 0 || std::memcmp(head, "#!", 2) == 0;
}

} // namespace

bool Installer::install_files() {
    set_step(Step::Copying);
    m_cancel = false;
    CopyResult result = CopyResult::Failed;
    int r = run_dialog(
        installing_dialog(),
        [this](Dialog&, Message& m) -> std::intptr_t {
            if (m.kind == MessageKind::Command && m.id == IdCancel)
                m_cancel = true;
            return 0;
        },
        [&](Dialog& d) {
            result = copy_all(d);
            end_dialog(&d, result == CopyResult::Done ? IdOk : IdCancel);
        });
    if (r != IdOk || result != CopyResult::Done) {
        remove_copied();
        return false;
    }
    return true;
}

Installer::CopyResult Installer::copy_all(Dialog& dialog) {
    File in(std::fopen(m_archive_path.c_str(), "rb"));
    if (!in) {
        box(text::kDamaged, text::kDamagedCaption);
        return CopyResult::Failed;
    }
    auto* total = dialog.item_as<ProgressBar>(ctl::TotalBar);
    total->set_range(0, int(m_index.entries.size()));
    total->set_step(1);
    for (std::size_t i = 0; i < m_index.entries.size(); ++i) {
        CopyResult r = copy_entry(dialog, in.get(), i);
        if (r != CopyResult::Done)
            return r;
        total->step_it();
    }
    return CopyResult::Done;
}

Installer::CopyResult Installer::copy_entry(Dialog& dialog, std::FILE* in, std::size_t index) {
    const ArchiveEntry& e = m_index.entries[index];
    dialog.set_item_text(ctl::CurrentFile, text::kCopying + e.name);
    std::string folder = m_install_folder;
    if (std::string sub = destination_subfolder(e.name); !sub.empty())
        folder = join_path(folder, sub);
    const std::string dest = join_path(folder, e.name);
    File out(std::fopen(dest.c_str(), "wb"));
    if (!out) {
        box(text::kInstallError, text::kError);
        return CopyResult::Failed;
    }
    m_copied.push_back(dest);
    auto* bar = dialog.item_as<ProgressBar>(ctl::FileBar);
    bar->set_range(0, int(e.size / kBlock));
    bar->set_step(1);
    bar->set_pos(0);
    char buf[kBlock];
    std::uint64_t done = 0;
    while (e.size - done >= kBlock) {
        if (!read_block(in, e.data_offset + done, buf, kBlock) || !write_block(out.get(), done, buf, kBlock))
            return CopyResult::Failed;
        done += kBlock;
        bar->step_it();
        pump_one();
        if (m_options.on_block)
            m_options.on_block(index, done);
        if (m_cancel)
            return CopyResult::Cancelled;
    }
    std::size_t rest = std::size_t(e.size - done);
    if (rest > 0 && (!read_block(in, e.data_offset + done, buf, rest) || !write_block(out.get(), done, buf, rest)))
        return CopyResult::Failed;
    errno = 0;
    if (std::fclose(out.release()) != 0) { // buffered data that did not fit
        box(errno == ENOSPC ? text::kDiskFull : text::kCopyFailed,
            errno == ENOSPC ? text::kDiskFullCaption : text::kError);
        return CopyResult::Failed;
    }
    if (is_program(dest))
        ::chmod(dest.c_str(), 0755);
    return CopyResult::Done;
}

// Reads n bytes at `pos`; after a failure the user may retry.
bool Installer::read_block(std::FILE* in, std::uint64_t pos, char* buf, std::size_t n) {
    auto attempt = [&] {
        if (std::ftell(in) != long(pos) && std::fseek(in, long(pos), SEEK_SET) != 0)
            return false;
        return std::fread(buf, 1, n, in) == n;
    };
    if (attempt())
        return true;
    while (box(text::kReadError, text::kError, Buttons::RetryCancel) == IdRetry) {
        std::clearerr(in);
        if (attempt())
            return true;
    }
    box(text::kDamaged, text::kDamagedCaption);
    return false;
}

// Writes n bytes at `pos` of the destination; a full disk ends the copy.
bool Installer::write_block(std::FILE* out, std::uint64_t pos, const char* buf, std::size_t n) {
    errno = 0;
    if (std::fwrite(buf, 1, n, out) == n)
        return true;
    for (;;) {
        if (errno == ENOSPC) {
            box(text::kDiskFull, text::kDiskFullCaption);
            return false;
        }
        if (box(text::kCopyError, text::kError, Buttons::RetryCancel) != IdRetry)
            break;
        std::clearerr(out);
        errno = 0;
        if (std::fseek(out, long(pos), SEEK_SET) == 0 && std::fwrite(buf, 1, n, out) == n)
            return true;
    }
    box(text::kCopyFailed, text::kError);
    return false;
}

void Installer::pump_one() {
    Message m;
    if (!peek(m, PeekMode::Remove))
        return;
    if (m.kind == MessageKind::Quit) {
        post_quit(m.id);
        m_cancel = true;
        return;
    }
    translate(m);
    dispatch(m);
    // The layer shows drawn windows only when it finds the queue empty, and a
    // busy bar always has a paint waiting; look again now and then so the
    // screen follows the copy (a few times a second is enough).
    if (tick_count() - m_last_present >= 40) {
        m_last_present = tick_count();
        peek(m, PeekMode::NoRemove);
    }
}

// Takes back what this run wrote: files first, then the folders it made.
void Installer::remove_copied() {
    std::error_code ec;
    for (auto it = m_copied.rbegin(); it != m_copied.rend(); ++it)
        fs::remove(*it, ec);
    m_copied.clear();
    for (auto it = m_made_folders.rbegin(); it != m_made_folders.rend(); ++it)
        fs::remove(*it, ec); // only empty folders go
    m_made_folders.clear();
}

} // namespace setup
