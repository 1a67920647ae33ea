// Reading BMP and TGA pictures into a view's background image slot: the
// messages of each outcome and what the slot keeps after it.
#include "gelvo/background_image.h"

#include <algorithm>
#include <cstring>

#include "gelvo/picture.h"

namespace gelvo {
namespace {

// File name after the last separator (either kind is accepted).
std::string base_name(const std::string &path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Reader by the name's three-letter extension, compared in lower case.
uint32_t format_of(const std::string &path) {
    std::string name = base_name(path);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 4)
        return kImageNone;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == "bmp" ? kImageBmp : ext == "tga" ? kImageTga : kImageNone;
}

const Message *message_for(uint32_t format, PictureStatus s) {
    const bool bmp = format == kImageBmp;
    switch (s) {
    case PictureStatus::Ok:
        return nullptr;
    case PictureStatus::OpenFailed:
        return bmp ? &msg::kBmpUnsupported : &msg::kOpenFileError;
    case PictureStatus::Unsupported:
        return bmp ? &msg::kBmpUnsupported : &msg::kTgaUnsupported;
    case PictureStatus::TooSmall:
        return &msg::kImageTooSmall;
    case PictureStatus::ReadError:
        return bmp ? &msg::kImageReadError : &msg::kTgaReadError;
    case PictureStatus::NoMemory:
        return bmp ? &msg::kImageReadError : &msg::kNoMemoryImage;
    case PictureStatus::NoMemoryPixels:
        return bmp ? &msg::kImageReadError : &msg::kNoMemoryImagePixels;
    }
    return nullptr;
}

// Frees the pixels a slot holds. A slot without pixels (a scene being loaded)
// keeps its shown flag.
void free_old_pixels(BackgroundImageSlot &slot) {
    if (slot.loaded || !slot.pixels.empty())
        slot.clear_pixels();
}

// Decodes the file into the slot. The slot's old pixels go once the header is
// accepted; any failure from there on leaves it empty.
PictureStatus read_into_slot(BackgroundImageSlot &slot, const std::string &path, uint32_t format,
                             ProgressSink *progress) {
    std::vector<uint8_t> bytes;
    PictureStatus s = read_file_bytes(path, bytes);
    if (s == PictureStatus::OpenFailed)
        return s;
    Picture picture;
    if (s == PictureStatus::Ok) {
        DecodeOptions options{progress, [&slot] { free_old_pixels(slot); }};
        s = format == kImageBmp ? decode_bmp(bytes, picture, options)
                                : decode_tga(bytes, picture, options);
    }
    if (keeps_old_image(s))
        return s;
    if (s != PictureStatus::Ok) {
        slot.clear_pixels();
        return s;
    }
    free_old_pixels(slot);
    slot.pixels = std::move(picture.pixels);
    slot.width = picture.width;
    slot.height = picture.height;
    slot.format = format;
    slot.loaded = 1;
    return s;
}

BackgroundImageSlot *slot_of(Scene &scene, unsigned view, unsigned orientation) {
    if (view >= kViewCount || orientation >= kOrientationCount)
        return nullptr;
    return &scene.views[view].images[orientation];
}

} // namespace

bool load_background_image(Scene &scene, unsigned view, unsigned orientation,
                           const std::string &path, Reporter &reporter, ProgressSink *progress) {
    BackgroundImageSlot *slot = slot_of(scene, view, orientation);
    const uint32_t format = format_of(path);
    if (!slot || format == kImageNone) {
        reporter.show(format == kImageTga ? msg::kTgaUnsupported : msg::kBmpUnsupported);
        return false;
    }
    PictureStatus s = read_into_slot(*slot, path, format, progress);
    if (const Message *m = message_for(format, s)) {
        reporter.show(*m);
        return false;
    }
    slot->shown = 1;
    std::string name = base_name(path).substr(0, sizeof slot->file_name - 1);
    std::memset(slot->file_name, 0, sizeof slot->file_name);
    std::memcpy(slot->file_name, name.data(), name.size());
    return true;
}

bool load_background_image(Scene &scene, unsigned view, unsigned orientation,
                           const std::string &path, uint32_t format) {
    BackgroundImageSlot *slot = slot_of(scene, view, orientation);
    if (!slot || (format != kImageBmp && format != kImageTga))
        return false;
    return read_into_slot(*slot, path, format, nullptr) == PictureStatus::Ok;
}

} // namespace gelvo
