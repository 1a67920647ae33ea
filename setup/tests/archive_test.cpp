// The appended archive and the uninstaller's appended program: round trips,
// and damaged or hostile files refused before anything is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

class ArchiveFileTest : public ::testing::Test {
protected:
    // Each test gets its own temp file, named after the process id and the test name, so
    // concurrent runs and tests never share a file.
    void SetUp() override {
        path = (fs::temp_directory_path() / ("gelvo_archive_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
    }
    void TearDown() override { std::remove(path.c_str()); }
    // Truncates and rewrites the file on each call, so one path can carry many archives in turn.
    void write(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // A program prefix followed by an archive of `files`.
    std::vector<std::uint8_t> installer_bytes(const std::vector<ArchiveFile>& files) {
        // Seven bytes come before the archive and their count goes to build_archive, so the
        // archive's recorded start is 7.
        std::vector<std::uint8_t> out(7, 'P');
        auto archive = build_archive(out.size(), files);
        out.insert(out.end(), archive.begin(), archive.end());
        return out;
    }
    std::string path;
};

TEST_F(ArchiveFileTest, IndexGivesEveryEntryWithItsDataPosition) {
    std::vector<ArchiveFile> files;
    // Sizes 0, 49, 50, 51 and 100 sit on and around multiples of the 50-byte copy block. Each file
    // is filled with its size as a byte, so the 1000-byte one holds 232.
    for (std::size_t size : {0, 1, 49, 50, 51, 100, 1000})
        files.push_back({"f" + std::to_string(size), std::vector<std::uint8_t>(size, std::uint8_t(size))});
    auto bytes = installer_bytes(files);
    write(bytes);
    ArchiveIndex index;
    ASSERT_EQ(read_archive_index(path, index), ArchiveError::None);
    EXPECT_EQ(index.payload_start, 7u);
    ASSERT_EQ(index.entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ArchiveEntry& e = index.entries[i];
        EXPECT_EQ(e.name, files[i].name);
        ASSERT_EQ(e.size, files[i].data.size());
        // data_offset counts from the start of the whole file, so it indexes the bytes directly.
        EXPECT_TRUE(std::equal(files[i].data.begin(), files[i].data.end(), bytes.begin() + long(e.data_offset)));
    }
    EXPECT_EQ(index.total_bytes(), 0u + 1 + 49 + 50 + 51 + 100 + 1000);
}

TEST_F(ArchiveFileTest, TrailerIsOffsetThenMarkerAtTheVeryEnd) {
    auto bytes = installer_bytes({{"a", {1, 2, 3}}});
    ASSERT_GE(bytes.size(), 17u);
    // The last 13 bytes are the marker. The 4 bytes before them hold the payload start (7), so
    // that field begins 17 bytes from the end.
    EXPECT_EQ(std::string(bytes.end() - 13, bytes.end()), "Descompresion");
    EXPECT_EQ(get_u32(&bytes[bytes.size() - 17]), 7u);
    EXPECT_EQ(get_u32(&bytes[7]), 1u); // file count at the payload start
}

// Every bad archive is refused while reading the index, that is before the
// installer writes anything.
TEST_F(ArchiveFileTest, HostileOrDamagedArchivesAreRefused) {
    // The bad name is the second entry, after a valid one, so the refusal has to reach past the
    // first entry.
    auto with_name = [&](std::string name) { return installer_bytes({{"ok.txt", {1}}, {name, {2, 3}}}); };
    // Overwrites 4 bytes, low byte first, starting from_end bytes before the end; a from_end of 17
    // hits the payload-start field.
    auto patched = [&](std::size_t from_end, std::uint32_t value) {
        auto b = installer_bytes({{"a", {1, 2, 3}}});
        for (int i = 0; i < 4; ++i)
            b[b.size() - from_end + i] = std::uint8_t(value >> (8 * i));
        return b;
    };
    // The file count sits at offset 7, right after the prefix.
    auto with_count = [&](std::uint32_t count) {
        auto b = installer_bytes({{"a", {1}}});
        for (int i = 0; i < 4; ++i)
            b[7 + i] = std::uint8_t(count >> (8 * i));
        return b;
    };
    auto oversized = [&](std::uint32_t declared) { // the last entry claims more data than there is
        auto b = installer_bytes({{"a", {1, 2, 3}}});
        // The 7-byte prefix, the 4-byte count, 4 more bytes and the one-byte name "a" put the
        // first entry's size at offset 16.
        std::size_t size_at = 7 + 4 + 4 + 1;
        for (int i = 0; i < 4; ++i)
            b[size_at + i] = std::uint8_t(declared >> (8 * i));
        return b;
    };
    // Each case holds a label printed on failure, the file bytes and the expected error.
    // oversized(4) claims one byte beyond the three present, and 0x00FFFFFF entries cannot fit in
    // the file.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ArchiveError error;
    } cases[] = {
        {"slash", with_name("../evil"), ArchiveError::BadName},
        {"separator", with_name("sub/evil"), ArchiveError::BadName},
        {"backslash", with_name("sub\\evil"), ArchiveError::BadName},
        {"dot dot", with_name(".."), ArchiveError::BadName},
        {"dot", with_name("."), ArchiveError::BadName},
        {"dot dot inside", with_name("a..b"), ArchiveError::BadName},
        {"control byte", with_name(std::string("a\0b", 3)), ArchiveError::BadName},
        {"empty name", with_name(""), ArchiveError::BadName},
        {"size one past the end", oversized(3 + 1), ArchiveError::BadSize},
        {"huge size", oversized(0xFFFFFFFFu), ArchiveError::BadSize},
        {"huge count", with_count(0x00FFFFFFu), ArchiveError::BadCount},
        {"offset past the end", patched(17, 0x7FFFFFF0u), ArchiveError::BadOffset},
        {"no marker", std::vector<std::uint8_t>(40, 'x'), ArchiveError::NoMarker},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        ArchiveIndex index;
        EXPECT_EQ(read_archive_index(path, index), c.error) << c.what;
    }
}

TEST_F(ArchiveFileTest, EveryTruncationIsRefused) {
    auto bytes = installer_bytes({{"a", {1, 2, 3}}, {"bb", std::vector<std::uint8_t>(60, 9)}});
    // Every proper prefix, from the empty file to one byte short, must be refused; n is printed on
    // failure.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        write({bytes.begin(), bytes.begin() + long(n)});
        ArchiveIndex index;
        EXPECT_NE(read_archive_index(path, index), ArchiveError::None) << n;
    }
    // With the file removed, the error is CannotOpen rather than a format error.
    std::remove(path.c_str());
    ArchiveIndex index;
    EXPECT_EQ(read_archive_index(path, index), ArchiveError::CannotOpen);
}

TEST(ArchiveRules, DestinationFolders) {
    // Only the three named .gvf files go to modelos while otro.gvf stays in the root, so the
    // folder follows the whole name, not just the extension.
    struct {
        const char* name;
        const char* folder;
    } cases[] = {{"gelvo3d.hlp", "help"},     {"gelvo3d.cnt", "help"}, {"mano.gvf", "modelos"},
                 {"dino.gvf", "modelos"},      {"alien.gvf", "modelos"}, {"gelvo3d", ""},
                 {"gelvo3d_ui", ""},           {"licencia.txt", ""},    {"Bug_Report.txt", ""},
                 {"otro.gvf", ""}};
    for (auto c : cases)
        EXPECT_EQ(destination_subfolder(c.name), c.folder) << c.name;
}

TEST_F(ArchiveFileTest, UninstallerTailRoundTripAndDamage) {
    std::vector<std::uint8_t> stub(40960, 0xCC), program{'r', 'e', 'a', 'l'};
    auto tail = build_uninstaller_tail(stub.size(), program);
    std::vector<std::uint8_t> file = stub;
    file.insert(file.end(), tail.begin(), tail.end());
    write(file);
    EXPECT_TRUE(has_uninstall_marker(path));
    // The tail stores the stub length 18 bytes from the end. The program's size field starts at
    // 40960, so the program itself begins at 40964.
    EXPECT_EQ(get_u32(&file[file.size() - 18]), 40960u);
    EmbeddedProgram found;
    ASSERT_TRUE(read_embedded_program(path, found));
    EXPECT_EQ(found.offset, 40964u);
    EXPECT_EQ(found.size, 4u);

    auto bad = file; // declared program size runs into the trailer
    // Setting the size's low byte to 200 declares more bytes than lie between 40964 and the
    // trailer.
    bad[40960] = 200;
    write(bad);
    EXPECT_FALSE(read_embedded_program(path, found));
    // Dropping the last byte cuts the marker, so both the marker check and the program lookup
    // fail.
    write({file.begin(), file.end() - 1});
    EXPECT_FALSE(has_uninstall_marker(path));
    EXPECT_FALSE(read_embedded_program(path, found));
}

} // namespace
} // namespace setup
