// Opening documents and web addresses with the user's opener program.
#include "platform/shell.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/paths.h"

namespace platform {
namespace {

// Opens a document or web address by running an external opener program detached from this
// process. open_with_user_opener classifies the target with is_address, turns document names into
// existing absolute paths and checks the working folder. It then finds the opener with find_opener
// and hands over to spawn. spawn double-forks, waits only for the intermediate child, and learns
// whether exec succeeded through a pipe that exec closes.
OpenResult failure(std::string text) { return OpenResult{false, std::move(text)}; }

// "http:", "mailto:" and the like; one letter before ':' would be a drive.
bool is_address(std::string_view text) {
    // The scheme needs at least two characters, must start with a letter, and may hold only
    // letters, digits, '+', '-' and '.'. So "mailto:x" is an address, while "C:" with its colon at
    // index 1 is not.
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

// The opener program: $GELVO_OPENER (empty: none) or xdg-open from PATH.
std::string find_opener() {
    // A GELVO_OPENER that is set but empty is returned as is, so no opener is found and the caller
    // fails. Without PATH, a fixed list of folders is searched.
    if (const char* chosen = std::getenv("GELVO_OPENER"))
        return chosen;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        std::size_t colon = dirs.find(':');
        std::string candidate = std::string(dirs.substr(0, colon)) + "/xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return "";
}

// Starts the opener detached (double fork, so no zombie is left) and
// reports whether exec worked through a close-on-exec pipe.
OpenResult spawn(const std::string& opener, const std::string& target, const std::string& folder) {
    int pipe_fds[2];
    // Both ends are close-on-exec. A successful exec closes the write end with nothing sent, so
    // the parent's read gets 0; a failed chdir or exec writes its errno there instead.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return failure(std::string("Cannot start the opener: ") + std::strerror(errno));
    const char* argv[] = {opener.c_str(), target.c_str(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return failure(std::string("Cannot start the opener: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            // Standard input becomes /dev/null; the output streams stay inherited.
            int null_fd = ::open("/dev/null", O_RDONLY);
            if (null_fd >= 0)
                ::dup2(null_fd, 0);
            if (folder.empty() || ::chdir(folder.c_str()) == 0)
                ::execvp(argv[0], const_cast<char* const*>(argv));
            int code = errno;
            ssize_t ignored = ::write(pipe_fds[1], &code, sizeof code);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    // The parent has already closed its write end, so the read below ends once the grandchild has
    // exec'd or exited. The intermediate child is reaped first, retrying on EINTR.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    ssize_t got;
    while ((got = ::read(pipe_fds[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(pipe_fds[0]);
    if (got > 0)
        return failure("The opener " + opener + " could not be started: " + std::strerror(code));
    return OpenResult{true, {}};
}

} // namespace

OpenResult open_with_user_opener(std::string_view document_or_address, std::string_view working_folder) {
    if (document_or_address.empty())
        return failure("Nothing to open was given.");
    std::string target(document_or_address);
    if (!is_address(target)) {
        std::error_code ec;
        // Documents are made absolute here, before the opener changes into the working folder, so
        // a relative name still means the file as seen from the current folder.
        std::filesystem::path path = std::filesystem::absolute(native_path(target), ec);
        if (ec || !std::filesystem::exists(path, ec))
            return failure("The document " + native_path(target) + " does not exist.");
        target = path.string();
    }
    std::string folder = native_path(working_folder);
    if (!folder.empty() && !std::filesystem::is_directory(folder))
        return failure("The working folder " + folder + " does not exist.");
    std::string opener = find_opener();
    if (opener.empty())
        return failure("No program to open documents and web addresses was found: "
                       "install xdg-utils (xdg-open) to open " + target + ".");
    return spawn(opener, target, folder);
}

} // namespace platform
