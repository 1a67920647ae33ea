// Registry: values, keys, persistence and concurrent writers, damaged files.
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "platform/folders.h"
#include "platform/registry.h"

using namespace platform;

namespace {

// Handles to the predefined roots, shared by the tests and by forked children.
const RegKey classes(RegRoot::ClassesRoot);
const RegKey machine(RegRoot::LocalMachine);

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in void functions; on
// failure a default-constructed key is returned.
RegKey create(const RegKey& parent, std::string_view path) {
    RegKey key;
    EXPECT_EQ(reg_create_key(parent, path, key), RegStatus::Ok) << path;
    return key;
}

// Any failure to open or query becomes "<missing>", so a test compares a single string.
std::string read_string(const RegKey& parent, std::string_view path, std::string_view name) {
    RegKey key;
    std::string text;
    if (reg_open_key(parent, path, key) != RegStatus::Ok || reg_query_string(key, name, text) != RegStatus::Ok)
        return "<missing>";
    return text;
}

} // namespace

using Registry = DesktopTest;

TEST_F(Registry, ValuesOfEveryTypeRoundTrip) {
    RegKey key = create(classes, "Gelvo_3D");
    const std::vector<std::uint8_t> zeros(4, 0), odd = {0x00, 0x5C, 0x22, 0x0A, 0xFF};
    // The length is given so the trailing NUL is kept; the query below drops it and returns 15
    // characters, while the raw value keeps all 16 bytes.
    std::string with_terminator("Gelvo 3D  V.1.0\0", 16);
    // The empty name is the key's default value.
    ASSERT_EQ(reg_set_string(key, "", "Gelvo 3D file"), RegStatus::Ok);
    ASSERT_EQ(reg_set_binary(key, "EditFlags", zeros), RegStatus::Ok);
    // A quote and backslash in the name, and NUL, backslash, quote, newline and 0xFF in the data,
    // exercise escaping on both sides.
    ASSERT_EQ(reg_set_binary(key, "Odd \"bytes\"\\", odd), RegStatus::Ok);
    ASSERT_EQ(reg_set_string(key, "DisplayName", with_terminator), RegStatus::Ok);
    // UTF-8 bytes for "ú" and a backslash must pass through unchanged.
    ASSERT_EQ(reg_set_string(key, "Path", "/home/j\xC3\xBAlia/Gelvo 3D\\gelvo3d.exe,0"), RegStatus::Ok);
    // A value with the top bit set shows all 32 bits are kept.
    ASSERT_EQ(reg_set_dword(key, "Count", 0xDEADBEEF), RegStatus::Ok);

    std::string text;
    std::vector<std::uint8_t> bytes;
    std::uint32_t n = 0;
    EXPECT_EQ(reg_query_string(key, "", text), RegStatus::Ok);
    EXPECT_EQ(text, "Gelvo 3D file");
    // Value names match regardless of case.
    EXPECT_EQ(reg_query_binary(key, "editflags", bytes), RegStatus::Ok);
    EXPECT_EQ(bytes, zeros);
    EXPECT_EQ(reg_query_binary(key, "Odd \"bytes\"\\", bytes), RegStatus::Ok);
    EXPECT_EQ(bytes, odd);
    EXPECT_EQ(reg_query_string(key, "DisplayName", text), RegStatus::Ok);
    EXPECT_EQ(text, "Gelvo 3D  V.1.0");
    RegValue raw;
    EXPECT_EQ(reg_query_value(key, "DisplayName", raw), RegStatus::Ok);
    EXPECT_EQ(raw.data.size(), 16u);
    EXPECT_EQ(reg_query_string(key, "Path", text), RegStatus::Ok);
    EXPECT_EQ(text, "/home/j\xC3\xBAlia/Gelvo 3D\\gelvo3d.exe,0");
    EXPECT_EQ(reg_query_dword(key, "Count", n), RegStatus::Ok);
    EXPECT_EQ(n, 0xDEADBEEF);

    // A binary value is not converted to text; the query reports WrongType.
    EXPECT_EQ(reg_query_string(key, "EditFlags", text), RegStatus::WrongType);
    EXPECT_EQ(reg_query_string(key, "Nothing", text), RegStatus::NotFound);

    std::vector<RegValue> values;
    ASSERT_EQ(reg_enum_values(key, values), RegStatus::Ok);
    std::vector<std::string> names;
    for (const RegValue& v : values)
        names.push_back(v.name);
    // Values are enumerated in the order they were first set.
    EXPECT_EQ(names, (std::vector<std::string>{"", "EditFlags", "Odd \"bytes\"\\", "DisplayName", "Path", "Count"}));
}

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    // Every missing key along the path is created.
    create(machine, "SOFTWARE\\Classes\\Gelvo_3D\\Shell\\open\\command");
    RegKey key;
    ASSERT_EQ(reg_open_key(machine, "software\\CLASSES\\gelvo_3d", key), RegStatus::Ok);
    // The full name uses the root's long name and each key's first spelling, not the spelling used
    // to open it.
    EXPECT_EQ(key.full_name(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Gelvo_3D");
    bool created = true;
    RegKey again;
    // created starts true so the check shows it is set to false when the key already exists.
    EXPECT_EQ(reg_create_key(key, "SHELL", again, &created), RegStatus::Ok);
    EXPECT_FALSE(created);
    std::vector<std::string> names;
    ASSERT_EQ(reg_enum_keys(key, names), RegStatus::Ok);
    EXPECT_EQ(names, std::vector<std::string>{"Shell"});
    ASSERT_EQ(reg_set_string(key, "Name", "a"), RegStatus::Ok);
    // Setting "NAME" replaces "Name" rather than adding a second value, and the first spelling
    // stays.
    ASSERT_EQ(reg_set_string(key, "NAME", "b"), RegStatus::Ok);
    std::vector<RegValue> values;
    ASSERT_EQ(reg_enum_values(key, values), RegStatus::Ok);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "Name");
}

