// Shared set-up of the setup program tests: a fresh desktop root per test, a
// "download" folder as the current folder, and helpers that drive dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive.h"
#include "platform/headless.h"
#include "platform/ui.h"

namespace setup::test {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened leaves the stream failed, giving an
// empty string.
inline std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates any missing parent folders, then replaces the file with exactly these bytes.
inline void write_all(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// A file the stub and the uninstaller recognise as the uninstaller.
inline std::string marked_uninstaller(const std::string& program = "real uninstaller") {
    std::string stub = "stub program ";
    // The tail is built from the stub's length and the program's bytes and appended after the stub
    // text. Readers then find the embedded program through that tail.
    auto tail = build_uninstaller_tail(stub.size(), bytes_of(program));
    return stub + std::string(tail.begin(), tail.end());
}

// Small stand-ins with the sizes that matter to the 50-byte copy loop.
inline std::vector<ArchiveFile> small_payload() {
    // Each filled file repeats one letter, so a misplaced or shifted block shows up as a content
    // mismatch.
    auto filled = [](std::size_t n, char c) { return std::vector<std::uint8_t>(n, std::uint8_t(c)); };
    return {
        {"gelvo3d", filled(1234, 'g')},       {"gelvo3d_ui", bytes_of(marked_uninstaller())},
        {"gelvo3d.hlp", {}},                  {"gelvo3d.cnt", filled(49, 'c')},
        {"mano.gvf", filled(50, 'm')},        {"dino.gvf", filled(51, 'd')},
        {"alien.gvf", filled(100, 'a')},      {"licencia.txt", bytes_of("Licencia de prueba\r\nSegunda l\xEDnea")},
        {"Bug_Report.txt", filled(7, 'b')},
    };
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own root made by mkdtemp. GELVO_DESKTOP_ROOT is set to it before
        // platform::init, and install is the default folder the installer proposes.
        char tmpl[] = "/tmp/gelvo_setup_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = fs::path(tmpl);
        setenv("GELVO_DESKTOP_ROOT", root.c_str(), 1);
        old_cwd = fs::current_path();
        download = root / "download";
        fs::create_directories(download);
        fs::current_path(download);
        ASSERT_TRUE(platform::init("setup_test"));
        script().reset();
        // Script failures reported during a run are only collected here. TearDown fails the test
        // if any were recorded.
        script().set_failure_handler([this](const std::string& what) { failures.push_back(what); });
        install = root / "Program Files" / "Gelvo 3D";
    }
    void TearDown() override {
        platform::shutdown();
        script().reset();
        fs::current_path(old_cwd);
        std::error_code ec;
        // Owner rights are added to root before removal, and both calls report errors into ec
        // instead of throwing.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
        // googletest evaluates the streamed message only when the check fails, so front() is
        // reached only when failures is non-empty.
        EXPECT_TRUE(failures.empty()) << failures.front();
    }

    static platform::headless::Script& script() { return platform::headless::Script::get(); }

    // The modal dialog on top.
    static platform::Dialog* top_dialog() {
        // Scans from the last top-level window backwards and skips dialogs that have already
        // ended. Returns null when no live dialog remains.
        auto windows = platform::top_level_windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (auto* d = dynamic_cast<platform::Dialog*>(*it); d && !d->has_ended())
                return d;
        return nullptr;
    }
    static void click(int id) {
        platform::Dialog* d = top_dialog();
        // An ASSERT inside this void helper returns only from click, not from the calling test.
        // The failure is still recorded.
        ASSERT_NE(d, nullptr);
        auto* b = d->item_as<platform::Button>(id);
        ASSERT_NE(b, nullptr) << "no button " << id << " in " << d->text();
        b->user_click();
    }
    // Queues an idle action that clicks a button of the dialog then on top.
    static void when_idle_click(int id) {
        script().when_idle([id] { click(id); });
    }

    // Writes download/gelvo3d_es: a stand-in program followed by the archive.
    void write_installer(const std::vector<ArchiveFile>& files) {
        std::string program = "installer program bytes";
        auto archive = build_archive(program.size(), files);
        write_all(download / "gelvo3d_es", program + std::string(archive.begin(), archive.end()));
    }

    // Joins each box's caption and text with "|", in the order the boxes were shown.
    std::vector<std::string> box_texts() const {
        std::vector<std::string> out;
        for (const auto& b : script().boxes())
            out.push_back(b.caption + "|" + b.text);
        return out;
    }

    // root is the temporary desktop, download the current folder holding gelvo3d_es, install the
    // default target folder, and old_cwd the folder restored in TearDown.
    fs::path root, download, install, old_cwd;
    std::vector<std::string> failures;
};

} // namespace setup::test
