// A viewport's graphics window as plug-ins see it: its size and its current
// picture as a device-independent bitmap (a header, then 32-bit BGRA rows
// from the bottom up).
#pragma once

#include <cstdint>

#include "qvsdk/base.h"

struct BITMAPINFOHEADER {
    uint32_t biSize = sizeof(BITMAPINFOHEADER);
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows bottom-up
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 32;
    uint32_t biCompression = 0;  // uncompressed
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

class GraphicsWindow {
public:
    virtual ~GraphicsWindow() = default;
    virtual int getWinSizeX() = 0;
    virtual int getWinSizeY() = 0;
    // With buffer null, sets *size to the bytes the picture needs (header
    // and pixels). Otherwise fills buffer when *size is at least that and
    // answers TRUE; FALSE (nothing written) when it is too small.
    virtual BOOL getDIB(void* buffer, int* size) = 0;
};
