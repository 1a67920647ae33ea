// Writing CPU-drawn pixels back into GL's colour buffer with glDrawPixels.
#define GL_GLEXT_PROTOTYPES 1
#include "gl_upload.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform {

namespace {

// Everything that would change pixels on their way into the colour buffer,
// or write depth, is switched off; the caller's state is pushed first.
void plain_pixel_state() {
    for (GLenum cap : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_BLEND, GL_SCISSOR_TEST,
                       GL_DITHER, GL_FOG, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_COLOR_LOGIC_OP})
        glDisable(cap);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelZoom(1, 1);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE})
        glPixelTransferf(scale, 1);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS})
        glPixelTransferf(bias, 0);
}

}  // namespace

void upload_to_gl(const Bitmap& bitmap, const Rect& area) {
    const int first_row = bitmap.height() - area.bottom;  // counted from the bottom
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    plain_pixel_state();
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.stride() / 4);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, area.left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, first_row);
    glWindowPos2i(area.left, first_row);
    glDrawPixels(area.width(), area.height(), GL_BGRA, GL_UNSIGNED_BYTE, bitmap.data());
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace platform
