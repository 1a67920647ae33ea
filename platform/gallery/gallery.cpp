// The gallery: one window with every control of the window layer, a menu, a
// message box behind a button, a progress dialog with idle work, and a
// rectangle drawn with OpenGL into a render target. It is how the x11
// back-end is looked at and smoke-tested; --report prints where things are.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/blit.h"
#include "platform/gl_render_target.h"
#include "platform/painter.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// Ids for menu items and controls. main_proc switches on the menu ids, and build() and
// report_layout look controls up by the others. Toolbar buttons use their own ids, 500 to 505,
// which are set in build().
enum Id {
    kOpen = 801, kSave = 802, kExit = 806, kCheckItem = 807, kGreyItem = 808, kAbout = 816, kWire = 809, kFlat = 810,
    kToolBar = 10000, kName = 20, kUnits = 21, kCheck = 22, kRadioA = 23, kRadioB = 24, kMessage = 25,
    kProgress = 26, kTree = 27, kTrack = 28, kBar = 29, kGlView = 30, kTrackText = 31,
};

// State shared by build(), main_proc and report_layout. The pointers stay null until build()
// creates each control, which is why the Size and MenuSelect handlers check toolbar and status
// before using them.
struct Gallery {
    Window* main = nullptr;
    ToolBar* toolbar = nullptr;
    StatusBar* status = nullptr;
    TreeView* tree = nullptr;
    Trackbar* track = nullptr;
    ProgressBar* bar = nullptr;
    Window* gl_view = nullptr;
    // Render target whose colour bitmap gl_view_proc blits on every paint. build() creates it at
    // the view's client size.
    GlRenderTarget gl;
    bool report = false;
};

Gallery g;

// Draws six 16x15 glyphs side by side, with cell i starting at x = 16 * i. set_images in build()
// cuts the strip at {16, 15}, and add_button's second argument picks a cell. i % 3 picks the
// shape: cells 0 and 3 get a square, 1 and 4 a triangle, 2 and 5 a disc. For example, cell 4 gives
// 4 % 3 = 1, a triangle in rgb(0, 128, 128).
Bitmap toolbar_strip() {
    Bitmap b;
    b.create(16 * 6, 15, PixelFormat::Bgra32);
    b.fill(sys_colors::face.to_pixel());
    Painter p(b);
    const Color colours[] = {Color::rgb(0, 0, 128), Color::rgb(128, 0, 0), Color::rgb(0, 128, 0),
                             Color::rgb(128, 128, 0), Color::rgb(0, 128, 128), Color::rgb(128, 0, 128)};
    for (int i = 0; i < 6; ++i) {
        int x = i * 16;
        switch (i % 3) {
        case 0: p.fill_rect(Rect::from_xywh(x + 3, 3, 10, 9), colours[i]); break;
        case 1:
            // Row r spans x+8-r to x+9+r at y = 2 + 2r, so it is 2 pixels wide at y = 2 and 12
            // wide at y = 12. Only even rows are drawn, so the triangle is striped.
            for (int r = 0; r < 6; ++r)
                p.draw_line({x + 8 - r, 2 + 2 * r}, {x + 9 + r, 2 + 2 * r}, Pen{colours[i]});
            break;
        default:
            // Sets every pixel of the cell within squared distance 25 (radius 5) of (8, 7).
            for (int y = 0; y < 15; ++y)
                for (int xx = 0; xx < 16; ++xx)
                    if ((xx - 8) * (xx - 8) + (y - 7) * (y - 7) <= 25)
                        p.set_pixel({x + xx, y}, colours[i]);
        }
    }
    return b;
}

// Three 14x12 images in one strip: 0 is a red disc (squared radius 20 around (7, 6)), 1 is a blue
// bar, and 2 is a framed yellow box. The white fill matches the colour build() passes to
// set_images.
Bitmap tree_images() {
    Bitmap b;
    b.create(14 * 3, 12, PixelFormat::Bgra32);
    b.fill(colors::white.to_pixel());
    Painter p(b);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x)
            if ((x - 7) * (x - 7) + (y - 6) * (y - 6) <= 20)
                p.set_pixel({x, y}, colors::red);
    p.fill_rect(Rect::from_xywh(14 + 2, 4, 10, 4), Color::rgb(0, 0, 200));
    p.draw_rect(Rect::from_xywh(28 + 1, 1, 12, 10), Pen{colors::black});
    p.fill_rect(Rect::from_xywh(28 + 3, 3, 8, 6), Color::rgb(255, 200, 0));
    return b;
}

