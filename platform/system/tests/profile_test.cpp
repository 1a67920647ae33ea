// Private-profile files: strings, structures, file placement, damaged files.
#include <gtest/gtest.h>

#include <array>

#include "desktop_fixture.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/text.h"

using namespace platform;

using Profile = DesktopTest;

TEST_F(Profile, BareNamesLiveInTheWindowsFolderAndPathsTakeEitherSeparator) {
    // A bare file name resolves under the Windows special folder.
    EXPECT_EQ(profile_path("meshpeek.ini"), special_folder(SpecialFolder::Windows) + "/meshpeek.ini");
    // Backslashes in a full path become forward slashes.
    EXPECT_EQ(profile_path(root() + "\\cfg\\a.ini"), root() + "/cfg/a.ini");
    ASSERT_TRUE(write_profile_string("meshpeek.ini", "Stuff", "Z", std::string_view("7100.000000")));
    // A new file is written with CRLF line ends, the section header first, then key=value.
    EXPECT_EQ(read_file(special_folder(SpecialFolder::Windows) + "/meshpeek.ini"), "[Stuff]\r\nZ=7100.000000\r\n");
    std::string error;
    // A folder that does not exist makes the write fail and fills the optional error text.
    EXPECT_FALSE(write_profile_string(root() + "/no/such/folder/x.ini", "S", "K", std::string_view("v"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Profile, StringsRoundTripWithWindows1252Text) {
    const std::string name = "t.ini";
    const std::string spanish = cp1252_from_utf8("Año de diseño: 5 € — «Gelvo»");
    // Checks the conversion changed the bytes, so the round trip below uses single-byte text
    // rather than UTF-8.
    ASSERT_NE(spanish, "Año de diseño: 5 € — «Gelvo»");
    ASSERT_TRUE(write_profile_string(name, "Textos", "Título", std::string_view(spanish)));
    ASSERT_TRUE(write_profile_string(name, "Stuff", "Z", std::string_view("1.5")));
    ASSERT_TRUE(write_profile_string(name, "stuff", "z", std::string_view("2.5"))); // same key
    // An empty value is stored as a key with no text, which differs from a missing key.
    ASSERT_TRUE(write_profile_string(name, "Stuff", "Empty", std::string_view("")));

    EXPECT_EQ(get_profile_string(name, "Textos", "Título", "-"), spanish);
    // Case is ignored only for ASCII letters: "TÍTULO" and "Título" differ in a non-ASCII letter,
    // so the default "-" comes back.
    EXPECT_EQ(utf8_from_cp1252(get_profile_string(name, "textos", "TÍTULO", "-")), "-"); // non-ASCII case differs
    EXPECT_EQ(utf8_from_cp1252(get_profile_string(name, "TEXTOS", "Título", "-")), "Año de diseño: 5 € — «Gelvo»");
    // The lowercase write above replaced Z, so 2.5 is read whatever case the section is given in.
    EXPECT_EQ(get_profile_string(name, "STUFF", "Z", "7100"), "2.5");
    EXPECT_EQ(get_profile_string(name, "Stuff", "Missing", "7100.000000"), "7100.000000");
    // A file that does not exist gives the default, not an error.
    EXPECT_EQ(get_profile_string("absent.ini", "Stuff", "Z", "d"), "d");
    EXPECT_EQ(find_profile_string(name, "Stuff", "Empty"), std::optional<std::string>(""));
    EXPECT_EQ(find_profile_string(name, "Stuff", "Missing"), std::nullopt);
    // Sections and keys are listed in the order first written and keep their first spelling:
    // "Stuff" and "Z", not "stuff" and "z".
    EXPECT_EQ(profile_sections(name), (std::vector<std::string>{"Textos", "Stuff"}));
    EXPECT_EQ(profile_keys(name, "stuff"), (std::vector<std::string>{"Z", "Empty"}));

    // Writing no value (nullopt) removes the key.
    ASSERT_TRUE(write_profile_string(name, "Stuff", "Z", std::nullopt));
    EXPECT_EQ(profile_keys(name, "Stuff"), std::vector<std::string>{"Empty"});
    ASSERT_TRUE(delete_profile_section(name, "Textos"));
    EXPECT_EQ(profile_sections(name), std::vector<std::string>{"Stuff"});
}

TEST_F(Profile, HandWrittenLinesAreReadAndKept) {
    const std::string path = special_folder(SpecialFolder::Windows) + "/h.ini";
    const std::string original =
        "; settings\n[Window]\n  Window Pos =  \"quoted value\"  \nodd line\n\n[Other]\nk=v\n";
    write_file(path, original);
    // Spaces around the key and value are trimmed, surrounding double quotes are dropped, and the
    // key matches regardless of case.
    EXPECT_EQ(get_profile_string("h.ini", "Window", "window pos", ""), "quoted value");
    // A new key goes after the last line of its section, before the blank line, and takes the
    // file's LF endings; the comment and the odd line stay as they were.
    ASSERT_TRUE(write_profile_string("h.ini", "Window", "New", std::string_view("1")));
    // A section that does not exist is appended at the end, after a blank line.
    ASSERT_TRUE(write_profile_string("h.ini", "Added", "a", std::string_view("b")));
    EXPECT_EQ(read_file(path),
              "; settings\n[Window]\n  Window Pos =  \"quoted value\"  \nodd line\nNew=1\n\n[Other]\nk=v\n"
              "\n[Added]\na=b\n");
}

TEST_F(Profile, BadNamesAndValuesAreRefused) {
    // Each pair is a section and a key: an empty name, a ']' in the section, and '=', a newline or
    // a leading ';' in the key are all refused.
    const char* bad[][2] = {{"", "k"}, {"S", ""}, {"S]", "k"}, {"S", "a=b"}, {"S", "a\nb"}, {"S", ";k"}};
    for (auto& names : bad)
        EXPECT_FALSE(write_profile_string("b.ini", names[0], names[1], std::string_view("v"))) << names[1];
    EXPECT_FALSE(write_profile_string("b.ini", "S", "k", std::string_view("two\r\nlines")));
    // No refused write may create the file or leave a section in it.
    EXPECT_TRUE(profile_sections("b.ini").empty());
}

TEST_F(Profile, StructuresAreHexWithAChecksum) {
    const std::array<std::uint8_t, 4> small = {0x2C, 0x00, 0xFF, 0x01};
    ASSERT_TRUE(write_profile_struct("s.ini", "Window", "Small", small));
    // Each byte becomes two uppercase hex digits and one checksum byte follows, the low 8 bits of
    // the sum: 0x2C+0x00+0xFF+0x01 = 0x12C, written as 2C.
    EXPECT_EQ(get_profile_string("s.ini", "Window", "Small", ""), "2C00FF012C"); // sum 0x12C -> 2C

    std::array<std::uint8_t, 44> placement {};
    for (std::size_t i = 0; i < placement.size(); ++i)
        placement[i] = static_cast<std::uint8_t>(i * 37);
    ASSERT_TRUE(write_profile_struct("s.ini", "Window", "Window Pos", placement));
    std::array<std::uint8_t, 44> back {};
    ASSERT_TRUE(get_profile_struct("s.ini", "Window", "Window Pos", back));
    EXPECT_EQ(back, placement);

    // Wrong size, wrong checksum, bad digits, missing: refused, output untouched.
    const char* wrong[] = {"2C00FF0100", "2C00FF012D", "2C00FF01", "2C00FX012C"};
    // Filled with 9s so each refused read can be shown to leave the buffer untouched.
    std::array<std::uint8_t, 4> out = {9, 9, 9, 9};
    for (const char* text : wrong) {
        ASSERT_TRUE(write_profile_string("s.ini", "Window", "Small", std::string_view(text)));
        EXPECT_FALSE(get_profile_struct("s.ini", "Window", "Small", out)) << text;
    }
    EXPECT_FALSE(get_profile_struct("s.ini", "Window", "Missing", out));
    std::array<std::uint8_t, 3> shorter {};
    // A buffer of 3 bytes does not match the 44 stored, so the read is refused.
    EXPECT_FALSE(get_profile_struct("s.ini", "Window", "Window Pos", shorter));
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{9, 9, 9, 9}));
}

TEST_F(Profile, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int per_process = 30;
    auto writer = [](char tag) {
        return [tag] {
            for (int i = 0; i < per_process; ++i)
                if (!write_profile_string("c.ini", "Keys", std::string(1, tag) + std::to_string(i),
                                          std::string_view("v")))
                    return false;
            return true;
        };
    };
    // Two forked processes each add 30 distinct keys ("a0".."a29", "b0".."b29"); if one writer's
    // save overwrote the other's, keys would vanish and the count below would fall short of 60.
    pid_t a = start_child(writer('a'));
    pid_t b = start_child(writer('b'));
    ASSERT_TRUE(child_succeeded(a));
    ASSERT_TRUE(child_succeeded(b));
    EXPECT_EQ(profile_keys("c.ini", "Keys").size(), 2u * per_process);
}

TEST_F(Profile, DamagedFileIsKeptAsideAndSettingsStartAfresh) {
    const std::string folder = special_folder(SpecialFolder::Windows);
    // The first form keeps its NUL bytes because the string is built with an explicit length of
    // 14; the second has a 70000-character line.
    const std::string damaged[] = {
        std::string("[Stuff]\r\nZ=1\0\0\0\r\n", 14),
        "[Stuff]\nZ=" + std::string(70000, '9') + "\n",
    };
    for (const std::string& bytes : damaged) {
        // Removing the file and any kept copy from the previous round ensures exactly one kept
        // copy is found for this one.
        for (const std::string& old : files_starting(folder, "d.ini"))
            std::filesystem::remove(old);
        write_file(folder + "/d.ini", bytes);
        // A damaged file yields the default, not a partial value.
        EXPECT_EQ(get_profile_string("d.ini", "Stuff", "Z", "7100"), "7100");
        std::vector<std::string> notices = take_system_notices();
        ASSERT_EQ(notices.size(), 1u);
        std::vector<std::string> kept = files_starting(folder, "d.ini.damaged-");
        ASSERT_EQ(kept.size(), 1u);
        // The single notice must name the path of the copy that was set aside.
        EXPECT_NE(notices[0].find(kept[0]), std::string::npos) << notices[0];
        // The kept copy holds exactly the damaged bytes.
        EXPECT_EQ(read_file(kept[0]), bytes);
        ASSERT_TRUE(write_profile_string("d.ini", "Stuff", "Z", std::string_view("1")));
        EXPECT_EQ(get_profile_string("d.ini", "Stuff", "Z", ""), "1");
        // Once a fresh file is written, reading it raises no new notice.
        EXPECT_TRUE(take_system_notices().empty());
    }
}
