// gelvo3d_es driven through the headless script as a user would: the files,
// registry values and shortcuts it leaves, and everything it refuses.
#include "install_location.h"
#include "installer.h"
#include "installer_dialogs.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "setup_fixture.h"

namespace setup::test {
namespace {

using platform::RegKey;
using platform::RegRoot;
using platform::RegStatus;
using EK = platform::headless::EventKind;

// The caption and text joined by "|", as box_texts() formats every box. It is the one box expected
// whenever the installer cannot use its own archive: after a read error it gave up on, when
// started from a folder without the archive, or when an entry is refused.
const char* const kDamagedBox =
    "Error en la instalación.|Ha ocurrido un error al leer el archivo de instalación.\n\nEs posible que el archivo "
    "esté dañado o que, si descargó el programa vía módem, hubiese problemas durante la transferencia.\nDescárgelo "
    "de nuevo y vuelva a intentarlo.";

// Gives the default (unnamed) value of the key at path, or the "<missing>" sentinel when the key
// cannot be opened. This lets a check tell an absent key from one whose default is the empty
// string, as Shell and Shell\open are expected to be.
std::string reg_default(RegRoot root, const std::string& path) {
    RegKey key;
    std::string value = "<missing>";
    if (platform::reg_open_key(RegKey(root), path, key) == RegStatus::Ok)
        platform::reg_query_string(key, "", value);
    return value;
}

// Adds to SetupTest the standard scripted answers and checks of the three things an install leaves
// behind: the files, the registry values and the Start Menu shortcuts.
class InstallerTest : public SetupTest {
protected:
    // A new user's answers: Yes, Continuar, Continuar on the proposed folder, Ok.
    void script_whole_install() {
        // The welcome is a message box, so its answer is queued with answer_box. Each later
        // when_idle_click acts on whichever dialog is on top at the next idle point, so the three
        // clicks meet the licence, the folder and the completion dialogs in turn.
        script().answer_box(platform::IdYes);
        when_idle_click(platform::IdOk);
        when_idle_click(platform::IdOk);
        when_idle_click(platform::IdOk);
    }
    // Checks only three marks: the install folder, the .gvf class key and the Start Menu group. A
    // half-finished install that left any one of them makes this false.
    bool wrote_nothing() const {
        return !fs::exists(install) && reg_default(RegRoot::ClassesRoot, ".gvf") == "<missing>" &&
               !fs::exists(root / "Windows/Start Menu/Programs/Gelvo 3D");
    }
    // Each file is expected at install/destination_subfolder(name)/name, for example
    // help/gelvo3d.hlp and modelos/mano.gvf, and must match byte for byte. An empty archived file
    // therefore still has to exist, with size 0.
    void expect_installed(const std::vector<ArchiveFile>& files) {
        for (const ArchiveFile& f : files) {
            fs::path where = install / destination_subfolder(f.name) / f.name;
            ASSERT_TRUE(fs::is_regular_file(where)) << where;
            EXPECT_EQ(read_all(where), std::string(f.data.begin(), f.data.end())) << f.name;
        }
    }
    void expect_registered() {
        const std::string d = install.string();
        // The loop runs twice. With "" it reads HKEY_CLASSES_ROOT directly; with
        // "SOFTWARE\\Classes\\" it reads the same keys under LocalMachine. The installer has to
        // write both copies.
        for (const std::string base : {"", "SOFTWARE\\Classes\\"}) {
            RegRoot r = base.empty() ? RegRoot::ClassesRoot : RegRoot::LocalMachine;
            EXPECT_EQ(reg_default(r, base + ".gvf"), "Gelvo_3D");
            EXPECT_EQ(reg_default(r, base + "Gelvo_3D"), "Gelvo 3D file");
            // The install folder is recovered later from this "<folder>/gelvo3d,0" value.
            // register_folder in the uninstaller tests writes the same form to point the
            // uninstaller elsewhere.
            EXPECT_EQ(reg_default(r, base + "Gelvo_3D\\DefaultIcon"), d + "/gelvo3d,0");
            EXPECT_EQ(reg_default(r, base + "Gelvo_3D\\Shell"), "");
            EXPECT_EQ(reg_default(r, base + "Gelvo_3D\\Shell\\open"), "");
            EXPECT_EQ(reg_default(r, base + "Gelvo_3D\\Shell\\open\\command"), d + "/gelvo3d %1");
            RegKey type;
            std::vector<std::uint8_t> flags;
            ASSERT_EQ(platform::reg_open_key(RegKey(r), base + "Gelvo_3D", type), RegStatus::Ok);
            ASSERT_EQ(platform::reg_query_binary(type, "EditFlags", flags), RegStatus::Ok);
            // EditFlags must be a binary value of exactly four zero bytes, not a string or a
            // number.
            EXPECT_EQ(flags, std::vector<std::uint8_t>(4, 0));
        }
        RegKey un;
        ASSERT_EQ(platform::reg_open_key(RegKey(RegRoot::LocalMachine),
                                         "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gelvo_3D", un),
                  RegStatus::Ok);
        platform::RegValue name;
        ASSERT_EQ(platform::reg_query_value(un, "DisplayName", name), RegStatus::Ok);
        // 16 is the byte count of "Gelvo 3D  V.1.0": 15 characters, including the double space,
        // plus the terminating NUL. This checks that the stored value includes its terminator.
        EXPECT_EQ(name.data.size(), 16u);
        std::string text;
        platform::reg_query_string(un, "DisplayName", text);
        EXPECT_EQ(text, "Gelvo 3D  V.1.0");
        platform::reg_query_string(un, "UninstallString", text);
        EXPECT_EQ(text, d + "/gelvo3d_ui");
    }
    void expect_shortcuts() {
        const fs::path group = root / "Windows/Start Menu/Programs/Gelvo 3D";
        const std::string d = install.string();
        // Each case pairs a .LNK path with the target, description and working folder it must
        // hold. The fourth ShellLink field is filled in but never compared.
        struct {
            fs::path link;
            platform::ShellLink want;
        } cases[] = {
            {group / "Gelvo 3D.LNK", {d + "/gelvo3d", "Gelvo 3D V.1.0", d + "/", ""}},
            {group / "Gelvo 3D Help.LNK", {d + "/help/gelvo3d.hlp", "Ayuda de Gelvo 3D V.1.0", d + "/help/", ""}},
            {group / "Uninstall/Uninstall Gelvo 3D.LNK",
             {d + "/gelvo3d_ui", "Desinstalaci\xF3n de Gelvo 3D V.1.0", d + "/", ""}},
        };
        for (const auto& c : cases) {
            auto link = platform::read_shell_link(c.link.string());
            ASSERT_TRUE(link) << c.link;
            EXPECT_EQ(link->target, c.want.target);
            EXPECT_EQ(link->description, c.want.description);
            EXPECT_EQ(link->working_folder, c.want.working_folder);
        }
    }
};

// The whole installer as built, archive and all, into a fresh desktop.
TEST_F(InstallerTest, PackedInstallerInstallsEverythingAndTheModellerFindsItsFolder) {
    // The real packed installer from the build tree, not a fixture archive, so this test needs the
    // gelvo3d_es target built first.
    const fs::path packed = fs::path(GELVO_BINARY_DIR) / "setup/packed/gelvo3d_es";
    ASSERT_TRUE(fs::exists(packed)) << "build the gelvo3d_es target first";
    // Copied into download, which SetUp made the current folder. The installer finds its archive
    // there, as StartedFromAnotherFolderReportsTheDamagedFile shows.
    fs::copy_file(packed, download / "gelvo3d_es");
    ArchiveIndex index;
    // The expected contents are taken independently of the installer: the index comes from the
    // copy, and each payload is sliced from the packed file's own bytes at data_offset for size
    // bytes.
    ASSERT_EQ(read_archive_index((download / "gelvo3d_es").string(), index), ArchiveError::None);
    std::vector<ArchiveFile> files;
    std::string whole = read_all(packed);
    for (const ArchiveEntry& e : index.entries)
        files.push_back({e.name, bytes_of(whole.substr(e.data_offset, e.size))});
    std::vector<std::string> names;
    for (const ArchiveFile& f : files)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"gelvo3d", "gelvo3d_ui", "gelvo3d.hlp", "gelvo3d.cnt", "mano.gvf",
                                               "dino.gvf", "alien.gvf", "licencia.txt", "Bug_Report.txt"}));

    script_whole_install();
    // Throughout these tests the installer returns 0 after a finished install and 1 after any
    // refusal or cancel.
    EXPECT_EQ(run_installer(), 0);
    EXPECT_EQ(script().log_of(EK::Dialog),
              (std::vector<std::string>{" Licencia de usuario", " Carpeta de destino", " Instalando archivos",
                                        " Registrando...", " Creando accesos directos...", " Instalación completada"}));
    // The welcome is the only box. Every other step of a clean install is a dialog and appears in
    // the Dialog log instead.
    EXPECT_EQ(box_texts().size(), 1u); // the welcome question only
    expect_installed(files);
    EmbeddedProgram uninstaller;
    // The installed gelvo3d_ui must carry a readable embedded program and keep its execute bit,
    // because the relaunch stub extracts and starts that program.
    EXPECT_TRUE(read_embedded_program((install / "gelvo3d_ui").string(), uninstaller));
    EXPECT_GT(uninstaller.size, 0u);
    EXPECT_NE(fs::status(install / "gelvo3d_ui").permissions() & fs::perms::owner_exec, fs::perms::none);
    expect_registered();
    expect_shortcuts();

    // The keys the modeller reads at start-up lead to the install folder and
    // to the help and bug-report files beside it.
    auto folder = registered_install_folder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, install.string());
    EXPECT_TRUE(fs::exists(platform::join_path(*folder, "help/gelvo3d.hlp")));
    EXPECT_TRUE(fs::exists(platform::join_path(*folder, "Bug_Report.txt")));
    // Deleting the ClassesRoot Gelvo_3D tree still leaves the LocalMachine copy under
    // SOFTWARE\Classes, which is enough for the lookup to succeed.
    platform::reg_delete_tree(RegKey(RegRoot::ClassesRoot), "Gelvo_3D");
    EXPECT_EQ(registered_install_folder(), install.string()); // the second key alone will do
}

