// The x11 back-end: one X window per top-level, our pictures put with
// XPutImage, X events turned into raw input for the queue.
#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "../src/backend.h"
#include "../src/window_system.h"
#include "platform/bitmap.h"

// Xlib after our headers: its macros (None, Bool) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include "keymap.h"

namespace platform {

namespace {

::Window xid(Window& w) { return ::Window(reinterpret_cast<std::uintptr_t>(WindowSystem::native(w))); }

// Back-end that drives one X window per top-level window on one display connection. m_windows maps
// each X id back to its Window so that handle can route events. Geometry and focus requests record
// request serials, so that older server notices can be told apart and ignored.
class X11Backend : public Backend {
public:
    // Looks up the screen, visual, depth and atoms once. decorate is set only when no window
    // manager announces itself, and most branches below depend on it.
    explicit X11Backend(Display* d) : m_display(d) {
        m_screen = DefaultScreen(d);
        m_root = RootWindow(d, m_screen);
        m_visual = DefaultVisual(d, m_screen);
        m_depth = DefaultDepth(d, m_screen);
        m_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
        m_protocols = XInternAtom(d, "WM_PROTOCOLS", False);
        m_net_name = XInternAtom(d, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(d, "UTF8_STRING", False);
        m_net_icon = XInternAtom(d, "_NET_WM_ICON", False);
        m_start = std::chrono::steady_clock::now();
        WindowSystem::instance().decorate = !window_manager_running();
    }
    ~X11Backend() override { XCloseDisplay(m_display); }

    BackendKind kind() const override { return BackendKind::X11; }

    void top_level_created(Window& w) override {
        XSetWindowAttributes a{};
        // A window is override-redirect for popups, and for every window when there is no window
        // manager, so that the program places it itself.
        a.override_redirect = (w.style() & StylePopup) || ws().decorate ? True : False;
        a.background_pixel = 0xC0C0C0;
        // The mask covers the events that handle and configured consume. StructureNotify brings
        // ConfigureNotify, MapNotify and UnmapNotify.
        a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       KeyReleaseMask | StructureNotifyMask | FocusChangeMask | LeaveWindowMask;
        // X rejects zero sizes, so width and height are raised to at least 1 here and in every
        // later resize.
        Rect r = w.rect();
        ::Window x = XCreateWindow(m_display, m_root, r.left, r.top, std::max(1, r.width()), std::max(1, r.height()),
                                   0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
        // The X id is kept in the window's native slot, which xid reads back.
        WindowSystem::native(w) = reinterpret_cast<void*>(std::uintptr_t(x));
        m_windows[x] = &w;
        // Registering WM_DELETE_WINDOW makes the window manager send a ClientMessage, which handle
        // turns into a Close message, instead of killing the connection.
        XSetWMProtocols(m_display, x, &m_delete, 1);
        // The transient hint names the owner's top-level window, and only when the owner already
        // has a native window.
        if (w.owner() && WindowSystem::native(*w.owner()))
            XSetTransientForHint(m_display, x, xid(*w.owner()->top_level()));
        set_title(w);
        top_level_icon(w);
        fix_size(w);
        apply_cursor(x);
    }

    // Clears every reference to the window before destroying it, so that later events or grabs
    // never reach a dead Window.
    void top_level_destroyed(Window& w) override {
        ::Window x = xid(w);
        if (m_captor && m_captor->top_level() == &w)
            m_captor = nullptr;
        if (m_confine_parent == x)
            m_confine = m_confine_parent = None; // goes with its parent
        // After these erasures, late events for this id find no window and are dropped by handle.
        m_windows.erase(x);
        m_expected.erase(x);
        m_geometry_serial.erase(x);
        XDestroyWindow(m_display, x);
        XFlush(m_display);
    }

    // Hide unmaps the window. Minimising either asks the window manager to iconify it or, with no
    // window manager, shrinks it to a strip. Any other state maps and raises the window.
    void top_level_shown(Window& w) override {
        ::Window x = xid(w);
        if (w.show_state() == ShowState::Hide) {
            XUnmapWindow(m_display, x);
        } else if (w.show_state() == ShowState::Minimized && !ws().decorate) {
            XIconifyWindow(m_display, x, m_screen);
        } else if (w.show_state() == ShowState::Minimized) {
            // Nobody keeps minimised windows: the start of its title bar
            // stays at the bottom-left corner, and a click there restores it.
            int h = 2 * w.frame_width() + w.caption_height();
            // The strip is the frame plus caption height, for example 2*3+18 = 24, placed 24
            // pixels above the bottom and at most 160 pixels wide.
            XMoveResizeWindow(m_display, x, 0, DisplayHeight(m_display, m_screen) - h,
                              std::max(1, std::min(160, w.rect().width())), std::max(1, h));
            XMapRaised(m_display, x);
        } else {
            if (ws().decorate)
                top_level_geometry(w); // back from the minimised strip
            XMapWindow(m_display, x);
            restack_from(w);
            // Focus is set here only with no window manager, and never for popups; with a window
            // manager, focus is left to it.
            if (!(w.style() & StylePopup) && ws().decorate)
                set_input_focus(x);
        }
        XFlush(m_display);
    }

    void top_level_raised(Window& w) override {
        restack_from(w);
        if (ws().decorate)
            set_input_focus(xid(w));
    }

    // The expected rectangle and the serial of the coming move are recorded before the request is
    // sent, so configured can ignore notices older than it and accept the matching one quietly.
    void top_level_geometry(Window& w) override {
        Rect r = w.rect();
        m_expected[xid(w)] = r;
        // Size hints are updated before the move, so that a fixed-size window's hints already
        // allow its new size when the move arrives.
        fix_size(w);
        m_geometry_serial[xid(w)] = NextRequest(m_display);
        XMoveResizeWindow(m_display, xid(w), r.left, r.top, std::max(1, r.width()), std::max(1, r.height()));
        set_title(w);
    }

    // Copies the frame top-down into a buffer reused between calls, at 4 bytes per pixel, and puts
    // it on the window in one XPutImage. For 300x150 that is 180000 bytes.
    void present(Window& w, const Bitmap& frame) override {
        // Frames are put only on screens of depth 24 or more, because the buffer holds 32-bit
        // pixels.
        if (m_depth < 24)
            return;
        int width = frame.width(), height = frame.height();
        m_pixels.resize(std::size_t(width) * height * 4);
        frame.copy_to_top_down(m_pixels.data(), width * 4);
        XImage* img = XCreateImage(m_display, m_visual, m_depth, ZPixmap, 0, reinterpret_cast<char*>(m_pixels.data()),
                                   width, height, 32, width * 4);
        if (!img)
            return;
        GC gc = DefaultGC(m_display, m_screen);
        XPutImage(m_display, xid(w), gc, img, 0, 0, 0, 0, width, height);
        // XDestroyImage would free the data pointer as well, which belongs to m_pixels.
        img->data = nullptr; // ours
        XDestroyImage(img);
        XFlush(m_display);
    }

    // Drains every event already read or buffered, without blocking.
    void poll() override {
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            handle(e);
        }
    }

    // Flushes first so the server has every request, then blocks in select on the connection only
    // when nothing is pending. A negative timeout waits without limit, and 1500 gives 1 second and
    // 500000 microseconds. It always returns true.
    bool wait(int timeout_ms) override {
        XFlush(m_display);
        if (!XPending(m_display)) {
            int fd = ConnectionNumber(m_display);
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
            select(fd + 1, &set, nullptr, nullptr, timeout_ms < 0 ? nullptr : &tv);
        }
        poll();
        return true;
    }

    Size screen_size() const override {
        return {DisplayWidth(m_display, m_screen), DisplayHeight(m_display, m_screen)};
    }
    // The work area is the whole screen; nothing is taken off for panels.
    Rect work_area() const override {
        Size s = screen_size();
        return {0, 0, s.width, s.height};
    }
    int screen_depth() const override { return m_depth; }

    // Milliseconds since the back-end was created, cut to 32 bits, so the count wraps after about
    // 49.7 days.
    std::uint32_t tick_count() override {
        return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - m_start)
                                 .count());
    }
    void sleep(int ms) override {
        XFlush(m_display);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void beep() override { XBell(m_display, 0); }

    // The new shape is applied to every top-level window, not only the one under the pointer.
    void set_cursor_shape(Cursor c) override {
        m_cursor = c;
        for (auto& [x, w] : m_windows)
            apply_cursor(x);
        XFlush(m_display);
    }
    // Visibility is a flag that x_cursor reads, so reapplying the current shape is enough to show
    // or hide the cursor.
    void set_cursor_visible(bool visible) override {
        m_hidden = !visible;
        set_cursor_shape(m_cursor);
    }
    // Screen position in root coordinates, taken with a round trip to the server.
    Point cursor_pos() const override {
        ::Window root, child;
        int rx = 0, ry = 0, wx, wy;
        unsigned mask;
        XQueryPointer(m_display, m_root, &root, &child, &rx, &ry, &wx, &wy, &mask);
        return {rx, ry};
    }
    void set_cursor_pos(Point p) override {
        XWarpPointer(m_display, None, m_root, 0, 0, 0, 0, p.x, p.y);
        XFlush(m_display);
    }
    // Capture and clip share a single pointer grab, so both changes go through regrab.
    void capture_changed(Window* w) override {
        m_captor = w;
        regrab();
    }
    void clip_changed(std::optional<Rect> clip) override {
        m_clip = clip;
        regrab();
    }

private:
    // The server's stacking follows ours from `w` upwards: the windows it
    // owns and the topmost ones come back above it, nothing else rises.
    void restack_from(Window& w) {
        // Walks the window system's list from w to its end, raising each window that is shown and
        // has a native window, so every later entry stays above w.
        const auto& tops = ws().tops();
        auto it = std::find(tops.begin(), tops.end(), &w);
        for (; it != tops.end(); ++it)
            if (WindowSystem::native(**it) && (*it)->show_state() != ShowState::Hide)
                XRaiseWindow(m_display, xid(**it));
    }

    // The pointer grab serves both mouse capture and cursor clipping: the
    // clip is an input-only child of the top-level that the grab confines
    // the pointer to (it selects no events, so they reach the top-level).
    void regrab() {
        // The grab goes to the capturing window's top-level window. With no capture but a clip
        // set, it goes to the active window.
        Window* top = m_captor ? m_captor->top_level() : nullptr;
        if (!top && m_clip)
            top = ws().active();
        // With no target, any confine window is unmapped and the grab is released.
        if (!top || !WindowSystem::native(*top)) {
            hide_confine();
            XUngrabPointer(m_display, CurrentTime);
            XFlush(m_display);
            return;
        }
        ::Window confine = None;
        if (m_clip)
            confine = show_confine(*top, *m_clip);
        else
            hide_confine();
        // With owner_events False, pointer events during the grab go to the top-level window. The
        // confine window, or None, limits where the pointer can move.
        XGrabPointer(m_display, xid(*top), False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, confine, None, CurrentTime);
        XFlush(m_display);
    }

    ::Window show_confine(Window& top, Rect clip) {
        ::Window parent = xid(top);
        if (m_confine && m_confine_parent != parent) {
            XDestroyWindow(m_display, m_confine);
            m_confine = None;
        }
        // The clip is in screen coordinates, and the child wants coordinates relative to its
        // parent. A clip at 120,80 under a top-level window at 100,50 becomes 20,30.
        Rect r = clip.translated(-top.rect().left, -top.rect().top);
        if (!m_confine) {
            XSetWindowAttributes a{};
            m_confine = XCreateWindow(m_display, parent, r.left, r.top, std::max(1, r.width()),
                                      std::max(1, r.height()), 0, 0, InputOnly, CopyFromParent, 0, &a);
            m_confine_parent = parent;
        } else {
            XMoveResizeWindow(m_display, m_confine, r.left, r.top, std::max(1, r.width()), std::max(1, r.height()));
        }
        XMapWindow(m_display, m_confine);
        return m_confine;
    }

    void hide_confine() {
        if (m_confine)
            XUnmapWindow(m_display, m_confine);
    }

    bool window_manager_running() {
        // Only if exists is True, so the lookup never creates the atom. If no client ever interned
        // it, no window manager set it.
        Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None)
            return false;
        Atom type;
        int format;
        unsigned long n, left;
        unsigned char* data = nullptr;
        // Counts as running when the root property holds exactly one WINDOW value.
        bool found = XGetWindowProperty(m_display, m_root, check, 0, 1, False, XA_WINDOW, &type, &format, &n, &left,
                                        &data) == Success &&
                     n == 1;
        if (data)
            XFree(data);
        return found;
    }

