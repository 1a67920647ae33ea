/*
 * Runs the interactive mode: a top-level frame holding a child viewport window on the left and a
 * command panel on the right, driven by the platform message loop. HostWindow::open creates both
 * windows, wires the panel's callbacks and registers its active viewport, dialog presenter and
 * redraw hook with the host core. close removes those registrations before it destroys the frame,
 * so open must come before the loop and close after it. Mouse input in the view feeds a mouse
 * creation started from the panel if one is running; otherwise it picks or selects a node, or
 * orbits, pans and zooms the camera. run_window_mode brackets the window with one optional script
 * before it and one after it, and attach_offscreen_viewport gives runs without a window an active
 * viewport.
 */
#include "window/window_mode.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <platform/blit.h>
#include <platform/desktop.h>
#include <platform/keys.h>
#include <platform/queue.h>

#include "script.h"
#include "window/command_panel.h"
#include "window/viewport.h"
#include "window/window_dialogs.h"

namespace qvhost {
namespace {

// The frame's client area is the view plus the panel side by side, 1280 by 800.
constexpr int kViewWidth = 960, kPanelWidth = 320, kHeight = 800;

// Mouse creation in progress: the object's node exists from the first click.
struct Creation {
    std::string name;
    Object* obj = nullptr;
    // Obtained from obj, which must outlive it; it is asked about every mouse event of the
    // creation.
    CreateMouseCallBack* cb = nullptr;
    Node* node = nullptr;
    // Counts the MOUSE_POINT events already sent; the callback receives the count before it is
    // raised, so the first click arrives as point 0.
    int clicks = 0;
    // Filled in by the callback; after each event its translation is copied into the node's
    // position control.
    Matrix3 tm;
};

class HostWindow {
public:
    // m_active is built from m_view, which is only valid because m_view is declared before
    // m_active and members are initialized in declaration order.
    explicit HostWindow(Host& host) : m_host(host), m_active(m_view, host.scene(), kViewWidth, kHeight) {}
    bool open();
    void close();

private:
    std::intptr_t frame_message(platform::Window& w, platform::Message& m);
    std::intptr_t view_message(platform::Window& w, platform::Message& m);
    void start_creation(const std::string& cls);
    void creation_event(int msg, int x, int y);
    void end_creation(int result);
    bool click_node(int x, int y);
    void redraw() { if (m_view_window) m_view_window->invalidate(); }

