// The modeller's pictures, drawn by code: the toolbar strip, the scene tree's
// images, the six tool cursors, the program icon and the About picture.
#pragma once

#include "platform/bitmap.h"

namespace gelvo::ui {

inline constexpr int kToolImageWidth = 16, kToolImageHeight = 15, kToolImageCount = 30;
inline constexpr int kTreeImageWidth = 14, kTreeImageHeight = 12, kTreeImageCount = 8;

enum class CursorShape { Move, ZoomRegion, MoveView, RotateView, Radius, Mirror };

// 30 images of 16 x 15 side by side on the button face colour.
platform::Bitmap toolbar_strip();
// 8 images of 14 x 12 on white (the transparent colour).
platform::Bitmap tree_images();
// 32 x 32, alpha 0 where transparent; hot_x/hot_y receive the hot spot.
platform::Bitmap cursor_image(CursorShape shape, int& hot_x, int& hot_y);
// 32 x 32 program icon (also shown at 16 x 16).
platform::Bitmap program_icon();
// 256 x 160 picture of the About box.
platform::Bitmap about_picture();

}  // namespace gelvo::ui