TEST_F(InstallerTest, SmallAndEmptyFilesCopyExactlyIntoTheirFolders) {
    // small_payload's sizes sit around the 50-byte copy block: 0, 49, 50, 51, 100 and 1234 bytes.
    // This covers an empty file, a file shorter than one block, exact multiples of a block, and a
    // partial last block.
    auto files = small_payload();
    write_installer(files);
    script_whole_install();
    ASSERT_EQ(run_installer(), 0);
    expect_installed(files);
    // The empty help file is still created, at size 0.
    EXPECT_EQ(fs::file_size(install / "help/gelvo3d.hlp"), 0u);
    expect_registered();
    expect_shortcuts();
}

TEST_F(InstallerTest, LicenceShowsTheArchivedTextAndBrowseChangesTheFolder) {
    write_installer(small_payload());
    const fs::path chosen = root / "elsewhere" / "G3D";
    std::string licence_shown;
    script().answer_box(platform::IdYes);
    // Reads the licence control while the licence dialog is on top, before Continuar dismisses it.
    script().when_idle([&] {
        licence_shown = top_dialog()->item_text(ctl::LicenseText);
        click(platform::IdOk);
    });
    // The folder answer is queued before Browse is clicked, so the folder picker returns chosen.
    // The following Ok then accepts the edited folder.
    script().answer_folder(chosen.string());
    script().when_idle([] {
        click(ctl::Browse);
        click(platform::IdOk);
    });
    when_idle_click(platform::IdOk);
    ASSERT_EQ(run_installer(), 0);
    // The archived text has \r\n and a single byte \xED, but the control shows \n and the two
    // bytes \xC3\xAD. The licence is therefore converted on its way to the dialog rather than
    // shown raw.
    EXPECT_EQ(licence_shown, "Licencia de prueba\nSegunda l\xC3\xADnea");
    EXPECT_TRUE(fs::exists(chosen / "modelos/mano.gvf"));
    EXPECT_EQ(registered_install_folder(), chosen.string());
    // The proposed default folder is never created when another one is chosen.
    EXPECT_FALSE(fs::exists(install));
}

