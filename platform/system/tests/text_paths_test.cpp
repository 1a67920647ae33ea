// Code-page conversion, path texts, short aliases and the version query.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/notices.h"
#include "platform/paths.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/version.h"

using namespace platform;

// Each pair is checked in both directions, so each must be an exact inverse. The bytes 0x80–0x9F
// that CP1252 gives to symbols (€, …, ™, Ÿ) map to those characters, not to C1 controls. The
// embedded NUL is built with an explicit length so the string is not cut at it.
TEST(Text, Cp1252ToUtf8AndBack) {
    struct Case {
        std::string cp1252, utf8;
    };
    const Case cases[] = {
        {"Gelvo 3D", "Gelvo 3D"},
        {"Dise\xF1o \xE1rbol", "Diseño árbol"},
        {"\x80 \x85 \x99 \x9F", "€ … ™ Ÿ"},
        {"\xBF Desea continuar ?", "¿ Desea continuar ?"},
        {"\xFF\xA0", "ÿ\u00A0"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        // The five undefined bytes become the C1 controls of their number.
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_from_cp1252(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(cp1252_from_utf8(c.utf8), c.cp1252) << c.utf8;
    }
}

// Builds one string of all 256 byte values in order, NUL and the five undefined bytes included.
// CP1252 to UTF-8 and back must give it unchanged, so no byte may turn into the replacement.
TEST(Text, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(cp1252_from_utf8(utf8_from_cp1252(all)), all);
}

// As the cases show, malformed input costs one replacement per bad byte: a lone C3 gives one '?',
// the overlong pair two, the surrogate three and the value past U+10FFFF four. A well-formed
// character outside CP1252 costs one per character, whether it takes three bytes or four.
TEST(Text, UnencodableAndMalformedUtf8BecomeTheReplacement) {
    struct Case {
        std::string utf8, cp1252;
    };
    const Case cases[] = {
        {"日本", "??"},
        {"a\u0080b", "a?b"},           // C1 control whose byte is taken by €
        {"\xC3", "?"},                 // truncated sequence
        {"\xC3\x28", "?("},            // bad continuation
        {"\xC0\xAF", "??"},            // overlong '/'
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"😀x", "?x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp1252_from_utf8(c.utf8), c.cp1252) << c.cp1252;
    // The optional second argument replaces the default '?'.
    EXPECT_EQ(cp1252_from_utf8("日", '_'), "_");
    EXPECT_TRUE(cp1252_can_encode("Año € ™"));
    // False both for a character outside CP1252 and, on the next line, for malformed UTF-8 such as
    // a lone lead byte.
    EXPECT_FALSE(cp1252_can_encode("日"));
    EXPECT_FALSE(cp1252_can_encode("\xC3"));
}

// Both slash and backslash act as separators, runs of them collapse to one, and a trailing one is
// dropped. A leading backslash gives a relative path, a leading slash keeps it absolute, and "/"
// and "" come back unchanged.
TEST(Paths, ClassicTextsBecomeNativePaths) {
    struct Case {
        const char* in;
        const char* native;
    };
    const Case cases[] = {
        {"\\help\\gelvo3d.hlp", "help/gelvo3d.hlp"},
        {"help/gelvo3d.hlp", "help/gelvo3d.hlp"},
        {"/opt/Gelvo 3D\\gelvo3d.exe", "/opt/Gelvo 3D/gelvo3d.exe"},
        {"/opt//x\\\\y\\", "/opt/x/y"},
        {"\\Gelvo 3D\\Uninstall\\", "Gelvo 3D/Uninstall"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(native_path(c.in), c.native) << c.in;
}

TEST(Paths, JoinFolderAndFileName) {
    // The file part is normalised as in native_path, so its leading backslash is not a root and it
    // is appended to the folder.
    EXPECT_EQ(join_path("/opt/g3d", "\\help\\gelvo3d.hlp"), "/opt/g3d/help/gelvo3d.hlp");
    EXPECT_EQ(join_path("/opt/g3d\\", "Bug_Report.txt"), "/opt/g3d/Bug_Report.txt");
    // An empty folder gives just the file; an empty file gives just the folder.
    EXPECT_EQ(join_path("", "\\a"), "a");
    EXPECT_EQ(join_path("/opt", ""), "/opt");
    // Everything after the last separator of either kind is dropped, the ",0" tail with it. A bare
    // name has an empty folder.
    EXPECT_EQ(folder_of("/opt/Gelvo 3D\\gelvo3d.exe,0"), "/opt/Gelvo 3D");
    EXPECT_EQ(folder_of("gelvo3d.exe"), "");
    EXPECT_EQ(file_name_of("C:/models\\mano.gvf"), "mano.gvf");
    EXPECT_TRUE(is_absolute_path("/x"));
    // Only a leading slash counts as absolute, matching native_path, which turns a leading
    // backslash into a relative path.
    EXPECT_FALSE(is_absolute_path("\\x"));
}

// Names that already fit are only upper-cased. Otherwise spaces and dots in the base are dropped
// and it is cut to six characters plus "~1": "Gelvo 3D Help" gives GELVO3. Only the last extension
// is kept, cut to three characters. '+' becomes '_'. A name that needed a substitution or a
// shorter extension also gets "~1", even with a short base like A_B. A leading-dot name gets no
// extension.
TEST(ShortNames, AliasesFollowTheEightThreeRules) {
    struct Case {
        const char* name;
        const char* alias;
    };
    const Case cases[] = {
        {"gelvo3d_ui.exe", "GELVO3~1.EXE"},
        {"README.TXT", "README.TXT"},
        {"readme.txt", "README.TXT"},
        {"Gelvo 3D Help.LNK", "GELVO3~1.LNK"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"a+b.html", "A_B~1.HTM"},
        {".profile", "PROFIL~1"},
        {"notes", "NOTES"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(short_name_alias(c.name), c.alias) << c.name;
}

// With the variable unset the query reports NT 4.0 build 1381. The variable overrides this as a
// platform word, in any case, then major.minor and an optional build, which reads as 0 when
// absent. An unknown word or trailing text keeps the default and posts exactly one system notice.
TEST(Version, DefaultIsNtFourAndTestsCanOverride) {
    struct Case {
        const char* env;
        WindowsPlatform platform;
        unsigned major, minor, build;
        bool notice;
    };
    const Case cases[] = {
        {nullptr, WindowsPlatform::WindowsNT, 4, 0, 1381, false},
        {"nt 3.51", WindowsPlatform::WindowsNT, 3, 51, 0, false},
        {"NT 5.0.2195", WindowsPlatform::WindowsNT, 5, 0, 2195, false},
        {"9x 4.10", WindowsPlatform::Windows9x, 4, 10, 0, false},
        {"win32s 3.1", WindowsPlatform::Win32s, 3, 1, 0, false},
        {"vista", WindowsPlatform::WindowsNT, 4, 0, 1381, true},
        {"nt 4.0 extra", WindowsPlatform::WindowsNT, 4, 0, 1381, true},
    };
    for (const Case& c : cases) {
        if (c.env)
            setenv("GELVO_WINDOWS_VERSION", c.env, 1);
        else
            unsetenv("GELVO_WINDOWS_VERSION");
        // Drains notices left by earlier cases, so the count checked after the query belongs to
        // this case alone.
        take_system_notices();
        WindowsVersion v = windows_version();
        EXPECT_EQ(v.platform, c.platform) << (c.env ? c.env : "default");
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);
        EXPECT_EQ(v.build, c.build);
        EXPECT_EQ(take_system_notices().size(), c.notice ? 1u : 0u);
    }
    // Clears the override so later tests in the same process get the default.
    unsetenv("GELVO_WINDOWS_VERSION");
}
