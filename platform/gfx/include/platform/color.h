// Colours and the classic light-grey desktop scheme used by our controls.
#pragma once

#include <cstdint>

namespace platform {

// An 8-bit RGBA colour. In a 32-bit bitmap a pixel is stored as the bytes
// B, G, R, A, which is the little-endian word 0xAARRGGBB (to_pixel()).
// Alpha is carried along but never blended: drawing writes 255, OpenGL
// writes whatever its clear colour says, and blits copy it unchanged.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    static constexpr Color rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
    // From a classic colour reference 0x00BBGGRR (red in the low byte).
    static constexpr Color from_colorref(uint32_t ref) {
        return {uint8_t(ref), uint8_t(ref >> 8), uint8_t(ref >> 16), 255};
    }
    static constexpr Color from_pixel(uint32_t p) {
        return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
    }
    constexpr uint32_t to_pixel() const {
        return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
    }
    constexpr Color opaque() const { return {r, g, b, 255}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace colors {
constexpr Color black = Color::rgb(0, 0, 0);
constexpr Color white = Color::rgb(255, 255, 255);
constexpr Color red = Color::rgb(255, 0, 0);
constexpr Color green = Color::rgb(0, 255, 0);
constexpr Color blue = Color::rgb(0, 0, 255);
constexpr Color grey = Color::rgb(128, 128, 128);
}  // namespace colors

// The classic desktop scheme. Controls are painted only with these.
namespace sys_colors {
constexpr Color face = Color::rgb(192, 192, 192);         // dialog and button face
constexpr Color light = Color::rgb(192, 192, 192);        // outer light edge (same as face)
constexpr Color highlight = Color::rgb(255, 255, 255);    // inner light edge
constexpr Color shadow = Color::rgb(128, 128, 128);       // inner dark edge
constexpr Color dark_shadow = Color::rgb(0, 0, 0);        // outer dark edge
constexpr Color window = Color::rgb(255, 255, 255);       // edit, list and tree background
constexpr Color window_text = Color::rgb(0, 0, 0);
constexpr Color button_text = Color::rgb(0, 0, 0);
constexpr Color gray_text = Color::rgb(128, 128, 128);    // disabled text
constexpr Color selection = Color::rgb(0, 0, 128);        // selected item background
constexpr Color selection_text = Color::rgb(255, 255, 255);
constexpr Color active_caption = Color::rgb(0, 0, 128);
constexpr Color inactive_caption = Color::rgb(128, 128, 128);
constexpr Color caption_text = Color::rgb(255, 255, 255);
constexpr Color tooltip = Color::rgb(255, 255, 225);
constexpr Color tooltip_text = Color::rgb(0, 0, 0);
constexpr Color desktop = Color::rgb(0, 128, 128);
constexpr Color progress = Color::rgb(0, 0, 128);         // progress bar blocks
}  // namespace sys_colors

}  // namespace platform