TEST_F(InstallerTest, CancelDuringTheCopyLeavesNothing) {
    write_installer(small_payload());
    script().answer_box(platform::IdYes);
    when_idle_click(platform::IdOk);
    when_idle_click(platform::IdOk);
    InstallerOptions options;
    bool pressed = false;
    // on_block is called for each copied block with the entry index and the bytes done in that
    // entry. In small_payload, index 4 is mano.gvf. The pressed flag makes Cancel happen once,
    // even if the hook sees that point again.
    options.on_block = [&](std::size_t entry, std::uint64_t done) {
        if (entry == 4 && done == 50 && !pressed) { // inside mano.gvf, after three whole files
            pressed = true;
            click(platform::IdCancel);
        }
    };
    // No idle click is queued for the completion dialog, because the cancel means it is never
    // reached.
    EXPECT_EQ(run_installer(options), 1);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(wrote_nothing());
    EXPECT_FALSE(fs::exists(root / "Program Files/Gelvo 3D"));
    EXPECT_TRUE(fs::exists(root / "Program Files")); // the folder we did not make stays
}

// The expected boxes are: [0] the welcome, [1] the read error answered Retry, [2] the same error
// answered Cancel, and [3] the damaged-archive box answered Ok.
TEST_F(InstallerTest, ArchiveReadFailureOffersRetryThenReportsTheDamagedFile) {
    // Bigger than any read-ahead, so that the shrinking is seen.
    write_installer({{"gelvo3d", std::vector<std::uint8_t>(100000, 7)}, {"licencia.txt", bytes_of("x")}});
    script().answer_box(platform::IdYes);
    when_idle_click(platform::IdOk);
    when_idle_click(platform::IdOk);
    script().answer_box(platform::IdRetry);
    script().answer_box(platform::IdCancel);
    script().answer_box(platform::IdOk);
    InstallerOptions options;
    // The hook runs for every block of entry 0. Every call after the first truncates to the same
    // 200 bytes again, so the archive stays short for the retry too.
    options.on_block = [&](std::size_t entry, std::uint64_t) { // the archive shrinks under the installer
        if (entry == 0)
            fs::resize_file(download / "gelvo3d_es", 200);
    };
    EXPECT_EQ(run_installer(options), 1);
    auto boxes = box_texts();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1], "Error|Ha ocurrido un error al leer el archivo.");
    EXPECT_EQ(boxes[2], boxes[1]);
    EXPECT_EQ(boxes[3], kDamagedBox);
    EXPECT_TRUE(wrote_nothing());
}

