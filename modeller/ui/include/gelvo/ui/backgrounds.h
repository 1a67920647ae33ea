// Reference pictures behind the orthographic panes: placing a picture in the
// world so that it pans and zooms with the view, and copying its pixels into
// the scene image before the objects are drawn.
#pragma once

#include "gelvo/scene.h"
#include "gelvo/ui/views.h"
#include "platform/bitmap.h"

namespace gelvo::ui {

// Depth of the placement plane along the viewing axis of an orientation.
float background_depth(int orientation);

// Fits the slot's picture to the pane (largest size that fits, centred) and
// stores the four world corners, top-left first, on the orientation's depth
// plane. Does nothing for User or a slot without a size.
void fit_background(BackgroundImageSlot& slot, const Pane& pane, int orientation);

// Copies the shown picture of the pane's current orientation into `image`
// (top-down pane coordinates) with nearest-neighbour sampling, clipped to
// the pane's drawing rectangle.
void draw_background(platform::Bitmap& image, const Pane& pane);

}  // namespace gelvo::ui
