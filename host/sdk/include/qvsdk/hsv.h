// The host's 8-bit RGB <-> HSV conversions.
//
// Every channel runs 0 to 255; a hue of 256 is a full turn (0 red, about 43
// yellow, 85 green, 128 cyan, 171 blue, 213 magenta). round(x) below is
// floor(x + 0.5).
//
// RGBtoHSV: v = max(r, g, b); s = round(255 * (max - min) / max), 0 for
// black; h = round(256 * sector / 6) modulo 256, where sector in [0, 6) is
// the classic hexcone position ((g - b) / (max - min) from red, plus 2 from
// green, plus 4 from blue); greys have h = 0. Inputs are limited to 0..255.
//
// HSVtoRGB: h is taken modulo 256 (negative hues wrap), s and v are limited
// to 0..255; with sector = h * 6 / 256, i its whole part and f the rest,
// p = round(v * (255 - s) / 255), q = round(v * (255 - s * f) / 255) and
// t = round(v * (255 - s * (1 - f)) / 255), and (r, g, b) is (v, t, p),
// (q, v, p), (p, v, t), (p, q, v), (t, p, v) or (v, p, q) for i = 0 to 5.
//
// Greys and pure red go round exactly; other colours come back within 3 of
// where they started (the hue is kept in 256 steps).
#pragma once

void RGBtoHSV(const int rgb[3], int hsv[3]);
void HSVtoRGB(const int hsv[3], int rgb[3]);
