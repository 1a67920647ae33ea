// The relaunch stub: a program cannot delete its own file while it runs, so
// the real uninstaller is run from a copy that the next start removes.
#include "stub.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../common/archive.h"
#include "../common/file.h"
#include "../common/install_location.h"
#include "../common/texts.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/startup.h"
#include "uninstall_texts.h"

namespace setup {

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr std::size_t kBlock = 100;

void damaged() {
    message_box(nullptr, text::kUninstallDamaged, text::kError, Buttons::Ok, Icon::Error);
}

// The first regular file of the folder (by name) that ends in the marker.
std::string find_uninstaller(const std::string& folder) {
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && !e.is_symlink(ec))
            candidates.push_back(e.path());
    std::sort(candidates.begin(), candidates.end());
    for (const fs::path& p : candidates)
        if (has_uninstall_marker(p.string()))
            return p.string();
    return {};
}

// Reads n bytes at pos; the user may retry a failed read.
bool read_at(std::FILE* in, std::uint64_t pos, char* buf, std::size_t n) {
    for (;;) {
        std::clearerr(in);
        if (std::fseek(in, long(pos), SEEK_SET) == 0 && std::fread(buf, 1, n, in) == n)
            return true;
        if (message_box(nullptr, text::kReadError, text::kError, Buttons::RetryCancel, Icon::Error) != IdRetry)
            return false;
    }
}

void write_failed(int error) {
    if (error == ENOSPC)
        message_box(nullptr, text::kDiskFull, text::kDiskFullCaption, Buttons::Ok, Icon::Error);
    else
        message_box(nullptr, text::kStubWriteError, text::kError, Buttons::Ok, Icon::Error);
}

// Copies the embedded program to `dest` in blocks of 100 bytes.
bool copy_program(const std::string& source, const EmbeddedProgram& program, const std::string& dest) {
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        damaged();
        return false;
    }
    File out(std::fopen(dest.c_str(), "wb"));
    if (!out) {
        write_failed(errno);
        return false;
    }
    char buf[kBlock];
    for (std::uint64_t done = 0; done < program.size;) {
        std::size_t n = std::size_t(std::min<std::uint64_t>(kBlock, program.size - done));
        if (!read_at(in.get(), program.offset + done, buf, n)) {
            damaged();
            return false;
        }
        errno = 0;
        if (std::fwrite(buf, 1, n, out.get()) != n) {
            write_failed(errno);
            return false;
        }
        done += n;
    }
    errno = 0;
    if (std::fclose(out.release()) != 0) {
        write_failed(errno);
        return false;
    }
    ::chmod(dest.c_str(), 0755);
    return true;
}

} // namespace

// The copy deletes its own file when it starts (the pending deletion above
// is carried out by every program of the layer at its start), so whether it
// started can only be told by the exec itself: a pipe that closes on exec
// carries the error of a failed one.
bool start_detached(const std::string& program, const std::string& working_folder) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // A grandchild, so that nobody has to wait for the uninstaller.
        pid_t grandchild = ::fork();
        if (grandchild > 0)
            ::_exit(0);
        if (grandchild == 0) {
            ::setsid();
            if (::chdir(working_folder.c_str()) == 0)
                ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        }
        int error = errno;
        [[maybe_unused]] ssize_t n = ::write(fds[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

int run_stub(const StubOptions& options) {
    std::string folder = registered_install_folder().value_or(special_folder(SpecialFolder::Current));
    std::string file = folder.empty() ? std::string() : find_uninstaller(folder);
    EmbeddedProgram program;
    if (file.empty() || !read_embedded_program(file, program)) {
        damaged();
        return 1;
    }
    const std::string windows = special_folder(SpecialFolder::Windows);
    const std::string temp = special_folder(SpecialFolder::Temp);
    if (windows.empty() || temp.empty()) {
        write_failed(0);
        return 1;
    }
    // The short name, as the system knows the copy at the next start.
    std::string alias = short_name_alias("gelvo3d_ui");
    std::transform(alias.begin(), alias.end(), alias.begin(), [](unsigned char c) { return std::tolower(c); });
    add_pending_deletion(join_path(temp, alias));
    const std::string copy = join_path(temp, "gelvo3d_ui");
    if (!copy_program(file, program, copy))
        return 1;
    sleep_ms(1000);
    auto start = options.start ? options.start : start_detached;
    if (!start(copy, temp)) {
        message_box(nullptr, text::kStubStartError, text::kError, Buttons::Ok, Icon::Error);
        return 1;
    }
    return 0;
}

} // namespace setup
