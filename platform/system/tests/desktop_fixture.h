// A fresh temporary desktop root per test, so no test touches the user's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/notices.h"

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so afterwards pattern holds the path of the folder
        // it made.
        char pattern[] = "/tmp/gelvo-desktop-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Pointing GELVO_DESKTOP_ROOT at the new folder sends all desktop files of the code under
        // test there; TearDown unsets it again.
        setenv("GELVO_DESKTOP_ROOT", pattern, 1);
        // Draining the notices left by earlier tests lets each test count only its own.
        platform::take_system_notices();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing inside TearDown.
        std::filesystem::remove_all(m_root, ec);
        unsetenv("GELVO_DESKTOP_ROOT");
    }

    const std::string& root() const { return m_root; }

    static void write_file(const std::string& path, const std::string& bytes) {
        // Parent folders are made first, so a test can write into folders that do not exist yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Files in `folder` whose names start with `prefix`.
    static std::vector<std::string> files_starting(const std::string& folder, const std::string& prefix) {
        std::vector<std::string> out;
        // Only direct entries of the folder are listed, in no guaranteed order.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().starts_with(prefix))
                out.push_back(e.path().string());
        return out;
    }

private:
    std::string m_root;
};

// Runs `body` (returning bool) in a forked child process.
template <typename Fn>
pid_t start_child(Fn body) {
    // fork returns 0 in the child, which runs body and leaves through _exit so the parent's test
    // state and atexit handlers are not run twice; the parent gets the child's pid.
    pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    return pid;
}

// True when the child exited with 0.
inline bool child_succeeded(pid_t pid) {
    int status = 0;
    // A failed wait, a child killed by a signal, or a non-zero exit code all count as failure.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
