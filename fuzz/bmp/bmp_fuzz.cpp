// Fuzz target: any bytes through the BMP decoder must end in a status, never
// in an out-of-bounds access, and a decoded picture must be complete.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gelvo/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    gelvo::Picture picture;
    gelvo::PictureStatus status = gelvo::decode_bmp({data, size}, picture);
    if (status == gelvo::PictureStatus::Ok &&
        picture.pixels.size() != size_t(picture.width) * picture.height * 3)
        std::abort();
    return 0;
}
