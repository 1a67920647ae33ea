// The off-screen OpenGL context, bound to a Bgra32 bitmap of ours.
#include "platform/gl_render_target.h"

#include <GL/osmesa.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "gl_upload.h"

namespace platform {

namespace {

OSMesaContext as_context(void* p) { return static_cast<OSMesaContext>(p); }

// Deepest depth buffer first (Mesa may give fewer bits than asked); 16 bits
// is the least the programs accept.
OSMesaContext make_context() {
    for (GLint depth : {32, 24, 16})
        if (OSMesaContext c = OSMesaCreateContextExt(OSMESA_BGRA, depth, 0, 0, nullptr)) return c;
    return nullptr;
}

int64_t pixel_count(const Rect& r) { return r.empty() ? 0 : int64_t(r.width()) * r.height(); }

// Each upload has a fixed cost (a texture and a quad in Mesa) well above
// that of copying a few thousand more pixels, so neighbouring areas go up
// together. The extra pixels are ones GL already holds.
void merge_neighbours(std::vector<Rect>& rects) {
    constexpr int64_t kSlack = 4096;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            Rect u = rects[i].united(rects[j]);
            if (pixel_count(u) > pixel_count(rects[i]) + pixel_count(rects[j]) + kSlack) continue;
            rects[i] = u;
            rects.erase(rects.begin() + std::ptrdiff_t(j));
            j = i;  // the grown one is checked against the rest again
        }
}

}  // namespace

GlRenderTarget::GlRenderTarget() = default;

GlRenderTarget::~GlRenderTarget() { destroy(); }

bool GlRenderTarget::create(int width, int height) {
    m_error.clear();
    if (valid() && width == m_color.width() && height == m_color.height()) return make_current();
    Bitmap fresh;
    if (!fresh.create(width, height, PixelFormat::Bgra32)) {
        destroy();
        m_error = "cannot allocate a " + std::to_string(width) + " x " + std::to_string(height) +
                  " colour buffer";
        return false;
    }
    if (!m_context) m_context = make_context();
    if (!m_context) {
        destroy();
        m_error = "cannot create an off-screen OpenGL context";
        return false;
    }
    // Bind the new buffer before the old one is freed at the end of scope.
    m_color.set_write_hook(nullptr);
    Bitmap old = std::move(m_color);
    m_color = std::move(fresh);
    m_color.set_write_hook(this);
    m_pending.clear();
    if (!bind()) {
        destroy();
        m_error = "cannot make the off-screen OpenGL context current";
        return false;
    }
    // With libGL linked ahead of OSMesa the gl* calls go to a dispatcher
    // that knows no context; say so rather than draw nothing.
    if (glGetString(GL_RENDERER) == nullptr) {
        destroy();
        m_error = "OpenGL calls do not reach the off-screen context (libGL linked before OSMesa?)";
        return false;
    }
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    m_depth_bits = depth;
    if (depth < 16) {
        destroy();
        m_error = "the off-screen OpenGL context has only " + std::to_string(depth) + " depth bits";
        return false;
    }
    // GL's copy of a new buffer starts undefined; make it the zeros our
    // bitmap holds, since change-finding copies rely on the two agreeing.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    glFinish();
    return true;
}

bool GlRenderTarget::bind() {
    auto* pixels = const_cast<uint8_t*>(std::as_const(m_color).data());
    if (!OSMesaMakeCurrent(as_context(m_context), pixels, GL_UNSIGNED_BYTE,
                           m_color.width(), m_color.height()))
        return false;
    // Row 0 of the buffer is the bottom row, as in our bitmaps.
    OSMesaPixelStore(OSMESA_Y_UP, 1);
    OSMesaPixelStore(OSMESA_ROW_LENGTH, m_color.stride() / 4);
    return true;
}

bool GlRenderTarget::make_current() {
    if (!valid() || !bind()) return false;
    upload_pending();
    return true;
}

bool GlRenderTarget::is_current() const {
    return m_context && OSMesaGetCurrentContext() == as_context(m_context);
}

void GlRenderTarget::finish() {
    if (valid() && is_current()) glFinish();
}

void GlRenderTarget::begin_cpu_batch() {
    if (m_batch++ == 0) m_batch_finished = false;
}

void GlRenderTarget::end_cpu_batch() {
    if (m_batch > 0 && --m_batch == 0) upload_pending();
}

void GlRenderTarget::before_write() {
    // The CPU draws over GL's finished picture. Each glFinish makes Mesa
    // write its whole picture back into the bitmap, so a batch does it once.
    if (!is_current() || (m_batch > 0 && m_batch_finished)) return;
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_RENDER) glFinish();
    m_batch_finished = m_batch > 0;
}

void GlRenderTarget::pixels_written(const Rect& area) {
    m_pending.push_back(area);
    if (m_batch > 0 && m_pending.size() <= 256) return;  // uploaded at the end
    // Many small changes while GL is away: keep their union only.
    if (m_pending.size() > 16) {
        Rect all;
        for (const Rect& r : m_pending) all = all.united(r);
        m_pending.assign(1, all);
    }
    upload_pending();
}

void GlRenderTarget::upload_pending() {
    if (m_pending.empty() || !is_current()) return;
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) return;  // would produce hits or feedback instead
    merge_neighbours(m_pending);
    for (const Rect& r : m_pending) upload_to_gl(m_color, r);
    m_pending.clear();
}

void GlRenderTarget::destroy() {
    m_color.set_write_hook(nullptr);
    m_pending.clear();
    m_batch = 0;
    if (m_context) {
        if (OSMesaGetCurrentContext() == as_context(m_context))
            OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(as_context(m_context));
        m_context = nullptr;
    }
    m_color.clear_to_empty();
    m_depth_bits = 0;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// Mesa's off-screen driver never frees a few hundred bytes of buffer
// bookkeeping per context, even after OSMesaDestroyContext. Tell the leak
// checker so that sanitizer builds of every program that renders stay clean.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
#endif
