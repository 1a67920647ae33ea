/*
 * Window-independent view logic used by both the window and snapshot paths: the idle wobble, mouse
 * drags, reset, clamping of the image size, the title text and the model path taken from a command
 * line. Each frame the increment rotation is left-multiplied onto the camera matrix.
 */
#include "meshpeek/View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace meshpeek {

ViewState initial_view(float z) {
    ViewState v;
    v.cam.z = z;
    v.start_z = z;
    return v;
}

void idle_step(ViewState& v) {
    if (v.image_ready && !v.user_turned) {
        v.time += 0.01f;
        const float t = v.time;
        v.increment = rotation_from_angles(0.05f * std::sin(6.0f * t), std::sin(t / 8.0f) / 30.0f,
                                           0.05f * std::sin(0.2f * t));
    }
    // This runs even after the user has turned the model, so the last drag increment keeps it
    // spinning.
    v.cam.m = v.increment * v.cam.m;
}

void drag_step(ViewState& v, unsigned buttons, int dx, int dy) {
    if (buttons == DragLeft) {
        v.increment = rotation_from_angles(0.01f * static_cast<float>(dy), 0.01f * static_cast<float>(dx), 0.0f);
        v.user_turned = true;
        v.cam.m = v.increment * v.cam.m;
    } else if (buttons == DragRight) {
        v.cam.z += 10.0f * static_cast<float>(dx + dy);
    } else if (buttons == (DragLeft | DragRight)) {
        // Maps a screen drag into model space through the camera's transpose; with an unrotated
        // camera a drag of (2, 5) moves t by (-2, 5, 0).
        const Vec3 shift = transpose_times(v.cam.m, {static_cast<float>(-dx), static_cast<float>(dy), 0.0f});
        v.cam.t = {v.cam.t.x + shift.x, v.cam.t.y + shift.y, v.cam.t.z + shift.z};
    }
}

void reset_view(ViewState& v) {
    v.cam.t = {};
    v.cam.z = v.start_z;
    v.user_turned = false;
    v.time = 0;
    v.cam.m = Mat3{};
    v.active = true;
}

ImageSize image_size_for_client(int width, int height) {
    // A client area squeezed to nothing still gets a one-pixel image rather
    // than a failed one.
    const int w = width < 0 || width > 1600 ? 320 : std::max(width, 1);
    // Each axis falls back on its own: 1700 x 400 gives 320 x 400.
    const int h = height < 0 || height > 1200 ? 240 : std::max(height, 1);
    return {w, h};
}

std::string window_title(const std::string& file_title, int32_t faces, int32_t points) {
    char counts[64];
    std::snprintf(counts, sizeof counts, " %d Faces, %d Points", faces, points);
    return file_title + counts;
}

std::string path_from_command_line(const std::string& text) {
    if (text.empty() || text[0] != '"') return text;
    const std::size_t close = text.find('"', 1);
    // "a b.qvx" ignored gives a b.qvx; with no closing quote everything after the first quote is
    // taken.
    return text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

}  // namespace meshpeek
