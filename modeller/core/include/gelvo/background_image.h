// Reading BMP and TGA pictures into a view's background image slot.
#pragma once

#include <cstdint>
#include <string>

#include "gelvo/messages.h"
#include "gelvo/progress.h"
#include "gelvo/scene.h"

namespace gelvo {

// Interactive form: reads `path` into slot `orientation` of viewport `view`,
// choosing the reader by the file name's extension ("bmp" or "tga", any case);
// shows progress (one step per row) and the readers' messages. On success the
// slot gets format, loaded = 1, shown = 1, width, height and the file name
// without folder. Returns true on success.
bool load_background_image(Scene& scene, unsigned view, unsigned orientation, const std::string& path,
                           Reporter& reporter, ProgressSink* progress);

// Silent form, used while loading a scene: reads `path` as `format`
// (kImageBmp or kImageTga) without progress or messages. On success format,
// loaded, width and height are set; the shown flag is left as it is. Returns
// false on any failure (the slot then holds no pixels and loaded and shown
// are cleared, or it keeps what it had when the file could not be opened).
bool load_background_image(Scene& scene, unsigned view, unsigned orientation, const std::string& path,
                           uint32_t format);

}  // namespace gelvo
