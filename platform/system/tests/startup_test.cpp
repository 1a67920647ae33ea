// Pending deletions in Wininit.ini and the start-up tasks.
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "platform/folders.h"
#include "platform/startup.h"

using namespace platform;

namespace {

class Startup : public DesktopTest {
protected:
    // The base SetUp must run first, since the folder paths below depend on the GELVO_DESKTOP_ROOT
    // it sets.
    void SetUp() override {
        DesktopTest::SetUp();
        windows = special_folder(SpecialFolder::Windows);
        temp = special_folder(SpecialFolder::Temp);
        wininit = windows + "/Wininit.ini";
    }
    std::string windows, temp, wininit;
};

bool exists(const std::string& path) { return std::filesystem::exists(path); }

} // namespace

TEST_F(Startup, CreatesTheSpecialFolders) {
    std::filesystem::remove_all(root());
    // With the whole root removed, the folders are made from nothing; 0 means no deletions were
    // carried out.
    EXPECT_EQ(run_startup_tasks(), 0);
    for (const char* sub : {"Windows", "Windows/Temp", "Program Files", "Windows/Start Menu/Programs"})
        EXPECT_TRUE(std::filesystem::is_directory(root() + "/" + sub)) << sub;
}

TEST_F(Startup, PendingDeletionsRunAndForeignEntriesStay) {
    write_file(temp + "/gelvo3d_ui.exe", "stub");
    write_file(temp + "/Other.TMP", "x");
    write_file(root() + "/keep/renamed.dat", "y");
    std::filesystem::create_directories(temp + "/afolder");
    write_file(wininit,
               "; other programs\r\n"
               "[Settings]\r\nNUL=not a deletion\r\n\r\n"
               "[rename]\r\n"
               "NUL=" + windows + "\\Temp\\gelvo3~1.exe\r\n"
               "/keep/renamed.dat=/keep/old.dat\r\n"
               "NUL=" + temp + "/other.tmp\r\n"
               "NUL=" + temp + "/already-gone.tmp\r\n"
               "NUL=relative\\file.tmp\r\n"
               "NUL=" + temp + "/afolder\r\n"
               "\r\n[Later]\r\nk=v\r\n");

    // Only 2 files are deleted: gelvo3d_ui.exe and Other.TMP (listed as other.tmp). The entries
    // for a file already gone and for a folder are dropped without counting, and the folder itself
    // stays.
    EXPECT_EQ(run_startup_tasks(), 2);
    EXPECT_FALSE(exists(temp + "/gelvo3d_ui.exe"));
    EXPECT_FALSE(exists(temp + "/Other.TMP"));
    EXPECT_TRUE(exists(root() + "/keep/renamed.dat"));
    EXPECT_TRUE(exists(temp + "/afolder"));
    // The rename line, the relative path and everything outside [rename] stay as written.
    EXPECT_EQ(read_file(wininit),
              "; other programs\r\n"
              "[Settings]\r\nNUL=not a deletion\r\n\r\n"
              "[rename]\r\n"
              "/keep/renamed.dat=/keep/old.dat\r\n"
              "NUL=relative\\file.tmp\r\n"
              "\r\n[Later]\r\nk=v\r\n");
    // Entries it cannot act on remain, so a second run deletes nothing and keeps the file.
    EXPECT_EQ(run_startup_tasks(), 0); // nothing left to do, nothing changes
    EXPECT_TRUE(exists(wininit));
}

TEST_F(Startup, FileGoesAwayWhenOnlyDeletionsWereInIt) {
    write_file(temp + "/gelvo3d_ui.exe", "stub");
    // Once its deletions are done the file holds nothing else, so it is removed.
    write_file(wininit, "[rename]\r\nNUL=" + windows + "\\Temp\\gelvo3~1.exe\r\n");
    EXPECT_EQ(run_startup_tasks(), 1);
    EXPECT_FALSE(exists(wininit));
    EXPECT_FALSE(exists(temp + "/gelvo3d_ui.exe"));
}

TEST_F(Startup, ShortAndCaseVariantNamesFindTheirFile) {
    write_file(temp + "/gelvo3d_ui.exe", "a");
    // Short names are numbered by long name in sort order, so gelvo3d_old.exe is ~1,
    // gelvo3d_ui.exe is ~2, and ~3 matches no file.
    write_file(temp + "/gelvo3d_old.exe", "b"); // GELVO3~1.EXE in name order
    write_file(temp + "/Twin.tmp", "c");
    write_file(temp + "/TWIN.TMP", "d");
    write_file(wininit, "[rename]\r\nNUL=" + temp + "/GELVO3~2.EXE\r\nNUL=" + temp + "/GELVO3~3.EXE\r\n"
                        "NUL=" + temp + "/twin.tmp\r\n");
    // Only gelvo3d_ui.exe is deleted; twin.tmp matches two files that differ only in case, so
    // neither is deleted and one notice names it.
    EXPECT_EQ(run_startup_tasks(), 1);
    EXPECT_TRUE(exists(temp + "/gelvo3d_old.exe"));
    EXPECT_FALSE(exists(temp + "/gelvo3d_ui.exe"));
    EXPECT_TRUE(exists(temp + "/Twin.tmp")); // two candidates: neither is deleted
    EXPECT_TRUE(exists(temp + "/TWIN.TMP"));
    std::vector<std::string> notices = take_system_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("twin.tmp"), std::string::npos);
    EXPECT_FALSE(exists(wininit));
}

TEST_F(Startup, AddedDeletionsMergeWithOtherPrograms) {
    write_file(wininit, "[rename]\r\nNUL=C:\\OTHER\\A.TMP\r\nB.DLL=B.NEW\r\n\r\n[Foreign]\r\nx=1\r\n");
    ASSERT_TRUE(add_pending_deletion(temp + "\\gelvo3~1.exe"));
    ASSERT_TRUE(add_pending_deletion(temp + "\\second.exe"));
    // New entries go at the end of [rename], before its blank line, keeping the given path and
    // backslashes, with CRLF ends.
    EXPECT_EQ(read_file(wininit), "[rename]\r\nNUL=C:\\OTHER\\A.TMP\r\nB.DLL=B.NEW\r\n"
                                  "NUL=" + temp + "\\gelvo3~1.exe\r\n"
                                  "NUL=" + temp + "\\second.exe\r\n"
                                  "\r\n[Foreign]\r\nx=1\r\n");
    std::filesystem::remove(wininit);
    ASSERT_TRUE(add_pending_deletion("/x/y.tmp"));
    // With no file present, a new one holds just the [rename] section and the entry.
    EXPECT_EQ(read_file(wininit), "[rename]\r\nNUL=/x/y.tmp\r\n");
    // A path with a line break is refused.
    EXPECT_FALSE(add_pending_deletion("two\nlines"));
}
