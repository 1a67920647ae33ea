// gelvo3d_ui: the relaunch stub and the real uninstaller, run after a real
// installation into a fresh desktop root.
#include <sys/stat.h>

#include "installer.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/startup.h"
#include "setup_fixture.h"
#include "stub.h"
#include "uninstaller.h"

namespace setup::test {
namespace {

using platform::RegKey;
using platform::RegRoot;
using platform::RegStatus;
using EK = platform::headless::EventKind;

// The box the relaunch stub shows when it can find no usable uninstaller program.
const char* const kUninstallDamagedBox =
    "Error|Ha ocurrido un error al leer el archivo de desinstalación.\n\nEs posible que el archivo esté dañado o "
    "que no se instalara o desinstalara correctamente con anterioridad. Instale de nuevo Gelvo 3D y vuelva a "
    "ejecutar el programa de desinstalación para eliminar correctamente el programa de su PC.";
const char* const kQuestionBox = "Desinstalación de Gelvo 3D|Se va a desinstalar el programa Gelvo 3D de su PC.\n\n¿ Desea continuar ?";
const char* const kCompletedBox = "Completado|Gelvo 3D se ha desinstalado correctamente de su PC.";

bool key_exists(RegRoot root, const std::string& path) {
    RegKey key;
    return platform::reg_open_key(RegKey(root), path, key) == RegStatus::Ok;
}

// The five keys a finished install leaves. "C" stands for ClassesRoot and "M" for LocalMachine,
// the letter read by keys_left and the cleanup loops.
const char* const kKeys[][2] = {
    {"C", ".gvf"}, {"C", "Gelvo_3D"}, {"M", "SOFTWARE\\Classes\\.gvf"}, {"M", "SOFTWARE\\Classes\\Gelvo_3D"},
    {"M", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gelvo_3D"}};

int keys_left() {
    int n = 0;
    for (auto& k : kKeys)
        n += key_exists(k[0][0] == 'C' ? RegRoot::ClassesRoot : RegRoot::LocalMachine, k[1]);
    return n;
}

class UninstallerTest : public SetupTest {
protected:
    // Each uninstaller test starts from a real install made with the standard answers. All five
    // keys must exist, and the log is cleared so box checks see only the uninstall.
    void SetUp() override {
        SetupTest::SetUp();
        write_installer(small_payload());
        script().answer_box(platform::IdYes);
        for (int i = 0; i < 3; ++i)
            when_idle_click(platform::IdOk);
        ASSERT_EQ(run_installer(), 0);
        ASSERT_EQ(keys_left(), 5);
        script().clear_log();
        group = root / "Windows/Start Menu/Programs/Gelvo 3D";
    }
    // Yes to the question, Continuar with the box checked or cleared, Ok at the end.
    void script_uninstall(bool keep_models) {
        script().answer_box(platform::IdYes);
        script().when_idle([keep_models] {
            // KeepModels starts checked, so one click clears it and the whole folder is removed.
            if (!keep_models)
                click(ctl::KeepModels); // starts checked
            click(platform::IdOk);
        });
        script().answer_box(platform::IdOk);
    }
    void register_folder(const std::string& folder) {
        RegKey key;
        // Overwrites the ClassesRoot DefaultIcon value in the installer's "<folder>/gelvo3d,0"
        // form. This points the uninstaller at an arbitrary folder.
        platform::reg_create_key(RegKey(RegRoot::ClassesRoot), "Gelvo_3D\\DefaultIcon", key);
        platform::reg_set_string(key, "", folder + "/gelvo3d,0");
    }
    fs::path group;
};

TEST_F(UninstallerTest, CheckedRemovesOnlyTheProgramsFilesClearedRemovesEverything) {
    // The checked run leaves user files behind. The cleared run first installs again over them,
    // answering Yes to the warning about other files.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "checked" : "cleared");
        if (!keep) { // install again for the second run, over the files the first one left
            script().answer_box(platform::IdYes);
            script().answer_box(platform::IdYes); // to the warning about them
            for (int i = 0; i < 3; ++i)
                when_idle_click(platform::IdOk);
            ASSERT_EQ(run_installer(), 0);
            script().clear_log();
        }
        write_all(install / "modelos/mio.gvf", "my scene");
        write_all(install / "modelos/viejos/otro.gvf", "older scene");
        write_all(install / "notas.txt", "notes");
        write_all(install / "help/gelvo3d.gid", "index");
        write_all(install / "datos/extra.bin", "x");
        script_uninstall(keep);
        EXPECT_EQ(run_uninstaller(), 0);
        EXPECT_EQ(box_texts(), (std::vector<std::string>{kQuestionBox, kCompletedBox}));
        EXPECT_EQ(script().log_of(EK::Dialog),
                  (std::vector<std::string>{"Desinstalación de Gelvo 3D", " Eliminando archivos",
                                            " Eliminando entradas...", " Eliminando accesos directos..."}));
        EXPECT_EQ(keys_left(), 0);
        EXPECT_FALSE(fs::exists(group));
        EXPECT_TRUE(fs::exists(root / "Windows/Start Menu/Programs"));
        if (keep) {
            std::vector<std::string> left;
            for (auto& e : fs::recursive_directory_iterator(install))
                left.push_back(fs::relative(e.path(), install).string());
            // Sorted because recursive_directory_iterator gives no fixed order.
            std::sort(left.begin(), left.end());
            // Only the program's files went: the user's stay wherever they are.
            EXPECT_EQ(left, (std::vector<std::string>{"datos", "datos/extra.bin", "modelos", "modelos/mio.gvf",
                                                      "modelos/viejos", "modelos/viejos/otro.gvf", "notas.txt"}));
        } else {
            EXPECT_FALSE(fs::exists(install));
        }
    }
}

TEST_F(UninstallerTest, FilesAndKeysAlreadyGoneAreSkippedQuietly) {
    // Parts of the install are removed beforehand. The uninstaller must still finish with the
    // usual two boxes.
    fs::remove_all(install / "help");
    fs::remove(install / "gelvo3d");
    fs::remove(group / "Gelvo 3D Help.LNK");
    platform::reg_delete_tree(RegKey(RegRoot::LocalMachine), "SOFTWARE\\Classes\\.gvf");
    script_uninstall(false);
    EXPECT_EQ(run_uninstaller(), 0);
    EXPECT_EQ(box_texts(), (std::vector<std::string>{kQuestionBox, kCompletedBox}));
    EXPECT_FALSE(fs::exists(install));
    EXPECT_EQ(keys_left(), 0);
}

TEST_F(UninstallerTest, NeverFollowsSymbolicLinksOutOfTheInstallFolder) {
    const fs::path outside = root / "outside";
    write_all(outside / "precious.txt", "keep");
    write_all(outside / "help/gelvo3d.cnt", "someone else's");
    write_all(outside / "help/gelvo3d.hlp", "someone else's");
    // A folder link, a file link and a linked help folder all lead outside install. Removing the
    // folder must delete the links themselves but never their targets.
    fs::create_directory_symlink(outside, install / "fuera");
    fs::create_symlink(outside / "precious.txt", install / "enlace.txt");
    fs::remove_all(install / "help");
    fs::create_directory_symlink(outside / "help", install / "help");
    script_uninstall(false);
    EXPECT_EQ(run_uninstaller(), 0);
    EXPECT_FALSE(fs::exists(install));
    EXPECT_EQ(read_all(outside / "precious.txt"), "keep");
    EXPECT_TRUE(fs::exists(outside / "help/gelvo3d.cnt"));
    EXPECT_TRUE(fs::exists(outside / "help/gelvo3d.hlp"));
}

TEST_F(UninstallerTest, RefusesFoldersThatAreNotAnInstallation) {
    const fs::path home = root / "home";
    fs::create_directories(home / "docs");
    // HOME is pointed inside the root, so the home folder and its parent are among the refused
    // folders.
    setenv("HOME", home.c_str(), 1);
    const fs::path empty = root / "Program Files/Otro";
    // This folder holds a gelvo3d file that is not the installed program, and it must be refused
    // with the "No contiene el programa" reason.
    write_all(empty / "gelvo3d", "not ours");
    const fs::path link = root / "Program Files/Enlace";
    fs::create_directory_symlink(install, link);
    struct {
        std::string folder;
        const char* why;
    } cases[] = {
        {"/", "Es la raíz"},
        {"", "No es una ruta"},
        {home.string(), "Es la raíz"},
        {home.parent_path().string(), "Es la raíz"},
        {root.string(), "Es la raíz"},
        {empty.string(), "No contiene el programa"},
        {link.string(), "Es un enlace"},
        {"relativo/Gelvo 3D", "No es una ruta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        register_folder(c.folder);
        script().clear_log();
        script().answer_box(platform::IdOk);
        // Every case fails before any dialog, with one error box naming the reason. Nothing is
        // removed, and all five keys stay.
        EXPECT_EQ(run_uninstaller(), 1);
        auto boxes = box_texts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Error|La carpeta registrada como carpeta de Gelvo 3D no se puede eliminar", 0), 0u);
        EXPECT_NE(boxes[0].find(c.why), std::string::npos) << boxes[0];
        EXPECT_TRUE(script().log_of(EK::Dialog).empty());
    }
    EXPECT_TRUE(fs::exists(home / "docs"));
    EXPECT_TRUE(fs::exists(empty / "gelvo3d"));
    EXPECT_TRUE(fs::exists(install / "gelvo3d"));
    EXPECT_EQ(keys_left(), 5);
    unsetenv("HOME");
}

TEST_F(UninstallerTest, WithoutKeysReportsThatTheProgramWasNotFound) {
    for (auto& k : kKeys)
        platform::reg_delete_tree(RegKey(k[0][0] == 'C' ? RegRoot::ClassesRoot : RegRoot::LocalMachine), k[1]);
    script().answer_box(platform::IdOk);
    EXPECT_EQ(run_uninstaller(), 1);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0].rfind("Error|No se ha podido encontrar la ubicación de Gelvo 3D.", 0), 0u);
    EXPECT_TRUE(fs::exists(install / "gelvo3d"));
}

TEST_F(UninstallerTest, CancelAsksAndStopsOnlyWhenConfirmed) {
    script().answer_box(platform::IdYes);
    when_idle_click(platform::IdOk);
    // The two box answers meet the two Cancel confirmations in order: No continues the uninstall,
    // Yes stops it.
    script().answer_box(platform::IdNo);  // first Cancel: go on
    script().answer_box(platform::IdYes); // second Cancel: stop
    UninstallerOptions options;
    // on_pace reports a file index and a position. At position 750 of files 0 and 2 the hook
    // clicks Cancel. After the stop, the help files are gone but the other files, keys and
    // shortcuts remain.
    options.on_pace = [](int file, int pos) {
        if ((file == 0 || file == 2) && pos == 750)
            click(platform::IdCancel);
    };
    EXPECT_EQ(run_uninstaller(options), 1);
    const std::string ask = "Cancelar|¿ Desea cancelar la desinstalación ?";
    EXPECT_EQ(box_texts(), (std::vector<std::string>{kQuestionBox, ask, ask}));
    EXPECT_FALSE(fs::exists(install / "help/gelvo3d.cnt"));
    EXPECT_FALSE(fs::exists(install / "help/gelvo3d.hlp"));
    EXPECT_TRUE(fs::exists(install / "modelos/mano.gvf"));
    EXPECT_TRUE(fs::exists(install / "gelvo3d"));
    EXPECT_EQ(keys_left(), 5);
    EXPECT_TRUE(fs::exists(group / "Gelvo 3D.LNK"));
}

// Cancel in the first dialog is still confirmed with Yes, and then nothing at all is removed.
TEST_F(UninstallerTest, CancelInTheFirstDialogRemovesNothing) {
    script().answer_box(platform::IdYes);
    when_idle_click(platform::IdCancel);
    script().answer_box(platform::IdYes);
    EXPECT_EQ(run_uninstaller(), 1);
    EXPECT_TRUE(fs::exists(install / "help/gelvo3d.cnt"));
    EXPECT_EQ(keys_left(), 5);
}

// --- The relaunch stub ------------------------------------------------------

struct Started {
    std::string program, folder;
    int calls = 0;
};

StubOptions recording(Started& s) {
    StubOptions o;
    o.start = [&s](const std::string& program, const std::string& folder) {
        // Records the call instead of starting a process and returns true, so the stub treats the
        // start as successful. s must outlive the options.
        s = {program, folder, s.calls + 1};
        return true;
    };
    return o;
}

TEST_F(UninstallerTest, StubCopiesTheRealUninstallerToTempAndTheNextStartRemovesIt) {
    const fs::path windows = root / "Windows", temp = windows / "Temp";
    const fs::path packed = fs::path(GELVO_BINARY_DIR) / "setup/packed/gelvo3d_ui";
    const fs::path foreign = root / "otro_programa.tmp";
    struct {
        const char* how;
        bool registry;
        fs::path uninstaller;     // placed in the install folder
        std::string want_program; // bytes of the copy
    } cases[] = {
        {"from the registry", true, {}, "real uninstaller"},
        {"from the current folder", false, {}, "real uninstaller"},
        {"the packed file", false, packed, read_all(fs::path(GELVO_BINARY_DIR) / "setup/gelvo3d_ui_real")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(c.uninstaller.empty() || fs::exists(c.uninstaller));
        if (!c.uninstaller.empty())
            fs::copy_file(c.uninstaller, install / "gelvo3d_ui", fs::copy_options::overwrite_existing);
        if (!c.registry) {
            for (auto& k : kKeys)
                platform::reg_delete_tree(RegKey(k[0][0] == 'C' ? RegRoot::ClassesRoot : RegRoot::LocalMachine), k[1]);
            fs::current_path(install);
        }
        write_all(foreign, "x");
        // Wininit.ini is pre-filled with another section and an existing rename entry. The stub
        // must keep both when it adds its own NUL= line for the copy.
        write_all(windows / "Wininit.ini",
                  "[otro]\r\nclave=valor\r\n[rename]\r\nNUL=" + foreign.string() + "\r\n");
        Started started;
        EXPECT_EQ(run_stub(recording(started)), 0);
        EXPECT_TRUE(box_texts().empty());
        EXPECT_EQ(started.calls, 1);
        EXPECT_EQ(started.program, (temp / "gelvo3d_ui").string());
        EXPECT_EQ(started.folder, temp.string());
        EXPECT_EQ(read_all(temp / "gelvo3d_ui"), c.want_program);
        EXPECT_NE(fs::status(temp / "gelvo3d_ui").permissions() & fs::perms::owner_exec, fs::perms::none);
        std::string ini = read_all(windows / "Wininit.ini");
        EXPECT_NE(ini.find("clave=valor\r\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("NUL=" + foreign.string() + "\r\n"), std::string::npos) << ini;
        // The added entry names the copy as temp/gelvo3~1. Yet run_startup_tasks removes
        // temp/gelvo3d_ui, so the startup tasks resolve that name to the copied file.
        EXPECT_NE(ini.find("NUL=" + temp.string() + "/gelvo3~1\r\n"), std::string::npos) << ini;

        // 2 counts the pending deletions carried out: the foreign file and the copy. The unrelated
        // section survives.
        EXPECT_EQ(platform::run_startup_tasks(), 2);
        EXPECT_FALSE(fs::exists(temp / "gelvo3d_ui"));
        EXPECT_FALSE(fs::exists(foreign));
        EXPECT_NE(read_all(windows / "Wininit.ini").find("clave=valor"), std::string::npos);
    }
}

TEST_F(UninstallerTest, StubWithoutUninstallerFileOrKeysReportsTheDamagedFile) {
    for (auto& k : kKeys)
        platform::reg_delete_tree(RegKey(k[0][0] == 'C' ? RegRoot::ClassesRoot : RegRoot::LocalMachine), k[1]);
    struct {
        const char* what;
        std::string file; // in the current folder
    } cases[] = {
        {"no file", ""},
        {"marker but size past the end", "stub" + std::string("\xFF\xFF\x00\x00", 4) + "\x04\x00\x00\x00" +
                                             "Desinstalacion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path here = root / c.what;
        fs::create_directories(here);
        fs::current_path(here);
        if (!c.file.empty())
            write_all(here / "gelvo3d_ui", c.file);
        script().clear_log();
        script().answer_box(platform::IdOk);
        Started started;
        // The stub fails with the damaged-file box and never calls start. It creates neither the
        // temp copy nor Wininit.ini.
        EXPECT_EQ(run_stub(recording(started)), 1);
        EXPECT_EQ(box_texts(), std::vector<std::string>{kUninstallDamagedBox});
        EXPECT_EQ(started.calls, 0);
        EXPECT_FALSE(fs::exists(root / "Windows/Temp/gelvo3d_ui"));
        EXPECT_FALSE(fs::exists(root / "Windows/Wininit.ini"));
    }
}

// The copy removes its own file as it starts (the pending deletion), so a
// start is judged by the exec, not by the file afterwards: judged by the file,
// the stub reported a failure in a box that nobody answered.
TEST(StubStart, ReportsWhetherTheProgramStarted) {
    char tmpl[] = "/tmp/gelvo_start_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path plain = dir / "not_executable";
    // Each script deletes itself as soon as it runs, so start_detached must report success from
    // the start alone, twenty times over.
    for (int i = 0; i < 20; ++i) {
        const fs::path program = dir / ("removes_itself" + std::to_string(i));
        write_all(program, "#!/bin/sh\nrm -f \"$0\"\n");
        fs::permissions(program, fs::perms::owner_all);
        EXPECT_TRUE(start_detached(program.string(), dir.string())) << "run " << i;
    }
    write_all(plain, "#!/bin/sh\n");
    // A file without execute rights, a missing program and a missing working folder must each
    // report failure.
    EXPECT_FALSE(start_detached(plain.string(), dir.string()));
    EXPECT_FALSE(start_detached((dir / "missing").string(), dir.string()));
    fs::permissions(plain, fs::perms::owner_all);
    EXPECT_FALSE(start_detached(plain.string(), (dir / "no such folder").string()));
    // Waits up to five seconds (50 × 100 ms) for the last script to delete itself before the
    // folder is removed.
    for (int i = 0; i < 50 && fs::exists(dir / "removes_itself19"); ++i)
        usleep(100000);
    fs::remove_all(dir);
}

} // namespace
} // namespace setup::test