TEST_F(InstallerTest, StartedFromAnotherFolderReportsTheDamagedFile) {
    write_installer(small_payload());
    fs::create_directories(root / "other");
    // The archive exists only in download. From root/other the installer cannot find it and fails
    // before the welcome, so the one box is answered Ok and no dialog is logged.
    fs::current_path(root / "other");
    script().answer_box(platform::IdOk);
    EXPECT_EQ(run_installer(), 1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{kDamagedBox});
    EXPECT_TRUE(script().log_of(EK::Dialog).empty());
    EXPECT_TRUE(wrote_nothing());
}

// Each case holds one bad entry, sometimes after a good first entry, gelvo3d. The whole archive
// must be refused before any file is written, including the good one.
TEST_F(InstallerTest, RefusedArchiveNamesAndSizesWriteNothing) {
    struct Case {
        const char* what;
        std::vector<ArchiveFile> files;
        std::uint32_t declared_size = 0; // when set, the last entry claims this size
    } cases[] = {
        {"parent path", {{"gelvo3d", {1}}, {"../../escape", {2}}}},
        {"absolute-looking", {{"gelvo3d", {1}}, {"/tmp/escape", {2}}}},
        {"backslash", {{"gelvo3d", {1}}, {"..\\escape", {2}}}},
        {"dot dot", {{"..", {}}}},
        {"dot, the folder itself", {{"gelvo3d", {1}}, {".", {2}}}},
        {"empty", {{"gelvo3d", {1}}, {"", {2}}}},
        {"size past the archive", {{"gelvo3d", {1, 2, 3}}}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string program = "installer program bytes";
        // The archive is built knowing the length of the program bytes that precede it in the
        // file, exactly as write_installer lays it out.
        auto archive = build_archive(program.size(), c.files);
        if (c.declared_size) {
            // For the single-entry case, the offset skips two 4-byte fields and the 7-byte name
            // "gelvo3d", so at = 15. Bytes 15..18 then receive 1000 least significant byte first:
            // 0xE8, 0x03, 0, 0.
            std::size_t at = 4 + 4 + c.files.back().name.size();
            for (int i = 0; i < 4; ++i)
                archive[at + i] = std::uint8_t(c.declared_size >> (8 * i));
        }
        write_all(download / "gelvo3d_es", program + std::string(archive.begin(), archive.end()));
        // Boxes accumulate across runs, so the log is cleared each iteration before box_texts() is
        // compared.
        script().clear_log();
        script().answer_box(platform::IdOk);
        EXPECT_EQ(run_installer(), 1);
        EXPECT_EQ(box_texts(), std::vector<std::string>{kDamagedBox});
        EXPECT_TRUE(wrote_nothing());
        EXPECT_FALSE(fs::exists(root / "escape"));
        // /tmp/escape is a real absolute path outside the test root, so a name that escaped would
        // be seen here.
        EXPECT_FALSE(fs::exists("/tmp/escape"));
    }
}

// The reported platform version comes from GELVO_WINDOWS_VERSION. An unsupported version ends with
// the error box before the welcome. A supported one reaches the welcome, answered No, so both
// kinds exit with 1 after exactly one box.
TEST_F(InstallerTest, UnsupportedWindowsVersionsEndBeforeTheWelcome) {
    write_installer(small_payload());
    const std::string unsupported =
        "Error|Se está intentando instalar el programa bajo una versión de Windows no soportada.\nGelvo 3D está "
        "diseñado para funcionar únicamente bajo Windows 95, Windows 98 y Windows NT 4.0 o superior.";
    struct {
        const char* version;
        bool supported;
    } cases[] = {{"nt 3.51", false}, {"win32s 3.1", false}, {"9x 4.10", true}, {"nt 5.0.2195", true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.version);
        setenv("GELVO_WINDOWS_VERSION", c.version, 1);
        script().clear_log();
        script().answer_box(c.supported ? platform::IdNo : platform::IdOk); // No to the welcome
        EXPECT_EQ(run_installer(), 1);
        auto boxes = box_texts();
        ASSERT_EQ(boxes.size(), 1u);
        if (c.supported)
            EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), "Instalación de Gelvo 3D");
        else
            EXPECT_EQ(boxes[0], unsupported);
        EXPECT_TRUE(wrote_nothing());
    }
    // Unset so that later tests in the same process see the default version.
    unsetenv("GELVO_WINDOWS_VERSION");
}

