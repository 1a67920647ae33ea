// The viewer's view state and how idle frames and mouse drags change it.
// Pure state: the window program and the snapshot mode both drive it.
#pragma once

#include <cstdint>
#include <string>

#include "meshpeek/Drawobj.h"
#include "meshpeek/Mat3.h"

namespace meshpeek {

constexpr float kDefaultZ = 7100.0f;
constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;

enum DragButton : unsigned { DragLeft = 1, DragRight = 2 };

struct ViewState {
    Camera cam;                  // orientation M, translation T, distance Z
    Mat3 increment;              // R: applied to M once per idle frame
    float start_z = kDefaultZ;   // restored by a reset
    float time = 0;              // drives the wobble
    bool user_turned = false;    // the first left drag ends the wobble
    bool active = true;          // false while minimised
    bool image_ready = false;
};

// A fresh view at distance z.
ViewState initial_view(float z);

// One idle frame's change: the wobble until the user turns the model, then
// the last drag's increment again (so a model released while moving spins).
void idle_step(ViewState& v);

// A mouse move of (dx, dy) pixels from the window centre while dragging:
// left turns, right zooms, both pan.
void drag_step(ViewState& v, unsigned buttons, int dx, int dy);

// Double click: back to the start.
void reset_view(ViewState& v);

// Client size to image size: out-of-range sides fall back to 320 x 240.
struct ImageSize {
    int width, height;
};
ImageSize image_size_for_client(int width, int height);

// The window title: "<file title> <faces> Faces, <points> Points".
std::string window_title(const std::string& file_title, int32_t faces, int32_t points);

// The model path from the whole command-line text: a leading double quote
// is dropped and the text ends at the next one.
std::string path_from_command_line(const std::string& text);

}  // namespace meshpeek
