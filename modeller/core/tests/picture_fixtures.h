// Builders of small BMP and TGA files for the picture tests, and a bridge to
// ImageMagick's `convert` as the independent writer and reference decoder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace picture_fixtures {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes &b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(Bytes &b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void append(Bytes &b, std::initializer_list<unsigned> bytes) {
    for (unsigned v : bytes)
        b.push_back(uint8_t(v));
}

struct Tga {
    uint8_t type = 2, depth = 24, descriptor = 0, map_bits = 0;
    uint16_t width = 2, height = 2, map_length = 0;
    Bytes id, map, body;

    Bytes bytes() const {
        Bytes b;
        append(b, {unsigned(id.size()), map_length ? 1u : 0u, type});
        put16(b, 0);
        put16(b, map_length);
        b.push_back(map_bits);
        put16(b, 0);
        put16(b, 0);
        put16(b, width);
        put16(b, height);
        append(b, {depth, descriptor});
        b.insert(b.end(), id.begin(), id.end());
        b.insert(b.end(), map.begin(), map.end());
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
};

struct Bmp {
    uint32_t header_size = 40, compression = 0, colours_used = 0;
    int32_t width = 2, height = 2;
    uint16_t bpp = 24, planes = 1;
    Bytes masks;   // bit-field masks after a 40-byte header, or inside a V4/V5 one
    Bytes palette; // 4 (or 3 for core headers) bytes per entry
    Bytes body;    // pixel data as stored

    Bytes bytes() const {
        Bytes h;
        put32(h, header_size);
        if (header_size == 12) {
            put16(h, uint16_t(width));
            put16(h, uint16_t(height));
            put16(h, planes);
            put16(h, bpp);
        } else {
            put32(h, uint32_t(width));
            put32(h, uint32_t(height));
            put16(h, planes);
            put16(h, bpp);
            put32(h, compression);
            put32(h, uint32_t(body.size()));
            put32(h, 2835);
            put32(h, 2835);
            put32(h, colours_used);
            put32(h, 0);
            if (header_size > 40)
                h.insert(h.end(), masks.begin(), masks.end());
            h.resize(header_size, 0);
            if (header_size == 40)
                h.insert(h.end(), masks.begin(), masks.end());
        }
        Bytes b{'B', 'M'};
        uint32_t offset = uint32_t(14 + h.size() + palette.size());
        put32(b, uint32_t(offset + body.size()));
        put32(b, 0);
        put32(b, offset);
        b.insert(b.end(), h.begin(), h.end());
        b.insert(b.end(), palette.begin(), palette.end());
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
};

inline std::filesystem::path temp_dir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("gelvo_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

inline void write_file(const std::filesystem::path &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes read_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool have_convert() {
    return std::system("convert -version >/dev/null 2>&1") == 0;
}

inline bool run_convert(const std::string &args) {
    return std::system(("convert " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// A 7 x 5 picture of 35 colours (two crossed gradients) with a white corner
// at the top right, so that row order and palettes both show.
inline bool make_source_picture(const std::filesystem::path &out) {
    return run_convert(
        "-size 7x5 gradient:red-blue \\( -size 5x7 gradient:lime-black -rotate 90 \\) "
        "-compose plus -composite -fill white -draw 'point 6,0' '" +
        out.string() + "'");
}

// The pixels ImageMagick decodes from `file`, as B G R rows top to bottom.
// ImageMagick keeps a Targa's rows as stored and only records the origin, so
// the picture is put upright first.
inline Bytes convert_reference_bgr(const std::filesystem::path &file) {
    auto raw = file;
    raw += ".bgr";
    if (!run_convert("'" + file.string() + "' -auto-orient -depth 8 bgr:'" + raw.string() + "'"))
        return {};
    return read_file(raw);
}

} // namespace picture_fixtures
