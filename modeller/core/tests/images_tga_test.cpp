// TGA decoder: pixel formats, colour maps, row order, run-length packets,
// refusals and bad data, and files written by ImageMagick.
#include <gtest/gtest.h>

#include "gelvo/picture.h"
#include "picture_fixtures.h"

namespace gelvo {
namespace {

using namespace picture_fixtures;

// Every case in this file goes through this wrapper, which hands the bytes straight to decode_tga.
PictureStatus decode(const Bytes &b, Picture &p) {
    return decode_tga(b, p);
}

// Five-bit channels are widened by a shift of 3, so a full 31 becomes 248, and the top bit of a
// 16-bit pixel is ignored: 0x801F is pure blue.
TEST(TgaDecoder, ConvertsEachPixelSizeToBlueGreenRed) {
    struct Case {
        const char *name;
        uint8_t depth;
        Bytes pixel;
        Bytes bgr;
    } cases[] = {
        {"grey", 8, {0x40}, {0x40, 0x40, 0x40}},
        {"16-bit white", 16, {0xFF, 0x7F}, {248, 248, 248}},
        {"16-bit red", 16, {0x00, 0x7C}, {0, 0, 248}},
        {"16-bit blue, attribute bit set", 16, {0x1F, 0x80}, {248, 0, 0}},
        {"15-bit takes two bytes", 15, {0xE0, 0x03}, {0, 248, 0}},
        {"24-bit", 24, {1, 2, 3}, {1, 2, 3}},
        {"32-bit ignores the fourth byte", 32, {1, 2, 3, 99}, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        Tga t;
        t.depth = c.depth;
        // Image type 3 is uncompressed grey and type 2 uncompressed truecolour; four copies of the
        // pixel fill the 2 x 2 picture, and only the first output pixel is compared.
        t.type = c.depth == 8 ? 3 : 2;
        for (int i = 0; i < 4; ++i)
            t.body.insert(t.body.end(), c.pixel.begin(), c.pixel.end());
        Picture p;
        ASSERT_EQ(decode(t.bytes(), p), PictureStatus::Ok) << c.name;
        EXPECT_EQ(Bytes(p.pixels.begin(), p.pixels.begin() + 3), c.bgr) << c.name;
    }
}

TEST(TgaDecoder, ColourMappedPixelsIndexTheConvertedMap) {
    Tga t;
    t.type = 1;
    t.depth = 8;
    t.map_length = 3;
    t.map_bits = 24;
    // The two-byte image id lies between the header and the colour map, so it must be skipped
    // before the map is read.
    t.id = {'h', 'i'};
    t.map = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // The bottom row holds indices 2 and 1 and the top row 0 and 2, so the output starts with
    // entry 0, (10,20,30), followed by entry 2.
    t.body = {2, 1, 0, 2};
    Picture p;
    ASSERT_EQ(decode(t.bytes(), p), PictureStatus::Ok);
    // Bottom-up: the first stored row is the lowest.
    EXPECT_EQ(p.pixels, (Bytes{10, 20, 30, 70, 80, 90, 70, 80, 90, 40, 50, 60}));

    t.map_bits = 15; // two bytes per entry, 5 bits per channel
    t.map = {0x1F, 0, 0xE0, 0x03, 0x00, 0x7C};
    ASSERT_EQ(decode(t.bytes(), p), PictureStatus::Ok);
    // Entry 0 is 0x001F, full blue, so the top-left pixel is (248, 0, 0) after the same shift of 3
    // used for 16-bit pixels.
    EXPECT_EQ(Bytes(p.pixels.begin(), p.pixels.begin() + 3), (Bytes{248, 0, 0}));
}

TEST(TgaDecoder, BottomUpAndTopDownGiveTheSameBuffer) {
    Tga up;
    up.width = 3;
    up.height = 2;
    up.body = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}; // lowest row first
    Tga down = up;
    // Bit 0x20 of the descriptor sets a top-left origin, so this body lists the 4..6 row first.
    down.descriptor = 0x20;
    down.body = {4, 4, 4, 5, 5, 5, 6, 6, 6, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    Picture a, b;
    ASSERT_EQ(decode(up.bytes(), a), PictureStatus::Ok);
    ASSERT_EQ(decode(down.bytes(), b), PictureStatus::Ok);
    EXPECT_EQ(a.pixels, b.pixels);
    // Both layouts put the top row first in the output, so the first byte is 4.
    EXPECT_EQ(a.pixels[0], 4);
}

TEST(TgaDecoder, RunLengthPacketsContinueIntoTheNextRow) {
    Tga t;
    t.type = 10;
    t.descriptor = 0x20;
    t.width = 3;
    t.height = 2;
    // A run of 4 crosses the first row's end; of the last literal of 3 only
    // two pixels fit, the third is dropped.
    t.body = {0x83, 9, 9, 9, 0x02, 1, 2, 3, 4, 5, 6, 7, 7, 7};
    Picture p;
    ASSERT_EQ(decode(t.bytes(), p), PictureStatus::Ok);
    // 0x83 is a run of 3 + 1 = 4 pixels, filling row one and the start of row two; the raw packet
    // 0x02 holds 3, but only (1,2,3) and (4,5,6) fit in the 6 pixels.
    EXPECT_EQ(p.pixels, (Bytes{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6}));

    t.type = 9; // colour-mapped run-length
    t.depth = 8;
    t.map_length = 2;
    t.map_bits = 24;
    t.map = {0, 0, 0, 7, 8, 9};
    // 0x85 is a run of 6 of index 1, the whole 3 x 2 picture, so byte 15, the blue of the last
    // pixel, is entry 1's 7.
    t.body = {0x85, 1};
    ASSERT_EQ(decode(t.bytes(), p), PictureStatus::Ok);
    EXPECT_EQ(p.pixels[15], 7);
}

TEST(TgaDecoder, RefusesWhatItDoesNotRead) {
    struct Case {
        const char *name;
        Tga tga;
        PictureStatus expected;
    };
    auto make = [](auto change) {
        Tga t;
        // Twelve zero bytes fill the default 2 x 2 picture at 3 bytes per pixel, which the first
        // case shows is accepted unchanged.
        t.body.assign(4 * 3, 0);
        change(t);
        return t;
    };
    Case cases[] = {
        {"2 x 2 is accepted", make([](Tga &) {}), PictureStatus::Ok},
        {"grey run-length type 11", make([](Tga &t) { t.type = 11; }), PictureStatus::Unsupported},
        {"type 0", make([](Tga &t) { t.type = 0; }), PictureStatus::Unsupported},
        {"40 bits per pixel", make([](Tga &t) { t.depth = 40; }), PictureStatus::Unsupported},
        {"0 bits per pixel", make([](Tga &t) { t.depth = 0; }), PictureStatus::Unsupported},
        {"7 bits per pixel", make([](Tga &t) { t.depth = 7; }), PictureStatus::Unsupported},
        {"colour map with 24-bit pixels", make([](Tga &t) {
             // A colour map on a picture that is not colour-mapped is refused, not skipped.
             t.map_length = 1, t.map_bits = 24, t.map = {1, 2, 3};
         }),
         PictureStatus::Unsupported},
        {"colour map entries of 0 bits", make([](Tga &t) { t.depth = 8, t.map_length = 1; }),
         PictureStatus::Unsupported},
        {"1 x 200", make([](Tga &t) { t.width = 1, t.height = 200; }), PictureStatus::TooSmall},
        {"200 x 0", make([](Tga &t) { t.width = 200, t.height = 0; }), PictureStatus::TooSmall},
    };
    // A side of 1 or a height of 0 gives TooSmall, a status distinct from Unsupported.
    for (const Case &c : cases) {
        Picture p;
        EXPECT_EQ(decode(c.tga.bytes(), p), c.expected) << c.name;
    }
}

TEST(TgaDecoder, BadDataIsAReadErrorNeverAnOverread) {
    auto mapped = [] {
        Tga t;
        t.type = 1, t.depth = 8, t.map_length = 2, t.map_bits = 24;
        t.map = {1, 2, 3, 4, 5, 6};
        t.body = {0, 1, 1, 0};
        return t;
    };
    Tga index_past_map = mapped();
    // Index 2 in a map that has only entries 0 and 1.
    index_past_map.body[2] = 2;
    Tga rle_past_data;
    rle_past_data.type = 10;
    rle_past_data.body = {0x80, 1, 2, 3, 0x02, 1, 2, 3}; // literal of 3 holds one pixel
    Tga huge;
    huge.type = 10, huge.width = 60000, huge.height = 60000;
    huge.body = {0xFF, 1, 2, 3}; // 128 pixels can never fill 3.6e9
    Tga huge_raw;
    huge_raw.width = 65535, huge_raw.height = 65535;
    // 30 bytes against the 65535 x 65535 pixels the header declares.
    huge_raw.body.assign(30, 0);
    for (const Tga &t : {index_past_map, rle_past_data, huge, huge_raw}) {
        Picture p;
        EXPECT_EQ(decode(t.bytes(), p), PictureStatus::ReadError);
        // A failed decode must leave the picture empty.
        EXPECT_TRUE(p.pixels.empty());
    }
    // Every truncation of good files, each in its own allocation.
    Tga rle = rle_past_data;
    // A run of 2 of (1,2,3), then a raw packet of 2, fills the 2 x 2 picture exactly.
    rle.body = {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    for (const Tga &t : {mapped(), rle}) {
        Bytes whole = t.bytes();
        for (size_t n = 0; n < whole.size(); ++n) {
            Bytes part(whole.begin(), whole.begin() + long(n));
            Picture p;
            // Every cut, including one inside the 18-byte header, must be a read error here, never
            // Unsupported.
            EXPECT_EQ(decode(part, p), PictureStatus::ReadError) << n;
        }
    }
}

// A 7 x 5 picture written by ImageMagick in each Targa variant it offers
// must decode to the pixels ImageMagick itself reads back.
TEST(TgaDecoder, MatchesImageMagick) {
    // The test needs the external convert program; without it the test is skipped, not failed.
    if (!have_convert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    auto dir = temp_dir();
    auto source = dir / "source.ppm";
    ASSERT_TRUE(make_source_picture(source));
    struct Case {
        const char *name;
        const char *options;
    } cases[] = {
        {"truecolour", "-compress none"},
        {"truecolour RLE", "-compress RLE"},
        {"top-down", "-orient TopLeft -compress none"},
        {"top-down RLE", "-orient TopLeft -compress RLE"},
        {"with alpha", "-alpha set -compress none"},
        {"colour-mapped", "-type Palette -compress none"},
        {"colour-mapped RLE", "-type Palette -compress RLE"},
        {"grey", "-type Grayscale -compress none"},
        {"grey RLE", "-type Grayscale -compress RLE"},
    };
    for (const Case &c : cases) {
        auto file = dir / (std::string(c.name) + ".tga");
        ASSERT_TRUE(
            run_convert("'" + source.string() + "' " + c.options + " '" + file.string() + "'"))
            << c.name;
        Bytes bytes = read_file(file);
        Picture p;
        PictureStatus s = decode(bytes, p);
        // Byte 2 of a TGA header is the image type, so the grey RLE file is recognised by its 11
        // and checked for refusal instead of pixels.
        if (bytes.size() > 2 && bytes[2] == 11) { // grey RLE is not a type we read
            EXPECT_EQ(s, PictureStatus::Unsupported) << c.name;
            continue;
        }
        ASSERT_EQ(s, PictureStatus::Ok) << c.name << " type " << int(bytes[2]);
        EXPECT_EQ(p.width, 7);
        EXPECT_EQ(p.height, 5);
        // The reference is ImageMagick's own reading of the same file.
        EXPECT_EQ(p.pixels, convert_reference_bgr(file)) << c.name;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gelvo
