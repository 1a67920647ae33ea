// BMP and TGA decoders for background pictures.
//
// Both produce the background slot's layout: width × height × 3 bytes, rows
// top to bottom, each pixel blue, green, red. Decoders work on bytes already
// in memory and check every count and offset against them; the status tells
// the caller which message to show and whether the slot keeps its old image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gelvo/progress.h"

namespace gelvo {

struct Picture {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> pixels; // width × height × 3, rows top to bottom, B G R
};

enum class PictureStatus {
    Ok,
    OpenFailed,    // the file could not be opened
    Unsupported,   // not a file of the format, or a variant we do not read
    TooSmall,      // width or height below 2
    ReadError,     // truncated or inconsistent data
    NoMemory,      // file buffer, colour map or palette indices
    NoMemoryPixels // the output pixel buffer
};

// True for the outcomes after which the slot keeps the image it had.
inline bool keeps_old_image(PictureStatus s) {
    return s == PictureStatus::OpenFailed || s == PictureStatus::Unsupported ||
           s == PictureStatus::TooSmall;
}

struct DecodeOptions {
    // Steps once per finished row (range set to the height first).
    ProgressSink *progress = nullptr;
    // Called once the header is accepted, before any pixel memory is taken:
    // the caller frees what the slot held.
    std::function<void()> on_accepted;
};

PictureStatus decode_bmp(std::span<const uint8_t> data, Picture &out,
                         const DecodeOptions &options = {});
PictureStatus decode_tga(std::span<const uint8_t> data, Picture &out,
                         const DecodeOptions &options = {});

// Reads a whole file into `bytes` (allocation through the fault hook).
PictureStatus read_file_bytes(const std::string &path, std::vector<uint8_t> &bytes);

} // namespace gelvo