TEST_F(Registry, DeletingKeysAndSubtrees) {
    RegKey app = create(classes, "Gelvo_3D");
    create(app, "DefaultIcon");
    RegKey command = create(app, "Shell\\open\\command");
    ASSERT_EQ(reg_set_string(command, "", "/opt/g/gelvo3d.exe %1"), RegStatus::Ok);
    // A sibling whose name begins the same shows that deleting "Gelvo_3D" does not also catch
    // "Gelvo_3DX".
    create(classes, "Gelvo_3DX"); // a sibling whose name starts the same

    // A plain delete refuses a key that still has subkeys.
    EXPECT_EQ(reg_delete_key(classes, "Gelvo_3D"), RegStatus::HasSubkeys);
    EXPECT_EQ(reg_delete_key(app, "DefaultIcon"), RegStatus::Ok);
    EXPECT_EQ(reg_delete_key(app, "DefaultIcon"), RegStatus::NotFound);
    // A tree delete matches the name regardless of case and removes every subkey and value below
    // it.
    EXPECT_EQ(reg_delete_tree(classes, "GELVO_3D"), RegStatus::Ok);

    RegKey gone;
    EXPECT_EQ(reg_open_key(classes, "Gelvo_3D", gone), RegStatus::NotFound);
    // A handle to a deleted key fails with NotFound instead of bringing the key back.
    EXPECT_EQ(reg_set_string(command, "", "x"), RegStatus::NotFound); // stale handle
    EXPECT_EQ(reg_open_key(classes, "Gelvo_3DX", gone), RegStatus::Ok);
    EXPECT_EQ(reg_delete_tree(classes, "Gelvo_3D"), RegStatus::NotFound);
    // An empty path is refused, so the call cannot delete the handle's own key.
    EXPECT_EQ(reg_delete_key(classes, ""), RegStatus::InvalidName);

    RegKey root_key = create(classes, "Other\\Child");
    // The handle from create is replaced by one for "Other", the parent of Child.
    ASSERT_EQ(reg_open_key(classes, "Other", root_key), RegStatus::Ok);
    ASSERT_EQ(reg_set_string(root_key, "v", "1"), RegStatus::Ok);
    // An empty path removes everything under the key but leaves the key itself open and usable.
    EXPECT_EQ(reg_delete_tree(root_key, ""), RegStatus::Ok); // empties, keeps the key
    std::vector<std::string> names;
    std::vector<RegValue> values;
    EXPECT_EQ(reg_enum_keys(root_key, names), RegStatus::Ok);
    EXPECT_EQ(reg_enum_values(root_key, values), RegStatus::Ok);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(values.empty());
}

