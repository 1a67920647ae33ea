// Generic: the viewer's window, its idle animation and its mouse handling.
#include "meshpeek/Generic.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <platform/blit.h>
#include <platform/paths.h>
#include <platform/profile.h>
#include <platform/ui.h>

#include "meshpeek/Readqvx.h"

namespace meshpeek {

namespace {

// Show states as stored in the saved placement; on restore only kShowMaximized is honoured, and
// every other value, kShowMinimized included, comes back as a normal window.
constexpr int kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3;
// A drag released longer than this after the last turning move counts as
// held still: the spin ends.
constexpr uint32_t kHoldStillMs = 100;
// The idle animation is paced to about 60 frames a second.
constexpr int kFrameMs = 16;

// Appends v low byte first, so 44 becomes 2C 00 00 00; get32 reads the same order back.
void put32(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// The top byte is widened to unsigned before the shift by 24, so a byte of 0x80 or more lands in
// the sign bit without signed overflow.
int32_t get32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// "%f" gives six decimals, so 7100 becomes "7100.000000"; the same text serves as the ini default
// and as the saved value, and read_z parses it back.
std::string format_z(float z) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(z));
    return text;
}

float read_z() {
    const std::string text = platform::get_profile_string(kIniFile, "Stuff", "Z", format_z(kDefaultZ));
    float z = kDefaultZ;
    // Unparsable text or an infinite or NaN value falls back to the default, so a damaged ini
    // cannot give the camera a non-finite distance.
    if (std::sscanf(text.c_str(), "%f", &z) != 1 || !std::isfinite(z)) z = kDefaultZ;
    return z;
}

}  // namespace

std::vector<uint8_t> WindowPlacement::bytes() const {
    std::vector<uint8_t> b;
    // Eleven 32-bit fields make 44 bytes, in the order whose offsets from_bytes reads back.
    for (int32_t v : {length, flags, show_cmd, min_position.x, min_position.y, max_position.x,
                      max_position.y, normal.left, normal.top, normal.right, normal.bottom})
        put32(b, v);
    return b;
}

std::optional<WindowPlacement> WindowPlacement::from_bytes(const uint8_t* d, std::size_t size) {
    // A buffer is accepted only at exactly 44 bytes with a leading length field of 44; the length
    // itself is not copied into p.
    if (size != 44 || get32(d) != 44) return std::nullopt;
    WindowPlacement p;
    p.flags = get32(d + 4);
    p.show_cmd = get32(d + 8);
    p.min_position = {get32(d + 12), get32(d + 16)};
    p.max_position = {get32(d + 20), get32(d + 24)};
    p.normal = {get32(d + 28), get32(d + 32), get32(d + 36), get32(d + 40)};
    return p;
}

Viewer::~Viewer() {
    // on_close clears m_window before destroying it, so a window already closed is not destroyed a
    // second time here.
    if (m_window && platform::is_window(m_window)) platform::destroy_window(m_window);
}

// Exit code 10 marks out of memory; setting m_quit makes start return at once and ends run's loop.
void Viewer::fatal(int line, const char* module) {
    char text[128];
    std::snprintf(text, sizeof text, "Err at line %d of file %s", line, module);
    platform::message_box(nullptr, text, "Tilt! error!", platform::Buttons::Ok, platform::Icon::Error);
    m_exit_code = 10;
    m_quit = true;
    platform::post_quit(m_exit_code);
}