TEST_F(InstallerTest, CancellingTheLicenceOrTheFolderWritesNothing) {
    write_installer(small_payload());
    // With 0, Cancel is pressed in the licence dialog. With 1, the licence is accepted and Cancel
    // is pressed in the folder dialog.
    for (int cancel_at : {0, 1}) {
        script().clear_log();
        script().answer_box(platform::IdYes);
        if (cancel_at == 1)
            when_idle_click(platform::IdOk);
        when_idle_click(platform::IdCancel);
        EXPECT_EQ(run_installer(), 1);
        EXPECT_TRUE(wrote_nothing());
    }
}

TEST_F(InstallerTest, FolderDialogRefusesUnusableFoldersAndStaysOpen) {
    write_installer(small_payload());
    write_all(root / "a_file", "x");
    struct {
        std::string folder;
        const char* starts;
    } cases[] = {
        {"relative/folder", "Aviso|Escriba la ruta completa"},
        {(root / "a_file").string(), "Aviso|Ya existe un archivo con ese nombre"},
    };
    // Each refused folder raises an Aviso box, answered Ok, and leaves the folder dialog open. So
    // each case queues its box answer and then an idle action that types into that same dialog.
    script().answer_box(platform::IdYes);
    when_idle_click(platform::IdOk);
    for (const auto& c : cases) {
        script().answer_box(platform::IdOk);
        // The folder is captured by copy because the action runs only later, inside run_installer,
        // not during this loop.
        script().when_idle([folder = c.folder] {
            top_dialog()->item_as<platform::Edit>(ctl::FolderEdit)->set_text(folder);
            click(platform::IdOk);
        });
    }
    when_idle_click(platform::IdCancel); // the dialog is still there
    EXPECT_EQ(run_installer(), 1);
    auto boxes = box_texts();
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(boxes[i + 1].rfind(cases[i].starts, 0), 0u) << boxes[i + 1];
    EXPECT_TRUE(wrote_nothing());
}