TEST_F(Registry, BadNamesAndHandlesAreRefused) {
    RegKey key;
    // A default-constructed RegKey is not a valid handle.
    EXPECT_EQ(reg_open_key(RegKey(), "x", key), RegStatus::InvalidHandle);
    // A 256-character key name is refused, and so is a name holding a NUL byte.
    EXPECT_EQ(reg_create_key(classes, std::string(256, 'k'), key), RegStatus::InvalidName);
    EXPECT_EQ(reg_create_key(classes, std::string("a\0b", 3), key), RegStatus::InvalidName);
    key = create(classes, "k");
    // A 16384-character value name is refused.
    EXPECT_EQ(reg_set_string(key, std::string(16384, 'v'), "x"), RegStatus::InvalidName);
    std::vector<std::uint8_t> huge((1 << 20) + 1);
    // One byte over 1 << 20 (1048576 bytes) is rejected as TooLarge.
    EXPECT_EQ(reg_set_binary(key, "big", huge), RegStatus::TooLarge);
}

TEST_F(Registry, FreshDesktopKnowsItsSpecialFolders) {
    // A fresh registry already holds the special folder paths under the usual Explorer and
    // CurrentVersion keys.
    EXPECT_EQ(read_string(RegKey(RegRoot::CurrentUser),
                          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs"),
              special_folder(SpecialFolder::Programs));
    EXPECT_EQ(read_string(machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"),
              special_folder(SpecialFolder::ProgramFiles));
}

TEST_F(Registry, ChangesPersistAcrossProcesses) {
    // The child writes and exits before the parent reads, so the value must have reached the
    // shared file rather than just the child's memory.
    pid_t writer = start_child([] {
        RegKey key;
        return reg_create_key(classes, ".gvf", key) == RegStatus::Ok &&
               reg_set_string(key, "", "Gelvo_3D") == RegStatus::Ok;
    });
    ASSERT_TRUE(child_succeeded(writer));
    EXPECT_EQ(read_string(classes, ".gvf", ""), "Gelvo_3D");

    // The deletion made by the parent must be visible to a new child process.
    ASSERT_EQ(reg_delete_key(classes, ".gvf"), RegStatus::Ok);
    pid_t reader = start_child([] {
        RegKey key;
        return reg_open_key(classes, ".gvf", key) == RegStatus::NotFound;
    });
    EXPECT_TRUE(child_succeeded(reader));
}

TEST_F(Registry, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int per_process = 40;
    // Created before forking, so both children open an existing key.
    create(classes, "Shared");
    auto writer = [](char tag) {
        return [tag] {
            for (int i = 0; i < per_process; ++i) {
                std::string name = std::string(1, tag) + std::to_string(i);
                RegKey key, shared;
                // Each round adds one key under Keys and one value under Shared, so a lost update
                // in either shows up as fewer than 80 names or values.
                if (reg_create_key(classes, "Keys\\" + name, key) != RegStatus::Ok ||
                    reg_open_key(classes, "Shared", shared) != RegStatus::Ok ||
                    reg_set_string(shared, name, name) != RegStatus::Ok)
                    return false;
            }
            return true;
        };
    };
    pid_t a = start_child(writer('a'));
    pid_t b = start_child(writer('b'));
    ASSERT_TRUE(child_succeeded(a));
    ASSERT_TRUE(child_succeeded(b));

    RegKey keys, shared;
    std::vector<std::string> names;
    std::vector<RegValue> values;
    ASSERT_EQ(reg_open_key(classes, "Keys", keys), RegStatus::Ok);
    ASSERT_EQ(reg_open_key(classes, "Shared", shared), RegStatus::Ok);
    ASSERT_EQ(reg_enum_keys(keys, names), RegStatus::Ok);
    ASSERT_EQ(reg_enum_values(shared, values), RegStatus::Ok);
    EXPECT_EQ(names.size(), 2u * per_process);
    EXPECT_EQ(values.size(), 2u * per_process);
    // Concurrent writing must never be taken for a damaged file.
    EXPECT_TRUE(take_system_notices().empty());
}

TEST_F(Registry, DamagedFileIsKeptAsideAndAFreshOneStarts) {
    // The first line a well-formed registry file begins with.
    const std::string header = "gelvo-registry 1\n";
    // Each entry breaks one rule: a foreign header, a value before any key, an unknown root, an
    // unterminated string, a non-hex digit, the short dword 123, an unknown escape \q, a bad
    // %-escape with no closing bracket, an empty name between backslashes, a line that is not a
    // value, and raw binary.
    const std::string damaged[] = {
        "REGEDIT\n[HKEY_CLASSES_ROOT\\x]\n",
        header + "@=\"value before any key\"\n",
        header + "[HKEY_NOWHERE\\x]\n",
        header + "[HKEY_CLASSES_ROOT\\x]\n\"v\"=\"unterminated\n",
        header + "[HKEY_CLASSES_ROOT\\x]\n\"v\"=hex:0g\n",
        header + "[HKEY_CLASSES_ROOT\\x]\n\"v\"=dword:123\n",
        header + "[HKEY_CLASSES_ROOT\\x]\n\"v\"=\"\\q\"\n",
        header + "[HKEY_CLASSES_ROOT\\x%4\n",
        header + "[HKEY_CLASSES_ROOT\\\\x]\n",
        header + "[HKEY_CLASSES_ROOT\\x]\ngarbage\n",
        std::string("\x00\x01\x02\xFF", 4),
    };
    for (const std::string& bytes : damaged) {
        // A fresh root each round keeps the kept copy and the new file of one case from mixing
        // with another's.
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        write_file(registry_file_path(), bytes);

        RegKey key;
        // A damaged file is read as an empty registry, so key x is not found.
        EXPECT_EQ(reg_open_key(classes, "x", key), RegStatus::NotFound) << bytes;
        std::vector<std::string> notices = take_system_notices();
        ASSERT_EQ(notices.size(), 1u) << bytes;
        EXPECT_NE(notices[0].find("damaged"), std::string::npos) << notices[0];
        std::vector<std::string> kept = files_starting(root(), "registry.txt.damaged-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(notices[0].find(kept[0]), std::string::npos) << notices[0];
        EXPECT_EQ(read_file(kept[0]), bytes);

        // After the damage is reported, writing starts a new file normally.
        key = create(classes, "after");
        EXPECT_EQ(reg_set_string(key, "", "ok"), RegStatus::Ok);
        EXPECT_EQ(read_string(classes, "after", ""), "ok");
        EXPECT_TRUE(take_system_notices().empty());
    }
}

TEST_F(Registry, HandWrittenFileIsRead) {
    // A hand-written file with CRLF ends, a comment and a blank line: %25 in a key name is read as
    // '%', \x09 as a tab, and hex(7) as data with raw type 7.
    write_file(registry_file_path(),
               "gelvo-registry 1\r\n; hand-written\r\n\r\n[HKEY_USERS\\100%25 sure\\c]\r\n"
               "@=\"d\\x09e\"\r\n\"n\"=hex(7):41,00\r\n");
    RegKey key;
    // Both the path and the root's key names are matched regardless of case.
    ASSERT_EQ(reg_open_key(RegKey(RegRoot::Users), "100% SURE\\C", key), RegStatus::Ok);
    RegValue value;
    ASSERT_EQ(reg_query_value(key, "", value), RegStatus::Ok);
    EXPECT_EQ(std::string(value.data.begin(), value.data.end()), "d\te");
    ASSERT_EQ(reg_query_value(key, "n", value), RegStatus::Ok);
    EXPECT_EQ(static_cast<std::uint32_t>(value.type), 7u);
    EXPECT_EQ(value.data, (std::vector<std::uint8_t>{0x41, 0x00}));
    EXPECT_TRUE(take_system_notices().empty());
}