// The ids here match main_proc's Command cases. kSave, kGreyItem, kWire and kFlat have no case, so
// they are only printed by say().
std::unique_ptr<Menu> main_menu() {
    auto m = std::make_unique<Menu>();
    Menu& file = m->append_submenu("&Archivo");
    file.append(kOpen, "&Abrir...");
    file.append(kSave, "&Guardar como...");
    file.append_separator();
    file.append(kExit, "&Salir");
    Menu& views = m->append_submenu("&Vistas");
    // Starts checked; the kCheckItem command flips it by reading is_checked.
    views.append(kCheckItem, "&Malla siempre visible", MenuChecked);
    views.append(kGreyItem, "&Actualizar background", MenuGrayed);
    views.append_separator();
    Menu& mode = views.append_submenu("&Modo de visualización");
    mode.append(kWire, "&Wire", MenuChecked);
    mode.append(kFlat, "&Flat");
    Menu& help = m->append_submenu("A&yuda");
    help.append(kAbout, "&Acerca de...");
    return m;
}

// Runs once, from build(), when the target was created. Later paints only blit the bitmap it left.
// It returns without drawing when the target is invalid.
void draw_gl() {
    if (!g.gl.valid())
        return;
    // Made current first, so the viewport and drawing calls below go to this target.
    g.gl.make_current();
    glViewport(0, 0, g.gl.width(), g.gl.height());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps -1..1 onto the whole viewport on both axes. The quad at ±0.7 by ±0.6 therefore covers
    // 70% of the width and 60% of the height, centred.
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glColor3f(1.0f, 0.2f, 0.2f); glVertex2f(-0.7f, -0.6f);
    glColor3f(0.2f, 1.0f, 0.2f); glVertex2f(0.7f, -0.6f);
    glColor3f(0.2f, 0.2f, 1.0f); glVertex2f(0.7f, 0.6f);
    glColor3f(1.0f, 1.0f, 0.2f); glVertex2f(-0.7f, 0.6f);
    glEnd();
    g.gl.finish();
}

// Paint copies the target's colour bitmap to the window surface at (0, 0). blit clips to both
// bitmaps, so a size mismatch just crops the picture. Every other message goes to the default
// handler.
std::intptr_t gl_view_proc(Window& w, Message& m) {
    if (m.kind == MessageKind::Paint) {
        blit(g.gl.color(), w.surface(), {0, 0});
        return 0;
    }
    return w.default_handler(m);
}

// Flushes after each line so that a process reading stdout sees it at once.
void say(const char* what, int value) {
    std::printf("%s %d\n", what, value);
    std::fflush(stdout);
}

// Runs only with --report. It prints screen points a tester can click. The menu point is estimated
// from the outer rect: 20 pixels in and 9 below the caption. For example, with top 40, frame 4 and
// caption 18, y = 40 + 4 + 18 + 9 = 71. The buttons use the centre of their client area.
void report_layout() {
    if (!g.report)
        return;
    Rect r = g.main->rect();
    Point bar = {r.left + g.main->frame_width() + 20, r.top + g.main->frame_width() + g.main->caption_height() + 9};
    std::printf("menu-archivo %d %d\n", bar.x, bar.y);
    Window* msg = g.main->child_by_id(kMessage);
    Point b = msg->client_to_screen({msg->client_size().width / 2, msg->client_size().height / 2});
    std::printf("button-mensaje %d %d\n", b.x, b.y);
    Window* prog = g.main->child_by_id(kProgress);
    b = prog->client_to_screen({prog->client_size().width / 2, prog->client_size().height / 2});
    std::printf("button-progreso %d %d\n", b.x, b.y);
    // 501 is the second toolbar button added in build() (500 + i with i = 1).
    Rect tb = g.toolbar->button_rect(501);
    b = g.toolbar->client_to_screen({tb.left + 8, tb.top + 8});
    std::printf("tool-501 %d %d\n", b.x, b.y);
    std::fflush(stdout);
}