// An uninstall with its box cleared empties the whole folder, so a folder
// that already holds other files is named before anything is written.
TEST_F(InstallerTest, WarnsBeforeInstallingBesideOtherFiles) {
    write_installer(small_payload());
    const std::string warning = "Aviso|El directorio de destino ya contiene otros archivos.";
    struct Case {
        const char* what;
        std::vector<const char*> present;
        bool warned;
    } cases[] = {
        {"a new folder", {}, false},
        {"an earlier installation", {"gelvo3d", "gelvo3d.cfg", "help/gelvo3d.gid", "modelos/mano.gvf"}, false},
        {"a note of the user", {"gelvo3d", "notas.txt"}, true},
        {"a scene of the user", {"modelos/mio.gvf"}, true},
    };
    for (const Case& c : cases) {
        // Every warned case runs with No and then Yes. Unwarned cases break after the first pass,
        // since no warning is shown whose answer could matter.
        for (int answer : {platform::IdNo, platform::IdYes}) {
            SCOPED_TRACE(std::string(c.what) + (answer == platform::IdYes ? ", yes" : ", no"));
            std::error_code ec;
            // The error_code overload keeps a missing folder from throwing. Each pass starts from
            // only the files listed in present.
            fs::remove_all(install, ec);
            for (const char* f : c.present)
                write_all(install / f, "x");
            script().clear_log();
            script().answer_box(platform::IdYes);
            when_idle_click(platform::IdOk);
            when_idle_click(platform::IdOk);
            if (c.warned) {
                // The warning box follows Continuar in the folder dialog. After No, the dialog
                // stays open and is cancelled, so the install does not happen.
                script().answer_box(answer);
                if (answer == platform::IdNo)
                    when_idle_click(platform::IdCancel); // the folder dialog is still open
            }
            const bool installs = !c.warned || answer == platform::IdYes;
            if (installs)
                when_idle_click(platform::IdOk); // the congratulations
            EXPECT_EQ(run_installer(), installs ? 0 : 1);
            auto boxes = box_texts();
            // boxes[1] is the first box after the welcome. With no warning there may be no second
            // box at all, hence the size check.
            EXPECT_EQ(boxes.size() > 1 && boxes[1].rfind(warning, 0) == 0, c.warned);
            EXPECT_EQ(fs::exists(install / "licencia.txt"), installs);
            for (const std::string f : c.present) {
                // gelvo3d and mano.gvf are overwritten with the payload when the install goes
                // ahead. Every other listed file must still hold "x" whether or not the install
                // ran.
                if (f != "gelvo3d" && f != "modelos/mano.gvf") {
                    EXPECT_EQ(read_all(install / f), "x") << f;
                }
            }
            if (!c.warned)
                break;
        }
    }
}

} // namespace
} // namespace setup::test