    Host& m_host;
    platform::Window* m_frame = nullptr;
    platform::Window* m_view_window = nullptr;
    std::unique_ptr<CommandPanel> m_panel;
    Viewport m_view;
    ActiveViewport m_active;  // what plug-ins see as the active viewport
    std::unique_ptr<WindowDialogs> m_dialogs;
    // Non-null only while a mouse creation runs; view_message routes clicks and moves here first.
    std::unique_ptr<Creation> m_creating;
    // The last mouse position during an orbit or pan, so that each move applies only its own
    // delta.
    platform::Point m_drag;
    bool m_orbiting = false, m_panning = false;
};

bool HostWindow::open() {
    const unsigned style = platform::StyleCaption | platform::StyleMinimizeBox;
    platform::WindowDesc d;
    d.title = "qvhost";
    // Turns the wanted client rect into the outer rect for this style, so the client area is
    // exactly 1280 by 800 at screen position 20,20.
    d.rect = platform::Window::outer_rect_for(style, platform::Rect::from_xywh(20, 20, kViewWidth + kPanelWidth, kHeight));
    d.style = style;
    d.handler = [this](platform::Window& w, platform::Message& m) { return frame_message(w, m); };
    m_frame = platform::create_window(d);
    // This is the only failure return, and it comes before anything is registered with the core,
    // so a failed open leaves nothing to undo.
    if (!m_frame) return false;
    platform::WindowDesc v;
    v.rect = platform::Rect::from_xywh(0, 0, kViewWidth, kHeight);
    v.style = platform::StyleChild;
    v.parent = m_frame;
    v.erase_background = false;
    v.handler = [this](platform::Window& w, platform::Message& m) { return view_message(w, m); };
    m_view_window = platform::create_window(v);
    // The panel sits right of the view, covering x from 960 to 1280.
    m_panel = std::make_unique<CommandPanel>(m_host, m_frame, platform::Rect::from_xywh(kViewWidth, 0, kPanelWidth, kHeight));
    m_panel->on_change = [this] { redraw(); };
    m_panel->on_create = [this](const std::string& cls) { start_creation(cls); };
    m_panel->on_shade = [this](bool wire) {
        m_view.mode = wire ? ShadeMode::Wire : ShadeMode::Smooth;
        redraw();
    };
    m_panel->rebuild();
    // Plug-ins reach the view through the core from here on; close clears this before the window
    // and m_active's owner go away.
    m_host.core().set_active_viewport(&m_active);
    m_dialogs = std::make_unique<WindowDialogs>(m_frame);
    m_host.core().set_dialog_presenter(m_dialogs.get());
    m_host.core().set_redraw_hook([this] { redraw(); });
    m_frame->show(platform::ShowState::Normal);
    // Keys go to the view, so Escape there aborts a creation instead of going straight to the
    // frame's quit.
    platform::set_focus(m_view_window);
    return true;
}

void HostWindow::close() {
    // A half-made creation is aborted first, while the panel still exists, so its node is deleted
    // and the panel rebuilt.
    if (m_creating) end_creation(CREATE_ABORT);
    m_host.core().set_active_viewport(nullptr);
    m_host.core().set_dialog_presenter(nullptr);
    m_host.core().set_redraw_hook(nullptr);
    // The frame is destroyed only if the handle still names a live window.
    if (m_frame && platform::is_window(m_frame)) platform::destroy_window(m_frame);
    m_frame = nullptr;
    m_view_window = nullptr;
    m_panel.reset();
    m_host.end_edit();
}

std::intptr_t HostWindow::frame_message(platform::Window& w, platform::Message& m) {
    switch (m.kind) {
    case platform::MessageKind::KeyDown:
        if (m.id != platform::vk::Escape) break;
        [[fallthrough]];
    // Close and Escape post quit rather than destroy anything; run_message_loop then returns and
    // close() tears the windows down.
    case platform::MessageKind::Close: platform::post_quit(0); return 0;
    default: break;
    }
    return w.default_handler(m);
}

void HostWindow::start_creation(const std::string& cls) {
    // Starting a new creation aborts one that is still running.
    if (m_creating) end_creation(CREATE_ABORT);
    std::string err;
    ReferenceTarget* t = m_host.create(cls, err);
    auto* obj = dynamic_cast<Object*>(t);
    CreateMouseCallBack* cb = obj ? obj->GetCreateMouseCallBack() : nullptr;
    // A class that is not an Object, or that has no mouse callback, cannot be created by mouse:
    // whatever was created is deleted and the request ends with no message.
    if (!cb) {
        if (t) t->DeleteThis();
        return;
    }
    // Any open edit is closed, so the panels do not go on editing another object during the
    // creation.
    m_host.end_edit();
    m_creating = std::make_unique<Creation>();
    m_creating->name = cls;
    m_creating->obj = obj;
    m_creating->cb = cb;
    platform::set_focus(m_view_window);
}

void HostWindow::creation_event(int msg, int x, int y) {
    Creation& c = *m_creating;
    // The node is made on the first event, not when the creation starts, so an abort before any
    // click leaves the scene untouched.
    if (!c.node) {
        c.node = dynamic_cast<Node*>(m_host.core().CreateObjectNode(c.obj, c.name.c_str()));
        if (!c.node) {
            c.obj->DeleteThis();
            // c refers into the reset Creation and is no longer valid, so the method returns at
            // once.
            m_creating.reset();
            return;
        }
        m_host.core().SelectNode(c.node);
    }
    const int res = c.cb->proc(&m_active, msg, c.clicks, 0, IPoint2{x, y}, c.tm);
    if (msg == MOUSE_POINT) ++c.clicks;
    if (Control* pos = c.node->position()) {
        Point3 p = c.tm.GetTrans();
        // The node's position follows the callback's matrix after every event, including moves
        // between clicks.
        pos->SetValue(0, &p);
    }
    // Any result other than CREATE_CONTINUE ends the creation; CREATE_ABORT removes the node, any
    // other result keeps it and opens its object for editing.
    if (res != CREATE_CONTINUE) end_creation(res);
    redraw();
}

void HostWindow::end_creation(int result) {
    // Moving the creation out first leaves m_creating empty on every path, including the early
    // return, so nothing that runs later sees a creation already ended.
    std::unique_ptr<Creation> c = std::move(m_creating);
    if (!c) return;
    if (!c->node) {
        // Without a node only the bare object exists, and it is deleted here.
        c->obj->DeleteThis();
        return;
    }
    if (result == CREATE_ABORT) {
        m_host.core().DeleteNode(c->node);
    } else {
        m_host.begin_edit(c->obj, BEGIN_EDIT_CREATE);
    }
    if (m_panel) m_panel->rebuild();
    redraw();
}

// A click on a node: offered to the active pick mode, else the node is
// selected and its object's panels open. False when no node is there.
bool HostWindow::click_node(int x, int y) {
    Node* n = m_view.pick(m_host.scene(), m_host.core().GetTime(), x, y);
    if (!n) return false;
    // With a pick mode active the click goes to that mode and the selection stays as it was.
    if (m_host.core().GetPickMode()) {
        m_host.core().pick(n);
    } else {
        m_host.core().SelectNode(n);
        m_host.begin_edit(n->GetObjectRef());
    }
    if (m_panel) m_panel->rebuild();
    redraw();
    return true;
}

std::intptr_t HostWindow::view_message(platform::Window& w, platform::Message& m) {
    using K = platform::MessageKind;
    switch (m.kind) {
    case K::Paint: {
        const platform::Size s = w.client_size();
        // Nothing is blitted when render reports false; the message still counts as handled.
        if (m_view.render(m_host.scene(), m_host.core().GetTime(), s.width, s.height))
            platform::blit(m_view.picture(), w.surface(), platform::Point{0, 0});
        return 0;
    }
    case K::LeftDown:
        platform::set_focus(&w);
        if (m_creating) creation_event(MOUSE_POINT, m.x, m.y);
        else if (!click_node(m.x, m.y)) m_orbiting = true, m_drag = m.point(), platform::set_capture(&w);
        return 0;
    case K::RightDown:
        // A right click during a creation is sent to the callback as MOUSE_ABORT, which usually
        // returns a result that ends the creation.
        if (m_creating) creation_event(MOUSE_ABORT, m.x, m.y);
        else m_panning = true, m_drag = m.point(), platform::set_capture(&w);
        return 0;
    case K::MouseMove:
        // Before the first click, moves are not passed to the creation callback.
        if (m_creating && m_creating->clicks > 0) {
            creation_event(MOUSE_MOVE, m.x, m.y);
        } else if (m_orbiting || m_panning) {
            Camera& cam = m_view.camera();
            const float dx = float(m.x - m_drag.x), dy = float(m.y - m_drag.y);
            if (m_orbiting) {
                // Each pixel of drag turns yaw by 0.01 radians; 10 pixels right lowers it by 0.1.
                cam.yaw -= dx * 0.01f;
                // Pitch is held between 0.05 and 3.09, strictly inside 0 to pi.
                cam.pitch = std::clamp(cam.pitch - dy * 0.01f, 0.05f, 3.09f);
            } else {
                // Pan speed scales with distance: at distance 500, k is 1, so one pixel moves the
                // target one unit.
                const float k = cam.distance * 0.002f;
                const Point3 right(std::cos(cam.yaw), std::sin(cam.yaw), 0.0f);
                const Point3 up(-std::sin(cam.yaw), std::cos(cam.yaw), 0.0f);
                // right and up are the yaw's horizontal axes; the target moves against a
                // horizontal drag and along a vertical one, in the xy plane only.
                cam.target = cam.target - right * (dx * k) + up * (dy * k);
            }
            m_drag = m.point();
            redraw();
        }
        return 0;
    case K::LeftUp:
    case K::RightUp:
        // Either button's release ends both drags.
        m_orbiting = m_panning = false;
        if (platform::capture() == &w) platform::release_capture();
        return 0;
    case K::MouseWheel:
        // Each wheel step multiplies distance by 0.9, so a code of 2 gives 0.81 times and a code
        // of -1 about 1.11 times, held between 1 and 50000.
        m_view.camera().distance = std::clamp(m_view.camera().distance * std::pow(0.9f, float(m.code)), 1.0f, 50000.0f);
        redraw();
        return 0;
    case K::KeyDown:
        if (m.id == platform::vk::Escape) {
            // Escape aborts a running creation first; only a second Escape quits.
            if (m_creating) end_creation(CREATE_ABORT);
            else platform::post_quit(0);
            return 0;
        }
        break;
    default: break;
    }
    return w.default_handler(m);
}

int run_script_text(Host& host, const std::string& path, std::ostream& out, std::ostream& err) {
    // An empty path counts as success and runs nothing.
    return path.empty() ? 0 : run_script_file(host, path, out, err);
}

}  // namespace

std::shared_ptr<void> attach_offscreen_viewport(Host& host) {
    // view is declared before active, which is built from it; the constructor registers active
    // with the core and the destructor removes it.
    struct Offscreen {
        explicit Offscreen(Host& h) : host(h), active(view, h.scene(), 640, 480) { h.core().set_active_viewport(&active); }
        ~Offscreen() { host.core().set_active_viewport(nullptr); }
        Host& host;
        Viewport view;
        ActiveViewport active;
    };
    // make_shared keeps Offscreen's own destructor behind the void handle, so releasing the last
    // copy unregisters the viewport.
    return std::make_shared<Offscreen>(host);
}

int run_window_mode(Host& host, const std::string& script, const std::string& then_script, std::ostream& out,
                    std::ostream& err) {
    // The first script runs before the display is opened, so it runs even when window mode then
    // fails.
    int rc = run_script_text(host, script, out, err);
    // Without a display the exit code is 1 whatever the script returned, and then_script is not
    // run.
    if (!platform::init("qvhost")) {
        err << "qvhost: window mode needs a display (set DISPLAY); use run for scripts\n";
        platform::shutdown();
        return 1;
    }
    {
        HostWindow win(host);
        if (!win.open()) {
            err << "qvhost: cannot open the window\n";
            platform::shutdown();
            return 1;
        }
        platform::run_message_loop();
        // close runs while win is still in scope, so the core hooks are cleared before the
        // HostWindow they point to is destroyed.
        win.close();
    }
    platform::shutdown();
    out.flush();
    // The worse, that is the larger, of the two scripts' codes is returned.
    return std::max(rc, run_script_text(host, then_script, out, err));
}

}  // namespace qvhost