// The long operation: runs when the progress dialog goes idle, pumps between
// steps so Cancel works, and ends the dialog with its code.
bool g_cancel = false;

// Shows a modal dialog with a text, a progress bar (id 2) and Cancel, and returns dialog_box's
// result. That result is the code that main_proc's EnterIdle case passes to end_dialog: 4 when all
// steps ran, 6 when cancelled.
int run_progress() {
    // Reset on each run, so a cancel from the previous run does not stop the new one at once.
    g_cancel = false;
    DialogTemplate t;
    t.caption = " Generando la malla...";
    t.size = {300, 110};
    t.controls = {{ControlKind::Static, 1, "Espere un momento por favor...", Rect::from_xywh(12, 12, 276, 16)},
                  {ControlKind::ProgressBar, 2, "", Rect::from_xywh(12, 36, 276, 18)},
                  {ControlKind::Button, IdCancel, "Cancelar", Rect::from_xywh(110, 70, 80, 24)}};
    return dialog_box(g.main, t, [](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::InitDialog)
            d.set_user_data(1); // work pending: the owner runs it when the loop goes idle
        // Cancel only raises the flag. The loop in main_proc's EnterIdle case sees it before the
        // next step and ends the dialog itself.
        if (m.kind == MessageKind::Command && m.id == IdCancel) {
            g_cancel = true;
            return 1;
        }
        return 0;
    });
}

std::intptr_t main_proc(Window& w, Message& m) {
    switch (m.kind) {
    // Passed on to the toolbar and status bar, which build() sizes from their parent with
    // fit_to_parent.
    case MessageKind::Size:
        if (g.toolbar)
            g.toolbar->send(m);
        if (g.status)
            g.status->send(m);
        return 0;
    case MessageKind::MenuSelect:
        if (g.status)
            g.status->set_part_text(0, m.id ? "Elemento " + std::to_string(m.id) : " ");
        return 0;
    case MessageKind::InitMenuPopup:
        return 0;
    // Acts only when a dialog's loop goes idle and that dialog has user data set, which only
    // run_progress does.
    case MessageKind::EnterIdle: {
        if (m.code != int(IdleKind::Dialog) || !m.source || !m.source->user_data())
            return 0;
        auto* dlg = static_cast<Dialog*>(m.source);
        // Cleared before the work, so a later idle of the same dialog does not start it again.
        dlg->set_user_data(0);
        auto* pb = dlg->item_as<ProgressBar>(2);
        pb->set_range(0, 50);
        pb->set_step(1);
        // 50 steps of 20 ms over the range 0..50, so the bar is full after the last step. Pumping
        // between steps lets the Cancel click reach the dialog handler, which sets g_cancel before
        // the next check.
        for (int i = 0; i < 50 && !g_cancel; ++i) {
            pb->step_it();
            sleep_ms(20);
            Message msg;
            while (peek(msg, PeekMode::Remove)) {
                translate(msg);
                dispatch(msg);
            }
        }
        end_dialog(dlg, g_cancel ? 6 : 4);
        return 0;
    }
    // Tooltips name the toolbar button id, for example "Botón 501". An empty tree label gets 0
    // back and any other label 1. A label edit is limited to 24 characters.
    case MessageKind::Notify:
        if (m.notify->code == NotifyCode::NeedToolTip)
            m.notify->text = "Botón " + std::to_string(m.notify->id);
        if (m.notify->code == NotifyCode::EndLabelEdit)
            return !m.notify->text.empty();
        if (m.notify->code == NotifyCode::BeginLabelEdit)
            g.tree->edit_control()->set_limit(24);
        return 0;
    case MessageKind::HScroll:
        if (m.source == g.track) {
            // The bar mirrors the track, since both use 0..75. The status part shows pos + 6, so
            // the starting position of 25 reads "R: 31".
            g.bar->set_pos(g.track->pos());
            g.status->set_part_text(1, "R: " + std::to_string(g.track->pos() + 6));
        }
        return 0;
    case MessageKind::Command:
        // Every command id is printed before the switch, including toolbar buttons and items
        // without a case.
        say("command", m.id);
        switch (m.id) {
        case kMessage: {
            int a = message_box(&w, "Esto es un cuadro de mensaje.\n¿ Desea continuar ?", "Galería",
                                Buttons::Ok, Icon::Information);
            say("box", a);
            return 0;
        }
        case kProgress: {
            int r = run_progress();
            say("progress", r);
            return 0;
        }
        case kOpen: {
            FileDialogOptions o;
            o.owner = &w;
            o.filters = {{"Escenas de Gelvo 3D (*.gvf)", "*.gvf"}, {"Todos los archivos (*.*)", "*.*"}};
            auto path = open_file_dialog(o);
            // Shows the chosen path, or "cancelado" when the dialog returns no path.
            g.status->set_part_text(0, path ? *path : "cancelado");
            return 0;
        }
        case kCheckItem:
            w.menu()->set_checked(kCheckItem, !w.menu()->is_checked(kCheckItem));
            return 0;
        case kAbout:
            message_box(&w, "Galería de controles", "Acerca de", Buttons::Ok, Icon::Information);
            return 0;
        case kExit:
            // Posted, so Close is handled after this command returns.
            post(&w, MessageKind::Close);
            return 0;
        default:
            return 0;
        }
    case MessageKind::Destroy:
        // Ends run_message_loop, whose result main returns.
        post_quit(0);
        return 0;
    default:
        return w.default_handler(m);
    }
}