// Returns an exit code when the program should end now (0 after a user message, 10 after fatal)
// and nullopt when the window is ready for run().
std::optional<int> Viewer::start(const std::string& command_line) {
    platform::set_cursor(platform::standard_cursor(platform::StandardCursor::AppStarting));
    const std::string path = path_from_command_line(command_line);
    if (path.empty()) {
        platform::message_box(nullptr, "Please specify a QVX file", "DosWin");
        return 0;
    }
    // The view is set before the window exists because the Create handler writes image_ready into
    // m_view during create_window.
    m_view = initial_view(read_z());

    const LoadResult loaded = load_model(path, m_model);
    if (loaded.status == LoadStatus::CantOpen) {
        platform::message_box(nullptr, loaded.text, "File Error");
        return 0;
    }
    if (loaded.status == LoadStatus::OutOfMemory) {
        fatal(loaded.line, loaded.module);
        return m_exit_code;
    }
    try {
        m_points.resize(m_model.vertices.size());
    } catch (const std::bad_alloc&) {
        fatal(__LINE__, "Generic");
        return m_exit_code;
    }
    // on_left_down compares successive left presses against this interval to spot a double click.
    m_double_click_ms = static_cast<uint32_t>(platform::double_click_time());
    m_title = window_title(platform::file_name_of(path), m_model.face_count(), m_model.vertex_count());
    // A non-zero result is the source line in Drawobj whose allocation failed, reported as such.
    if (const int line = build_edges(m_model, m_edges)) {
        fatal(line, "Drawobj");
        return m_exit_code;
    }

    platform::WindowDesc desc;
    desc.title = m_title;
    desc.rect = platform::Rect::from_xywh(100, 100, kDefaultWidth, kDefaultHeight);
    // The window starts hidden; show() reveals it later with the restored show state, after the
    // placement has been applied.
    desc.style = platform::StyleCaption | platform::StyleSizable | platform::StyleMinimizeBox |
                 platform::StyleMaximizeBox | platform::StyleHidden;
    desc.erase_background = false;
    desc.background = platform::colors::black;
    desc.cursor = platform::standard_cursor(platform::StandardCursor::Arrow);
    // The handler captures this, so the Viewer must outlive the window; its destructor destroys
    // any window still alive.
    desc.handler = [this](platform::Window& w, platform::Message& m) { return handle(w, m); };
    m_window = platform::create_window(desc);
    if (!m_window) {
        fatal(__LINE__, "Generic");
        return m_exit_code;
    }
    if (m_quit) return m_exit_code;  // the image could not be made (the window goes with the Viewer)
    platform::set_cursor(platform::standard_cursor(platform::StandardCursor::Arrow));
    return std::nullopt;
}

// ---- window messages ----

std::intptr_t Viewer::handle(platform::Window& w, platform::Message& m) {
    using K = platform::MessageKind;
    switch (m.kind) {
    case K::Create:
        // Create arrives inside create_window, before it returns, and restore_placement below
        // already needs m_window.
        m_window = &w;
        // The client area must be 400 x 300 whatever the frame takes.
        if (const platform::Size c = w.client_size(); c != platform::Size{kDefaultWidth, kDefaultHeight}) {
            const platform::Rect r = w.rect();
            // Growing the outer rect by the shortfall fixes the client: a 384 x 262 client widens
            // the frame by 16 and heightens it by 38.
            w.move({r.left, r.top, r.right + kDefaultWidth - c.width, r.bottom + kDefaultHeight - c.height});
        }
        // A saved placement overrides the default size, and the image is then made at whatever
        // client size results.
        restore_placement();
        create_image(w.client_size().width, w.client_size().height);
        return 0;
    case K::Size: on_size(m); return 0;
    case K::Sizing: on_sizing(m); return 1;
    case K::Move:
    // A drag warps the cursor to m_centre, so it must follow every move of the window.
    case K::Show: update_centre(); return 0;
    case K::Paint:
        update_centre();
        copy_to_window();
        return 0;
    case K::LeftDown: on_left_down(m); return 0;
    case K::RightDown: on_right_down(); return 0;
    case K::MouseMove: on_mouse_move(m); return 0;
    case K::LeftUp: on_button_up(DragLeft, m); return 0;
    case K::RightUp: on_button_up(DragRight, m); return 0;
    case K::KeyDown:
        // Escape goes through Close rather than destroying the window, so the settings are still
        // saved.
        if (m.id == platform::vk::Escape) platform::post(&w, K::Close);
        return 0;
    case K::Close: on_close(); return 0;
    case K::Destroy:
        // The exit code rides on the quit message; run drains until it arrives.
        platform::post_quit(m_exit_code);
        return 0;
    default: return w.default_handler(m);
    }
}

void Viewer::on_size(const platform::Message& m) {
    // Minimising remembers whether the animation was running and pauses it; the next size message
    // restores that state.
    if (m.code == static_cast<int>(platform::SizeKind::Minimized)) {
        m_was_active = m_view.active;
        m_view.active = false;
        return;
    }
    m_view.active = m_was_active;
    update_centre();
    if (!m_view.image_ready) return;  // the first image is made at creation
    // m.x and m.y carry the new client size; a fresh image is made at each resize once the first
    // exists.
    create_image(m.x, m.y);
}

