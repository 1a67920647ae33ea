// Forward declarations of the drawing types.
#pragma once

namespace platform {
struct Point;
struct Size;
struct Rect;
struct Color;
struct Pen;
struct Glyph;
class Bitmap;
class Painter;
class Font;
class GlRenderTarget;
enum class PixelFormat;
}  // namespace platform
