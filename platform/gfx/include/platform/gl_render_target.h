// OpenGL into memory: an off-screen context (Mesa's OSMesa) whose colour
// buffer is one of our Bgra32 bitmaps, with a depth buffer of at least 16
// bits. OpenGL 1.1 and GLU work in it, including selection-mode picking.
//
// Rows: GL's window y = 0 is the bitmap's bottom row, i.e. row_bottom_up(0);
// in top-down painter coordinates GL window y is height - 1 - y.
//
// GL and the CPU take turns on the same pixels, as with a bitmap-backed GL
// context: OpenGL draws, a Painter or a blit draws over it, OpenGL draws on
// top again, and each keeps what the other drew. Mesa keeps its own copy of
// the picture and writes all of it back on every flush, so the two are
// kept in step: before the CPU writes, GL finishes its pending work; after
// it, the changed pixels are copied into GL (only those that really differ
// for blits and copy_from, so restoring a saved picture is cheap). The
// library's drawing functions do this by themselves; code writing through
// raw pointers calls color().prepare_write() and color().note_write(area).
// Do not paint while in selection mode; changes made while another context
// is current reach GL at this target's make_current().
//
// The target owns the context and the bitmap. It is used on one thread.
// Programs must take GL and GLU from this header and link through the
// gelvo_platform_gfx target (never libGL itself), so that the gl* calls
// reach the off-screen context.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace platform {

class GlRenderTarget : private BitmapWriteHook {
public:
    GlRenderTarget();
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Makes the context (once) and a colour bitmap of width x height, and
    // makes the context current on it. Calling it again with a new size
    // re-creates the bitmap and re-binds the same context, so GL state
    // (lights, display lists) survives; with an unchanged size it does no
    // allocation at all. A new bitmap starts black with alpha 0 (so does
    // GL's copy of it). Returns false with error() set on failure, in which
    // case the target is left empty.
    bool create(int width, int height);
    // Binds the context to this target's bitmap on the calling thread (and
    // hands GL the CPU changes made while it was not current).
    bool make_current();
    // Waits until GL has written every pixel (glFinish) so that color()
    // holds the picture: call it before presenting or reading the bitmap.
    // (Painting and blitting onto color() finish by themselves.)
    void finish();
    // Many small CPU drawings in a row (labels, frames): GL finishes once
    // at the first write instead of before each one, and the changed areas
    // reach GL together at the outermost end_cpu_batch(). No GL drawing in
    // between.
    void begin_cpu_batch();
    void end_cpu_batch();
    // Frees the context and the bitmap.
    void destroy();

    bool valid() const { return m_context != nullptr && !m_color.empty(); }
    int width() const { return m_color.width(); }
    int height() const { return m_color.height(); }
    int depth_bits() const { return m_depth_bits; }
    const std::string& error() const { return m_error; }

    // The colour buffer. It is pinned (see Bitmap::set_write_hook): resize
    // through create(), never by re-creating or moving the bitmap.
    Bitmap& color() { return m_color; }
    const Bitmap& color() const { return m_color; }

private:
    bool bind();
    bool is_current() const;
    void before_write() override;
    void pixels_written(const Rect& area) override;
    void upload_pending();

    void* m_context = nullptr;  // OSMesaContext
    Bitmap m_color;
    std::vector<Rect> m_pending;  // CPU changes GL has not seen yet
    int m_batch = 0;                // depth of begin/end_cpu_batch
    bool m_batch_finished = false;  // GL finished since the batch began
    int m_depth_bits = 0;
    std::string m_error;
};

}  // namespace platform