    // _NET_WM_ICON: width, height, then ARGB pixels, each in a long.
    void top_level_icon(Window& w) override {
        const Bitmap* icon = w.icon();
        if (!icon) {
            XDeleteProperty(m_display, xid(w), m_net_icon);
            return;
        }
        std::vector<unsigned long> data{static_cast<unsigned long>(icon->width()),
                                        static_cast<unsigned long>(icon->height())};
        for (int y = 0; y < icon->height(); ++y)
            for (int x = 0; x < icon->width(); ++x)
                data.push_back(icon->pixel(x, y));
        // Format 32 property data is passed as an array of long in Xlib, which is why the vector
        // holds unsigned long.
        XChangeProperty(m_display, xid(w), m_net_icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    }

    // Sets both the UTF-8 _NET_WM_NAME and the older WM_NAME, for window managers that read only
    // the latter.
    void set_title(Window& w) {
        ::Window x = xid(w);
        const std::string& t = w.text();
        XChangeProperty(m_display, x, m_net_name, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(t.data()), int(t.size()));
        XStoreName(m_display, x, t.c_str());
    }

    // A window that is not sizable gets equal minimum and maximum sizes, so the window manager
    // offers no resizing. fix_size is called again after every geometry change so the hints
    // follow.
    void fix_size(Window& w) {
        if (w.style() & StyleSizable)
            return;
        XSizeHints h{};
        h.flags = PMinSize | PMaxSize;
        h.min_width = h.max_width = w.rect().width();
        h.min_height = h.max_height = w.rect().height();
        XSetWMNormalHints(m_display, xid(w), &h);
    }

    ::Cursor x_cursor(Cursor c) {
        if (m_hidden || (c.is_null() && false)) {
            // The blank cursor is built once from a 1x1 zero bitmap used as both shape and mask,
            // then cached.
            if (!m_blank) {
                char zero = 0;
                Pixmap p = XCreateBitmapFromData(m_display, m_root, &zero, 1, 1);
                XColor black{};
                m_blank = XCreatePixmapCursor(m_display, p, p, &black, &black, 0, 0);
                XFreePixmap(m_display, p);
            }
            return m_blank;
        }
        // A custom index of 0 or more selects a program image. -1, as in m_cursor's default, means
        // a standard shape.
        if (c.custom >= 0)
            return custom_cursor(c.custom);
        // Standard shapes not listed in the switch fall back to the left pointer.
        unsigned shape = XC_left_ptr;
        switch (c.standard) {
        case StandardCursor::Wait: shape = XC_watch; break;
        case StandardCursor::AppStarting: shape = XC_watch; break;
        case StandardCursor::IBeam: shape = XC_xterm; break;
        case StandardCursor::Cross: shape = XC_crosshair; break;
        case StandardCursor::SizeWE: shape = XC_sb_h_double_arrow; break;
        case StandardCursor::SizeNS: shape = XC_sb_v_double_arrow; break;
        default: break;
        }
        // Font cursors are created on first use and cached by glyph.
        auto it = m_font_cursors.find(shape);
        if (it == m_font_cursors.end())
            it = m_font_cursors.emplace(shape, XCreateFontCursor(m_display, shape)).first;
        return it->second;
    }

    // Two-colour cursor from the program's image: dark pixels black, light ones white, alpha 0 clear.
    ::Cursor custom_cursor(int index) {
        // Built cursors are cached by index. An index beyond the images gives the arrow and is not
        // cached.
        auto it = m_custom.find(index);
        if (it != m_custom.end())
            return it->second;
        auto& s = ws();
        if (index >= int(s.cursor_images.size()))
            return x_cursor(standard_cursor(StandardCursor::Arrow));
        const Bitmap& img = *s.cursor_images[index];
        // Rows are padded to whole bytes, so a width of 14 gives 2 bytes per row. Pixel x sets bit
        // x%8 of byte x/8, so x 9 goes to byte 1, bit 1.
        int w = img.width(), h = img.height(), stride = (w + 7) / 8;
        std::vector<char> fg(std::size_t(stride) * h), mask(std::size_t(stride) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color c = img.color_at(x, y);
                // Fully transparent pixels stay out of the mask, so they are not drawn.
                if (c.a == 0)
                    continue;
                mask[y * stride + x / 8] |= char(1 << (x % 8));
                // The sum splits dark from light: 100,100,100 sums to 300 and is black, while
                // 200,200,200 sums to 600 and is white.
                if (c.r + c.g + c.b < 384)
                    fg[y * stride + x / 8] |= char(1 << (x % 8));
            }
        Pixmap src = XCreateBitmapFromData(m_display, m_root, fg.data(), w, h);
        Pixmap msk = XCreateBitmapFromData(m_display, m_root, mask.data(), w, h);
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xFFFF;
        Point hot = s.cursor_hot_spots[index];
        ::Cursor cur = XCreatePixmapCursor(m_display, src, msk, &black, &white, hot.x, hot.y);
        XFreePixmap(m_display, src);
        XFreePixmap(m_display, msk);
        // The pixmaps are freed above; the cursor built from them is what gets cached.
        m_custom[index] = cur;
        return cur;
    }

    // Focus events the server made before our latest focus request are stale:
    // acting on them would hand focus back and forth between windows forever.
    void set_input_focus(::Window x) {
        // The serial is taken before the request, so handle can drop FocusIn events with a smaller
        // serial.
        m_focus_serial = NextRequest(m_display);
        XSetInputFocus(m_display, x, RevertToParent, CurrentTime);
    }

    void apply_cursor(::Window x) { XDefineCursor(m_display, x, x_cursor(m_cursor)); }

    Window* window_of(::Window x) {
        auto it = m_windows.find(x);
        return it == m_windows.end() ? nullptr : it->second;
    }

    // Only Shift, Control and the left and right buttons are carried over; other modifier bits are
    // dropped.
    unsigned modifiers_of(unsigned state) {
        unsigned m = 0;
        if (state & ShiftMask) m |= ModShift;
        if (state & ControlMask) m |= ModControl;
        if (state & Button1Mask) m |= ModLeftButton;
        if (state & Button3Mask) m |= ModRightButton;
        return m;
    }

    // Turns one X event into window-system input, using screen coordinates.
    void handle(XEvent& e) {
        Window* w = window_of(e.xany.window);
        // Events for X windows not in m_windows are dropped, including those that arrive after a
        // top-level window is destroyed.
        if (!w)
            return;
        auto& s = ws();
        // Pointer positions arrive relative to the X window and are made screen positions by
        // adding the top-level window's origin.
        Point origin{w->rect().left, w->rect().top};
        switch (e.type) {
        case Expose:
            // Only the last Expose of a series, with count 0, marks the window dirty, so a burst
            // of exposures causes one repaint.
            if (e.xexpose.count == 0)
                s.mark_dirty(*w);
            break;
        case ConfigureNotify:
            configured(*w, e.xconfigure);
            break;
        case ButtonPress:
        case ButtonRelease: {
            // A click on the minimised strip only restores the window and is never passed on as
            // mouse input.
            if (minimized_strip(*w)) {
                if (e.type == ButtonPress && e.xbutton.button == 1)
                    w->show(ShowState::Normal);
                break;
            }
            bool down = e.type == ButtonPress;
            MouseAction a;
            switch (e.xbutton.button) {
            case 1: a = down ? MouseAction::LeftDown : MouseAction::LeftUp; break;
            case 2: a = down ? MouseAction::MiddleDown : MouseAction::MiddleUp; break;
            case 3: a = down ? MouseAction::RightDown : MouseAction::RightUp; break;
            case 4: a = MouseAction::WheelUp; break;
            case 5: a = MouseAction::WheelDown; break;
            // Buttons above 5 are ignored.
            default: return;
            }
            // Buttons 4 and 5 are wheel steps: only their press is reported, and their release is
            // dropped.
            if (!down && e.xbutton.button >= 4)
                return;
            s.mouse({origin.x + e.xbutton.x, origin.y + e.xbutton.y}, a, modifiers_of(e.xbutton.state));
            break;
        }
        case MotionNotify:
            s.mouse({origin.x + e.xmotion.x, origin.y + e.xmotion.y}, MouseAction::Move,
                    modifiers_of(e.xmotion.state));
            break;
        case KeyPress:
        case KeyRelease: {
            char buf[16] = {};
            KeySym sym = 0;
            // The returned count is the number of bytes XLookupString put in buf for the key.
            int n = XLookupString(&e.xkey, buf, sizeof buf, &sym, nullptr);
            int vk = x11::virtual_key(sym);
            char32_t ch = 0;
            // A single byte of 32 or more, other than 127, is taken as a Latin-1 character. Of the
            // control bytes, only carriage return, tab, backspace and escape are kept.
            if (n == 1 && static_cast<unsigned char>(buf[0]) >= 32 && buf[0] != 127)
                ch = static_cast<unsigned char>(buf[0]); // Latin-1
            else if (n == 1 && (buf[0] == '\r' || buf[0] == '\t' || buf[0] == 8 || buf[0] == 27))
                ch = static_cast<unsigned char>(buf[0]);
            if (e.type == KeyRelease && XPending(m_display)) {
                // Auto-repeat arrives as release+press pairs; keep only the presses.
                XEvent next;
                XPeekEvent(m_display, &next);
                // A release followed by a press with the same time and keycode is an auto-repeat
                // pair, so the release is skipped and the press is handled next.
                if (next.type == KeyPress && next.xkey.time == e.xkey.time && next.xkey.keycode == e.xkey.keycode)
                    return;
            }
            // Keys without a virtual key still deliver their character, but only on press. Their
            // releases are dropped.
            if (vk)
                s.key(e.type == KeyPress, vk, ch, modifiers_of(e.xkey.state));
            else if (ch && e.type == KeyPress)
                s.key(true, 0, ch, modifiers_of(e.xkey.state));
            break;
        }
        case ClientMessage:
            // Close is posted only for enabled windows, so a window disabled behind a modal dialog
            // ignores the close button.
            if (Atom(e.xclient.message_type) == m_protocols && Atom(e.xclient.data.l[0]) == m_delete && w->is_enabled())
                post(Message{.window = w, .kind = MessageKind::Close});
            break;
        case FocusIn:
            // Focus notices older than the latest set_input_focus are dropped.
            if (e.xfocus.serial < m_focus_serial)
                break;
            // The desktop focused a window behind a modal dialog: the dialog comes back.
            if (!w->is_enabled() && !(w->style() & StylePopup)) {
                s.bring_modal_forward();
                break;
            }
            // A top-level window that is enabled and not a popup is activated only when focus is
            // not already inside it, which avoids activating it again.
            if (!(w->style() & StylePopup) && (!s.focus || s.focus->top_level() != w) && w->is_enabled())
                s.activate(w);
            break;
        case UnmapNotify:
            // With a window manager present, an unmap that the program did not ask for, such as
            // iconifying from the desktop, is taken as minimising.
            if (w->show_state() != ShowState::Hide && w->show_state() != ShowState::Minimized && !ws().decorate)
                w->show(ShowState::Minimized);
            break;
        case MapNotify:
            // With a window manager present, mapping a minimised window is taken as restoring it.
            if (w->show_state() == ShowState::Minimized && !ws().decorate)
                w->show(ShowState::Normal);
            s.mark_dirty(*w);
            break;
        default:
            break;
        }
    }

    // Posts through the window system, so Close messages join the same queue as other messages.
    void post(Message m) { ws().post(m); }

    // Only without a window manager does a minimised window become the bottom strip.
    static bool minimized_strip(const Window& w) {
        return ws().decorate && w.show_state() == ShowState::Minimized;
    }

    // Brings the window's stored rectangle in line with the server's notice, unless the notice is
    // stale or describes the strip.
    void configured(Window& w, const XConfigureEvent& c) {
        if (minimized_strip(w))
            return; // the strip is not the window's place
        // A notice from before our latest move describes a place we already left.
        auto sent = m_geometry_serial.find(xid(w));
        if (sent != m_geometry_serial.end() && c.serial < sent->second)
            return;
        // Our override-redirect windows sit on the root and the window
        // manager's notices are in root coordinates; only a reparented
        // window needs the round trip.
        int x = c.x, y = c.y;
        if (!ws().decorate && !c.send_event) {
            ::Window child;
            XTranslateCoordinates(m_display, xid(w), m_root, 0, 0, &x, &y, &child);
        }
        Rect now = Rect::from_xywh(x, y, c.width, c.height);
        auto exp = m_expected.find(xid(w));
        // Only the size is compared with the request, since the window manager may place the
        // window elsewhere. The reported position is stored through set_rect instead of move, and
        // the expectation is used once.
        if (exp != m_expected.end() && exp->second.width() == c.width && exp->second.height() == c.height) {
            m_expected.erase(exp);
            WindowSystem::set_rect(w, Rect::from_xywh(x, y, c.width, c.height));
            return;
        }
        // Any other change in place or size comes from the desktop and goes through move.
        if (now != w.rect())
            w.move(now); // user moved or resized it through the desktop
    }

    Display* m_display;
    int m_screen = 0;
    ::Window m_root = 0;
    Visual* m_visual = nullptr;
    // Default depth until the constructor reads the screen's own depth.
    int m_depth = 24;
    Atom m_delete = 0, m_protocols = 0, m_net_name = 0, m_utf8 = 0, m_net_icon = 0;
    // Window holding mouse capture. Cleared when its top-level window is destroyed.
    Window* m_captor = nullptr;
    std::optional<Rect> m_clip;
    ::Window m_confine = None, m_confine_parent = None;
    std::chrono::steady_clock::time_point m_start;
    std::map<::Window, Window*> m_windows;
    // Rectangle requested by top_level_geometry, waiting for the ConfigureNotify whose size
    // matches it.
    std::map<::Window, Rect> m_expected;
    // Serial of the latest move request for each window; configure notices older than it are
    // ignored.
    std::map<::Window, unsigned long> m_geometry_serial;
    unsigned long m_focus_serial = 0;
    // Pixel buffer reused by present, resized to each frame's width times height times 4.
    std::vector<std::uint8_t> m_pixels;
    std::map<unsigned, ::Cursor> m_font_cursors;
    std::map<int, ::Cursor> m_custom;
    ::Cursor m_blank = 0;
    // Current shape. A custom value of -1 means the standard shape is used.
    Cursor m_cursor = {StandardCursor::Arrow, -1};
    bool m_hidden = false;
};

} // namespace

// Opens the display named by the DISPLAY environment variable and returns null when that fails, so
// callers can fall back or skip.
std::unique_ptr<Backend> make_x11_backend() {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return nullptr;
    return std::make_unique<X11Backend>(d);
}

} // namespace platform