void Viewer::on_sizing(platform::Message& m) {
    if (!m.rect) return;
    platform::Rect& r = *m.rect;
    using E = platform::SizingEdge;
    switch (static_cast<E>(m.id)) {
    case E::Left:
    case E::TopLeft:
    case E::BottomLeft: r.left += (r.right - r.left) % 4; break;
    case E::Right:
    case E::TopRight:
    case E::BottomRight: r.right -= (r.right - r.left) % 4; break;
    default: break;
    }
}

// The centre of the whole window on the screen, not of the client area; with no window it falls
// back to 400, 300.
void Viewer::update_centre() {
    if (!m_window) {
        m_centre = {400, 300};
        return;
    }
    const platform::Rect r = m_window->screen_rect();
    m_centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// An 8-bit indexed image whose palette is all black except the Grey and White entries, so the
// indices render_frame writes show as those colours; failure is fatal.
bool Viewer::create_image(int width, int height) {
    const ImageSize s = image_size_for_client(width, height);
    if (!m_image.create(s.width, s.height, platform::PixelFormat::Indexed8)) {
        m_view.image_ready = false;
        fatal(__LINE__, "Generic");
        return false;
    }
    auto& pal = m_image.palette();
    pal.fill(platform::colors::black);
    pal[Grey] = platform::Color::rgb(128, 128, 128);
    pal[White] = platform::Color::rgb(255, 255, 255);
    m_view.image_ready = true;
    return true;
}

void Viewer::render() {
    if (!m_view.image_ready) return;
    // The canvas wraps the image's own pixels, so render_frame draws straight into the image.
    const Canvas canvas{m_image.data(), m_image.width(), m_image.height(), m_image.stride()};
    render_frame(m_model, m_edges, m_view.cam, m_points, canvas);
}

void Viewer::copy_to_window() {
    if (!m_view.image_ready || !m_window) return;
    platform::Bitmap& surface = m_window->surface();
    if (surface.empty()) return;
    // The image is stretched over the whole client rect, so any image size fills the window.
    platform::stretch_blit(m_image, surface, m_window->client_rect());
    m_window->mark_drawn();
}

// ---- placement and ini ----

void Viewer::restore_placement() {
    std::vector<uint8_t> bytes(44);
    // The buffer is already 44 bytes long, so from_bytes decides mainly on the stored length
    // field.
    if (!platform::get_profile_struct(kIniFile, "Window", "Window Pos", bytes)) return;
    const auto p = WindowPlacement::from_bytes(bytes.data(), bytes.size());
    if (!p || p->normal.empty()) return;
    // A place saved on a larger screen (or nonsense) comes back onto this one.
    m_window->move(platform::on_screen(p->normal));
    m_placement_show = p->show_cmd == kShowMaximized ? platform::ShowState::Maximized : platform::ShowState::Normal;
}

void Viewer::save_settings() {
    WindowPlacement p;
    const platform::ShowState s = m_window->show_state();
    p.show_cmd = s == platform::ShowState::Maximized ? kShowMaximized
                 : s == platform::ShowState::Minimized ? kShowMinimized : kShowNormal;
    p.normal = m_window->rect();
    const std::vector<uint8_t> bytes = p.bytes();
    platform::write_profile_struct(kIniFile, "Window", "Window Pos", bytes);
    // The current camera distance is saved, not start_z, so the next run starts at the last zoom.
    platform::write_profile_string(kIniFile, "Stuff", "Z", format_z(m_view.cam.z));
}

void Viewer::on_close() {
    save_settings();
    m_quit = true;
    // m_window is cleared before destroying, so messages arriving during destruction and the
    // destructor see no window.
    platform::Window* w = m_window;
    m_window = nullptr;
    platform::destroy_window(w);
}

// ---- mouse ----

void Viewer::begin_drag() {
    // The hide count is kept balanced: the cursor is hidden once per drag and shown once in
    // end_drag.
    if (!m_cursor_hidden) platform::show_cursor(false);
    m_cursor_hidden = true;
    m_saved_cursor = platform::cursor_pos();
    platform::set_capture(m_window);
    platform::set_cursor_pos(m_centre);
    // Warping the cursor produces a move at the centre; this flag makes on_mouse_move ignore it.
    m_warp_echo = true;
}

void Viewer::end_drag() {
    // The cursor comes back to where the drag began, not to the centre it was held at.
    platform::set_cursor_pos(m_saved_cursor);
    platform::release_capture();
    if (m_cursor_hidden) platform::show_cursor(true);
    m_cursor_hidden = false;
    platform::set_cursor(platform::standard_cursor(platform::StandardCursor::Arrow));
}

void Viewer::on_left_down(const platform::Message& m) {
    // With a double-click time of 500, presses at 1000 and 1300 differ by 300, so the second
    // resets the view and starts no drag; unsigned subtraction survives tick wraparound.
    if (m_drag_start && m.time - *m_drag_start < m_double_click_ms) {
        reset_view(m_view);
        return;
    }
    m_drag_start = m.time;
    // A second button joins the drag already running, so the cursor position saved at the first
    // press is kept.
    if (!m_buttons) begin_drag();
    m_buttons |= DragLeft;
}

void Viewer::on_right_down() {
    if (!m_buttons) begin_drag();
    m_buttons |= DragRight;
}

void Viewer::on_mouse_move(const platform::Message& m) {
    if (!m_buttons || !m_window) return;
    const platform::Point p = m_window->client_to_screen(m.point());
    // The move our own re-centring causes is not the user's.
    if (m_warp_echo && p == m_centre) {
        m_warp_echo = false;
        return;
    }
    // The offset from the centre is the user's move: a cursor at centre + (5, -3) gives dx 5 and
    // dy -3, and the cursor is then put back.
    const int dx = p.x - m_centre.x, dy = p.y - m_centre.y;
    platform::set_cursor_pos(m_centre);
    // Only a warp from elsewhere produces an echo at the centre.
    m_warp_echo = dx != 0 || dy != 0;
    drag_step(m_view, m_buttons, dx, dy);
    // Only a left-only drag that actually moved counts as turning, for the hold-still test on
    // release.
    if (m_buttons == DragLeft && m_warp_echo) m_last_turn_time = m.time;
    render();
    copy_to_window();
}

void Viewer::on_button_up(unsigned bit, const platform::Message& m) {
    const bool was_dragging = m_buttons != 0;
    m_buttons &= ~bit;
    // With the last turn at 2000, a release at 2150 exceeds 100 and stops the spin, while a
    // release at 2050 lets the model keep spinning.
    if (bit == DragLeft && m_view.user_turned && m.time - m_last_turn_time > kHoldStillMs)
        m_view.increment = Mat3{};  // held still before letting go
    // The drag ends only when the last button is released.
    if (was_dragging && !m_buttons) end_drag();
}

// ---- loop ----

void Viewer::idle_frame() {
    idle_step(m_view);
    render();
    copy_to_window();
}

void Viewer::show() {
    if (!m_window) return;
    // The show state restored from the ini is applied here, as the window was created hidden.
    m_window->show(m_placement_show);
    update_centre();
    render();
    copy_to_window();
}

int Viewer::run() {
    show();
    platform::Message msg;
    uint32_t last_frame = platform::tick_count();
    while (!m_quit) {
        // Idle frames run only while nothing is pending, so input is never delayed behind the
        // animation.
        while (m_view.active && !m_quit && !platform::has_pending()) {
            const uint32_t now = platform::tick_count();
            if (now - last_frame < static_cast<uint32_t>(kFrameMs)) {
                // With the last frame at 1000 and now 1010, this waits up to 6 ms or until a
                // message arrives.
                platform::wait_message(static_cast<int>(kFrameMs - (now - last_frame)));
                continue;
            }
            last_frame = now;
            idle_frame();
        }
        // A false result means the quit message arrived; its id carries the posted code.
        if (!platform::get(msg)) return msg.id;
        platform::translate(msg);
        platform::dispatch(msg);
    }
    // Let the quit that Destroy posted arrive.
    while (platform::get(msg)) platform::dispatch(msg);
    // A fatal code takes precedence over whatever the quit message carried.
    return m_exit_code ? m_exit_code : msg.id;
}

int run_window_program(const std::string& command_line) {
    platform::set_box_language(platform::BoxLanguage::English);
    // Without a display the layer falls back to its test back-end, which has
    // nobody to answer it.
    if (!platform::init("meshpeek")) {
        std::fprintf(stderr, "meshpeek: for a picture without a display, use --snapshot\n");
        platform::shutdown();
        return 1;
    }
    int code;
    {
        // The scope ends the Viewer, and with it the window, before platform::shutdown runs.
        Viewer viewer;
        const std::optional<int> early = viewer.start(command_line);
        code = early ? *early : viewer.run();
    }
    platform::shutdown();
    return code;
}

}  // namespace meshpeek
