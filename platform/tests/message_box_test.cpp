// Message boxes under the script: answers, the log, loud failures.
#include "fixture.h"

#include "platform/notices.h"

namespace platform::test {
namespace {

class MessageBoxTest : public LayerTest {};

TEST_F(MessageBoxTest, AnswersComeFromTheQueueAndEveryBoxIsRecorded) {
    // Answers are consumed in the order queued, one per box.
    script().answer_box(IdNo);
    script().answer_box(IdRetry);
    EXPECT_EQ(message_box(nullptr, "¡ Aviso !\nLa escena actual a cambiado.", "Aviso", Buttons::YesNoCancel,
                          Icon::Warning),
              IdNo);
    EXPECT_EQ(message_box(nullptr, "Ha ocurrido un error al leer el archivo.", "Error", Buttons::RetryCancel,
                          Icon::Error),
              IdRetry);
    // Every box is kept with its caption, buttons, icon and the answer returned; the event log
    // stores caption|text.
    ASSERT_EQ(script().boxes().size(), 2u);
    const auto& b = script().boxes()[0];
    EXPECT_EQ(b.caption, "Aviso");
    EXPECT_EQ(b.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(b.icon, Icon::Warning);
    EXPECT_EQ(b.answer, IdNo);
    EXPECT_EQ(script().log_of(headless::EventKind::Box)[1], "Error|Ha ocurrido un error al leer el archivo.");
    EXPECT_TRUE(failures.empty());
}

TEST_F(MessageBoxTest, ButtonsSpeakTheProgramsLanguage) {
    struct {
        int answer;
        const char *spanish, *english;
    } cases[] = {{IdOk, "Aceptar", "OK"},
                 {IdCancel, "Cancelar", "Cancel"},
                 {IdYes, "&Sí", "&Yes"},
                 {IdNo, "&No", "&No"},
                 {IdRetry, "&Reintentar", "&Retry"}};
    // Each round ends back in Spanish, which the first round's check shows is the language a test
    // starts with.
    for (auto c : cases) {
        EXPECT_STREQ(box_button_text(c.answer), c.spanish);
        set_box_language(BoxLanguage::English);
        EXPECT_STREQ(box_button_text(c.answer), c.english);
        set_box_language(BoxLanguage::Spanish);
    }
}

// This describes a box the script cannot answer. queued 0 leaves the queue empty; otherwise that
// answer is queued even though the box may lack its button.
struct Unanswered {
    const char* name;
    Buttons buttons;
    int queued;   // 0: nothing queued
    int expected; // what the program gets back
};

TEST_F(MessageBoxTest, UnexpectedOrMismatchedBoxesFailTheTestAndAnswerAsClosing) {
    // Without a usable answer a box returns what closing it gives: Ok for an Ok box, No for Yes/No
    // and Cancel for Yes/No/Cancel. Each case records exactly one failure.
    const Unanswered cases[] = {
        {"nothing queued, ok box", Buttons::Ok, 0, IdOk},
        {"nothing queued, yes/no box", Buttons::YesNo, 0, IdNo},
        {"nothing queued, yes/no/cancel box", Buttons::YesNoCancel, 0, IdCancel},
        {"answer that the box has no button for", Buttons::Ok, IdYes, IdOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the count of one belongs to this box alone.
        failures.clear();
        if (c.queued)
            script().answer_box(c.queued);
        EXPECT_EQ(message_box(nullptr, "texto", "Info", c.buttons), c.expected);
        EXPECT_EQ(failures.size(), 1u);
    }
}

TEST_F(MessageBoxTest, AFileAnswerQueuedWhereABoxComesIsAFailure) {
    script().answer_open_file("/tmp/a.gvf");
    message_box(nullptr, "texto", "Info");
    ASSERT_EQ(failures.size(), 1u);
    // The failure names the kind of dialog whose answer was queued.
    EXPECT_NE(failures[0].find("open file dialog"), std::string::npos);
}

TEST_F(MessageBoxTest, FileDialogsAndFolderBrowserAreScripted) {
    script().answer_save_file("/tmp/escena");
    script().answer_open_file(std::nullopt);
    script().answer_folder("/tmp/destino");
    FileDialogOptions o;
    o.title = "Guardar escena";
    o.filters = {{"Gelvo 3D (*.gvf)", "*.gvf"}};
    o.default_extension = "gvf";
    // The bare name gets the default extension appended. The queued nullopt makes the open dialog
    // return nothing, and the folder log keeps the browser's title.
    EXPECT_EQ(save_file_dialog(o), "/tmp/escena.gvf");
    EXPECT_EQ(open_file_dialog(o), std::nullopt);
    EXPECT_EQ(browse_for_folder(nullptr, "Examinar"), "/tmp/destino");
    EXPECT_EQ(script().log_of(headless::EventKind::Folder), std::vector<std::string>{"Examinar"});
    EXPECT_TRUE(failures.empty());
}

TEST_F(MessageBoxTest, DefaultExtensionIsAddedOnlyToBareNames) {
    // A name that already has an extension keeps it. A leading dot on the extension is not
    // doubled, and an empty extension leaves the name as is.
    EXPECT_EQ(apply_default_extension("a/escena", "gvf"), "a/escena.gvf");
    EXPECT_EQ(apply_default_extension("a/escena.txt", "gvf"), "a/escena.txt");
    EXPECT_EQ(apply_default_extension("escena", ".gvf"), "escena.gvf");
    EXPECT_EQ(apply_default_extension("escena", ""), "escena");
}

TEST_F(MessageBoxTest, HelpViewerOpensTheFileAndRefusesAMissingOne) {
    // The fixture points GELVO_DESKTOP_ROOT at a fresh temporary directory, so the help file goes
    // there.
    std::string path = std::string(getenv("GELVO_DESKTOP_ROOT")) + "/ayuda.hlp";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("Ayuda de prueba\r\nL\xednea dos\r\n", f); // Windows-1252 text
    fclose(f);
    EXPECT_TRUE(show_help(nullptr, path));
    EXPECT_FALSE(show_help(nullptr, path + ".no"));
    auto tops = top_level_windows();
    // The refused missing file opened no second window.
    ASSERT_EQ(tops.size(), 1u);
    auto* text = dynamic_cast<Edit*>(tops[0]->child_by_id(1));
    ASSERT_NE(text, nullptr);
    // The viewer turns CRLF into LF and the Windows-1252 byte into the í of the expected string.
    EXPECT_EQ(text->text(), "Ayuda de prueba\nLínea dos\n");
    close_help();
    EXPECT_TRUE(top_level_windows().empty());
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

TEST_F(MessageBoxTest, SystemNoticesAreShownWhenTheLoopGoesIdle) {
    // The notice is raised before any loop runs; by the time the idle quit makes the loop return
    // 0, it is in the Notice log.
    raise_system_notice("El registro estaba dañado; se ha guardado aparte.");
    Window* w = make_top();
    script().when_idle([] { post_quit(0); });
    EXPECT_EQ(run_message_loop(), 0);
    EXPECT_EQ(script().log_of(headless::EventKind::Notice),
              std::vector<std::string>{"El registro estaba dañado; se ha guardado aparte."});
    EXPECT_TRUE(script().boxes().empty()); // logged, not a box to answer
    (void)w;
}

} // namespace
} // namespace platform::test