// Creates a control whose pointer is not kept; build() fetches it later with child_by_id when
// needed.
void add(Window* parent, ControlKind kind, int id, const char* text, Rect r, unsigned style = 0) {
    create_control(parent, {kind, id, text, r, style});
}

void build() {
    WindowDesc d;
    d.title = "Galería de controles";
    // Turns the 640x340 client area at (40, 40) into the outer window rect.
    d.rect = Window::outer_rect_for(StyleCaption, Rect::from_xywh(40, 40, 640, 340), true);
    d.style = StyleCaption | StyleMinimizeBox;
    d.background = sys_colors::face;
    d.handler = main_proc;
    g.main = create_window(d);
    g.main->set_menu(main_menu());

    // The toolbar comes first because its height sets top, where the content starts.
    g.toolbar = static_cast<ToolBar*>(create_control(g.main, {ControlKind::ToolBar, kToolBar, "", {}, CtlFlat}));
    g.toolbar->set_images(toolbar_strip(), {16, 15});
    g.toolbar->add_separator();
    // Buttons 500 to 502 show images 0 to 2. 503 to 505 are check buttons showing images 3 to 5,
    // and only 503 starts checked.
    for (int i = 0; i < 3; ++i)
        g.toolbar->add_button(500 + i, i);
    g.toolbar->add_separator();
    for (int i = 3; i < 6; ++i)
        g.toolbar->add_button(500 + i, i, ToolStyle::Check, i == 3);
    g.toolbar->set_flat(true);
    g.toolbar->fit_to_parent();

    g.status = static_cast<StatusBar*>(create_control(g.main, {ControlKind::StatusBar, 0, "", {}}));
    g.status->fit_to_parent();
    int w = g.main->client_size().width;
    // Right edges of the parts, measured from the client width. With a width of 640 they are 340,
    // 440 and 540, and -1 runs the last part to the end.
    g.status->set_parts({w - 300, w - 200, w - 100, -1});
    g.status->set_part_text(0, "Listo");
    g.status->set_part_text(1, "X:");
    g.status->set_part_text(2, "Y:");
    g.status->set_part_text(3, "Z:");

    int top = g.toolbar->height() + 8;
    add(g.main, ControlKind::GroupBox, 0, "Datos", Rect::from_xywh(10, top, 230, 250));
    add(g.main, ControlKind::Static, 0, "Nombre:", Rect::from_xywh(22, top + 24, 70, 16));
    add(g.main, ControlKind::Edit, kName, "Gelsphere0001", Rect::from_xywh(96, top + 20, 130, 22));
    add(g.main, ControlKind::Static, 0, "Unidades:", Rect::from_xywh(22, top + 56, 70, 16));
    add(g.main, ControlKind::ComboBox, kUnits, "", Rect::from_xywh(96, top + 52, 130, 22));
    auto* units = static_cast<ComboBox*>(g.main->child_by_id(kUnits));
    for (const char* u : {"Metros", "Centímetros", "Pulgadas"})
        units->add_item(u);
    units->set_selection(0);
    add(g.main, ControlKind::CheckBox, kCheck, "Conservar los modelos", Rect::from_xywh(22, top + 86, 200, 18));
    static_cast<Button*>(g.main->child_by_id(kCheck))->set_checked(true);
    // StyleGroup on the first button starts the group that the second button joins.
    add(g.main, ControlKind::RadioButton, kRadioA, "Positiva", Rect::from_xywh(22, top + 110, 100, 18), StyleGroup);
    add(g.main, ControlKind::RadioButton, kRadioB, "Negativa", Rect::from_xywh(122, top + 110, 100, 18));
    static_cast<Button*>(g.main->child_by_id(kRadioA))->set_checked(true);
    add(g.main, ControlKind::Static, 0, "Una línea de texto estático que se parte en dos por ser larga.",
        Rect::from_xywh(22, top + 138, 206, 32));
    add(g.main, ControlKind::DefaultButton, kMessage, "&Mensaje...", Rect::from_xywh(22, top + 186, 96, 24));
    add(g.main, ControlKind::Button, kProgress, "&Progreso...", Rect::from_xywh(128, top + 186, 96, 24));
    add(g.main, ControlKind::Button, 0, "Deshabilitado", Rect::from_xywh(22, top + 216, 96, 24), StyleDisabled);

    g.tree = static_cast<TreeView*>(create_control(
        g.main, {ControlKind::TreeView, kTree, "", Rect::from_xywh(250, top + 4, 180, 246), StyleClientEdge}));
    g.tree->set_images(tree_images(), {14, 12}, colors::white);
    TreeItem s = g.tree->insert(kTreeRoot, "Gelsphere0001", 0, 0, 1);
    g.tree->insert(kTreeRoot, "Gelspline0002", 1, 1, 2);
    TreeItem grp = g.tree->insert(kTreeRoot, "Grupo0001", 2, 2, 3);
    g.tree->insert(grp, "Gelsphere0001", 0, 0, 4);
    g.tree->insert(grp, "Gelspline0002", 1, 1, 5);
    g.tree->expand(grp);
    TreeItem mesh = g.tree->insert(kTreeRoot, "Malla", 2, 2, 6);
    g.tree->insert(mesh, "Caras: 1024", 1, 1);
    g.tree->select(s);

    WindowDesc v;
    v.style = StyleChild | StyleClientEdge;
    v.parent = g.main;
    v.rect = Rect::from_xywh(440, top + 4, 190, 150);
    v.background = colors::black;
    v.handler = gl_view_proc;
    v.id = kGlView;
    g.gl_view = create_window(v);
    // Sized to the view's client area, so the blit at (0, 0) fills it. On failure the error goes
    // to stderr and nothing is drawn into the target.
    Size gs = g.gl_view->client_size();
    if (g.gl.create(gs.width, gs.height))
        draw_gl();
    else
        std::fprintf(stderr, "gallery: %s\n", g.gl.error().c_str());

    add(g.main, ControlKind::Static, kTrackText, "Resolución:", Rect::from_xywh(440, top + 164, 190, 16));
    g.track = static_cast<Trackbar*>(
        create_control(g.main, {ControlKind::Trackbar, kTrack, "", Rect::from_xywh(440, top + 180, 190, 30)}));
    // Track and bar share the range 0..75 and start at 25, so the HScroll case can copy the
    // position straight across.
    g.track->set_range(0, 75);
    g.track->set_page_size(5);
    g.track->set_ticks({25, 50});
    g.track->set_thumb_length(14);
    g.track->set_pos(25);
    g.bar = static_cast<ProgressBar*>(
        create_control(g.main, {ControlKind::ProgressBar, kBar, "", Rect::from_xywh(440, top + 224, 190, 18)}));
    g.bar->set_range(0, 75);
    g.bar->set_pos(25);
}

} // namespace

// --report is accepted anywhere among the arguments. If init fails, main exits with 1.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") == 0)
            g.report = true;
    if (!init("gallery"))
        return 1;
    build();
    g.main->show(ShowState::Normal);
    // Focus goes to the name edit after show.
    set_focus(g.main->child_by_id(kName));
    // Runs after show, since it reads screen positions of the placed window.
    report_layout();
    return run_message_loop();
}
