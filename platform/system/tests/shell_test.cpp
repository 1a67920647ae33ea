// Shortcut files, the opener, special folders and drive facts.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

#include "desktop_fixture.h"
#include "platform/disk.h"
#include "platform/folders.h"
#include "platform/shell.h"

using namespace platform;

using Shell = DesktopTest;

TEST_F(Shell, LinksRoundTrip) {
    const std::string folder = special_folder(SpecialFolder::Programs) + "/Gelvo 3D";
    std::filesystem::create_directories(folder);
    // The cases are a path with spaces and backslashes; a description with the 0xF3 byte, quotes,
    // a backslash and a tab, plus arguments; and all fields empty.
    const ShellLink links[] = {
        {"/opt/Gelvo 3D\\gelvo3d.exe", "Gelvo 3D V.1.0", "/opt/Gelvo 3D\\", ""},
        {"/opt/x/help/gelvo3d.hlp", "Ayuda de Gelvo 3D \xF3 \"quoted\" back\\slash\ttab", "", "-a b"},
        {"", "", "", ""},
    };
    for (const ShellLink& link : links) {
        std::string error;
        // Written through a backslash path and read back through a forward-slash one, so both
        // separators name the same file.
        ASSERT_TRUE(write_shell_link(folder + "\\Gelvo 3D.LNK", link, &error)) << error;
        std::optional<ShellLink> back = read_shell_link(folder + "/Gelvo 3D.LNK", &error);
        ASSERT_TRUE(back) << error;
        // Each field comes back exactly as given, with its backslashes unchanged.
        EXPECT_EQ(back->target, link.target);
        EXPECT_EQ(back->description, link.description);
        EXPECT_EQ(back->working_folder, link.working_folder);
        EXPECT_EQ(back->arguments, link.arguments);
    }
}

TEST_F(Shell, NonLinksAreRefused) {
    // An empty file, another header, an unquoted value and an unterminated quote are all reported
    // as "not a shortcut".
    const std::string not_links[] = {"", "some text\n", "gelvo-link 1\ntarget=unquoted\n",
                                     "gelvo-link 1\ntarget=\"open\n"};
    for (const std::string& bytes : not_links) {
        write_file(root() + "/x.lnk", bytes);
        std::string error;
        EXPECT_FALSE(read_shell_link(root() + "/x.lnk", &error)) << bytes;
        EXPECT_NE(error.find("not a shortcut"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(read_shell_link(root() + "/missing.lnk", &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(write_shell_link(root() + "/no/folder/x.lnk", {}, &error));
}

TEST_F(Shell, OpenerGetsTheDocumentOrAddress) {
    const std::string record = root() + "/opened.txt";
    const std::string opener = root() + "/opener.sh";
    // The fake opener writes "working folder, argument" to a .part file and then renames it, so
    // the poll below never reads a half-written record.
    write_file(opener, "#!/bin/sh\necho \"$(pwd) $1\" > " + record + ".part && mv " + record + ".part " + record + "\n");
    chmod(opener.c_str(), 0755);
    setenv("GELVO_OPENER", opener.c_str(), 1);
    write_file(root() + "/prog/Bug_Report.txt", "steps");

    struct Case {
        std::string target, folder, expected;
    };
    const Case cases[] = {
        {root() + "/prog\\Bug_Report.txt", root() + "/prog\\", root() + "/prog " + root() + "/prog/Bug_Report.txt"},
        {"https://gelvo.example/", "", std::filesystem::current_path().string() + " https://gelvo.example/"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(record);
        OpenResult result = open_with_user_opener(c.target, c.folder);
        ASSERT_TRUE(result.ok) << result.error;
        // The opener may still be running, so the record is polled up to 500 times at 10 ms, about
        // 5 seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(read_file(record), c.expected + "\n");
    }
    unsetenv("GELVO_OPENER");
}

TEST_F(Shell, OpenerFailuresAreExplained) {
    struct Case {
        const char* opener;
        std::string target, folder, words;
    };
    const Case cases[] = {
        {"", "https://gelvo.example/", "", "xdg-open"},
        {"/no/such/opener", "https://gelvo.example/", "", "could not be started"},
        {"/bin/true", root() + "/missing.txt", "", "does not exist"},
        {"/bin/true", "https://gelvo.example/", root() + "/no-folder", "working folder"},
    };
    for (const Case& c : cases) {
        setenv("GELVO_OPENER", c.opener, 1);
        OpenResult result = open_with_user_opener(c.target, c.folder);
        EXPECT_FALSE(result.ok) << c.words;
        EXPECT_NE(result.error.find(c.words), std::string::npos) << result.error;
    }
    unsetenv("GELVO_OPENER");
}

TEST_F(Shell, DesktopRootFollowsTheEnvironment) {
    // GELVO_DESKTOP_ROOT comes first; without it, XDG_DATA_HOME/gelvo-desktop is used, then
    // HOME/.local/share/gelvo-desktop.
    EXPECT_EQ(desktop_root(), root());
    EXPECT_EQ(special_folder(SpecialFolder::Temp), root() + "/Windows/Temp");
    EXPECT_EQ(special_folder(SpecialFolder::Current), std::filesystem::current_path().string());
    unsetenv("GELVO_DESKTOP_ROOT");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(desktop_root(), "/data/home/gelvo-desktop");
    unsetenv("XDG_DATA_HOME");
    // HOME is saved so it can be put back; an unset HOME is saved as empty.
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(desktop_root(), "/home/someone/.local/share/gelvo-desktop");
    setenv("HOME", home.c_str(), 1);
    // The root is set again so TearDown and later calls use the test folder.
    setenv("GELVO_DESKTOP_ROOT", root().c_str(), 1);

    // A plain file where the Program Files folder belongs makes special_folder return "" and fill
    // the error.
    write_file(root() + "/Program Files", "a file in the way");
    std::string error;
    EXPECT_EQ(special_folder(SpecialFolder::ProgramFiles, &error), "");
    EXPECT_FALSE(error.empty());
}

TEST_F(Shell, DriveFactsOfAFolderNotYetMade) {
    // Facts are available even though the folder does not exist yet.
    DriveInfo info = drive_info(root() + "\\Program Files\\Gelvo 3D");
    EXPECT_TRUE(info.ok);
    EXPECT_TRUE(info.writable);
    EXPECT_GT(info.free_bytes, 0u);
    EXPECT_GE(info.total_bytes, info.free_bytes);
    EXPECT_NE(info.kind, DriveKind::Unknown);
    std::filesystem::create_directories(root() + "/locked");
    chmod((root() + "/locked").c_str(), 0555);
    // Root ignores permission bits, so the read-only check is made only for other users.
    if (geteuid() != 0) {
        EXPECT_FALSE(is_writable_folder(root() + "/locked/sub"));
    }
    // Write permission is restored so TearDown's remove_all can delete the folder.
    chmod((root() + "/locked").c_str(), 0755);
}
