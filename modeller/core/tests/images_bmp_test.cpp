// BMP decoder: header kinds, pixel sizes, masks, run-length data, row order,
// refusals and bad data, and files written by ImageMagick.
#include <gtest/gtest.h>

#include "gelvo/picture.h"
#include "picture_fixtures.h"

namespace gelvo {
namespace {

using namespace picture_fixtures;

// Every case in this file goes through this wrapper, which hands the bytes straight to decode_bmp
// and returns its status unchanged.
PictureStatus decode(const Bytes &b, Picture &p) {
    return decode_bmp(b, p);
}

// Serialises each value with put32 in the order given, so a case lists its red, green and blue
// masks, plus a fourth where it needs one, as the bit-field bytes.
Bytes masks(std::initializer_list<uint32_t> values) {
    Bytes b;
    for (uint32_t v : values)
        put32(b, v);
    return b;
}

// 2 x 2 pixels stored bottom row first: (1,2,3) (4,5,6) / (7,8,9) (10,11,12).
Bmp rgb24() {
    // Each stored row is two 3-byte pixels (6 bytes) followed by two zero bytes, so the row length
    // reaches 8, the multiple of 4 that BMP rows are padded to.
    Bmp b;
    b.body = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    return b;
}
// The decoder's buffer runs top row first with no padding, 3 bytes per pixel in stored
// blue-green-red order, so rgb24's second stored row comes out first.
const Bytes kRgb24Expected{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};

TEST(BmpDecoder, DecodesEachPixelLayout) {
    Bmp top_down = rgb24();
    // A negative height marks rows stored top first, so this body lists the 7..12 row before the
    // 1..6 row and the output must match kRgb24Expected unchanged.
    top_down.height = -2;
    top_down.body = {7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};

    Bmp core1; // core header, 1 bit per pixel, 3-byte palette entries
    core1.header_size = 12, core1.bpp = 1;
    core1.palette = {1, 2, 3, 7, 8, 9};
    // Bits are read from the most significant end: 0x40 is 0100 0000, giving indices 0 and 1 for
    // the bottom row, and 0x80 gives 1 and 0 for the top; each row is padded to 4 bytes.
    core1.body = {0x40, 0, 0, 0, 0x80, 0, 0, 0}; // bottom row: 0 1; top row: 1 0
    const Bytes core1_expected{7, 8, 9, 1, 2, 3, 1, 2, 3, 7, 8, 9};

    Bmp four; // 4 bits per pixel, 3 palette entries declared
    four.bpp = 4, four.colours_used = 3;
    four.palette = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    // With colours_used of 3 the palette is 12 bytes; 0x12 gives indices 1 and 2 on the bottom row
    // and 0x20 gives 2 and 0 on the top, so the top row reads (7,8,9) (1,2,3).
    four.body = {0x12, 0, 0, 0, 0x20, 0, 0, 0};
    const Bytes four_expected{7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    Bmp rgb555; // 16 bits without masks: 5-5-5
    rgb555.bpp = 16;
    // Little-endian words: 0x7FFF is white, 0x7C00 full red, 0x03E0 full green, 0x001F full blue;
    // a full 5-bit channel of 31 comes out as 255 here.
    rgb555.body = {0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00};
    const Bytes rgb555_expected{0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255};

    Bmp rgb565 = rgb555; // bit fields after a 40-byte header
    rgb565.compression = 3;
    rgb565.masks = masks({0xF800, 0x07E0, 0x001F});
    // With a 6-bit green mask, 0x0010 is blue 16 of 31, which scales to 16 * 255 / 31 = 131.6 and
    // rounds to 132.
    rgb565.body = {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00};
    const Bytes rgb565_expected{0, 255, 0, 132, 0, 0, 255, 255, 255, 0, 0, 255};

    Bmp v5; // V5 header, 32 bits with unusual masks inside the header
    v5.header_size = 124, v5.bpp = 32, v5.compression = 3;
    // Red sits in the lowest byte and blue in the third, so stored bytes 1, 2, 3 become blue 3,
    // green 2, red 1 in the output.
    v5.masks = masks({0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000});
    v5.body = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    const Bytes v5_expected{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};

    Bmp v4 = rgb24();
    v4.header_size = 108;

    Bmp plain32; // 32 bits without masks: blue, green, red, unused
    plain32.bpp = 32;
    // The fourth byte of each pixel is 99, so the expected output shows it dropped rather than
    // copied.
    plain32.body = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99};

    struct Case {
        const char *name;
        Bmp bmp;
        Bytes expected;
    } cases[] = {
        {"24-bit bottom-up with row padding", rgb24(), kRgb24Expected},
        {"24-bit top-down", top_down, kRgb24Expected},
        {"core header 1-bit", core1, core1_expected},
        {"4-bit short palette", four, four_expected},
        {"16-bit 5-5-5", rgb555, rgb555_expected},
        {"16-bit 5-6-5 masks", rgb565, rgb565_expected},
        {"V5 32-bit masks", v5, v5_expected},
        {"V4 header", v4, kRgb24Expected},
        {"32-bit without masks", plain32, kRgb24Expected},
    };
    for (const Case &c : cases) {
        Picture p;
        ASSERT_EQ(decode(c.bmp.bytes(), p), PictureStatus::Ok) << c.name;
        EXPECT_EQ(p.width, 2);
        EXPECT_EQ(p.height, 2);
        EXPECT_EQ(p.pixels, c.expected) << c.name;
    }
}

TEST(BmpDecoder, ExpandsRunLengthData) {
    Bmp rle8;
    rle8.width = 4, rle8.height = 3, rle8.bpp = 8, rle8.compression = 1, rle8.colours_used = 4;
    // Each palette index n is the grey (n,n,n), so every output byte names the index that produced
    // it.
    rle8.palette = {0, 0, 0, 0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
    // Bottom row: a run of 6 is cut at the row end; end of line; a delta of
    // (1, 1) skips to column 1 of the top row; an absolute run of 3 (padded).
    rle8.body = {6, 1, 0, 0, 0, 2, 1, 1, 0, 3, 2, 3, 1, 0, 0, 1};
    Picture p;
    ASSERT_EQ(decode(rle8.bytes(), p), PictureStatus::Ok);
    // The middle row is only passed over by the end of line and the delta, and column 0 of the top
    // row by the delta, so those pixels keep index 0.
    EXPECT_EQ(p.pixels, (Bytes{0, 0, 0, 2, 2, 2, 3, 3, 3, 1, 1, 1, // top row
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // skipped: index 0
                               1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

    Bmp rle4 = rle8;
    // In 4-bit runs the two nibbles alternate, high first; the absolute run of 3 takes nibbles 3,
    // 2, 1 and ignores the trailing 0, and its two data bytes are already even, so no pad byte
    // follows.
    rle4.bpp = 4, rle4.compression = 2, rle4.height = 2;
    // A run of 4 alternating 1 and 2; end of line; absolute 3, 2, 1; end of bitmap.
    rle4.body = {4, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1};
    ASSERT_EQ(decode(rle4.bytes(), p), PictureStatus::Ok);
    EXPECT_EQ(p.pixels,
              (Bytes{3, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2}));
}

TEST(BmpDecoder, RefusesWhatItDoesNotRead) {
    // Builds a valid rgb24 file with one field changed, so each case differs from an accepted file
    // in that field alone.
    auto make = [](auto change) {
        Bmp b = rgb24();
        change(b);
        return b.bytes();
    };
    Bytes not_bm = make([](Bmp &) {});
    // The file must open with 'B' 'M'; replacing the first byte leaves an otherwise valid file
    // that must be refused.
    not_bm[0] = 'P';
    struct Case {
        const char *name;
        Bytes bytes;
        PictureStatus expected;
    } cases[] = {
        {"not BM", not_bm, PictureStatus::Unsupported},
        {"2 planes", make([](Bmp &b) { b.planes = 2; }), PictureStatus::Unsupported},
        {"2 bits per pixel", make([](Bmp &b) { b.bpp = 2; }), PictureStatus::Unsupported},
        {"embedded JPEG", make([](Bmp &b) { b.compression = 4; }), PictureStatus::Unsupported},
        {"RLE8 at 24 bits", make([](Bmp &b) { b.compression = 1; }), PictureStatus::Unsupported},
        {"run-length top-down", make([](Bmp &b) {
             // The 1024-byte palette holds the 256 entries an 8-bit picture may use, so the only
             // fault left is run-length data with a negative height.
             b.bpp = 8, b.compression = 1, b.height = -2, b.palette.assign(1024, 0);
         }),
         PictureStatus::Unsupported},
        {"unknown header size", make([](Bmp &b) { b.header_size = 20; }),
         PictureStatus::Unsupported},
        {"bit fields at 24 bits", make([](Bmp &b) {
             b.compression = 3, b.masks = masks({1, 2, 4});
         }),
         PictureStatus::Unsupported},
        {"mask with a gap", make([](Bmp &b) {
             // 0x5 is binary 101, a red mask with a hole in it.
             b.bpp = 16, b.compression = 3, b.masks = masks({0x5, 2, 8});
         }),
         PictureStatus::Unsupported},
        {"wider than 65535", make([](Bmp &b) { b.width = 70000; }), PictureStatus::Unsupported},
        {"1 x 200", make([](Bmp &b) { b.width = 1, b.height = 200; }), PictureStatus::TooSmall},
        {"2 x -1", make([](Bmp &b) { b.height = -1; }), PictureStatus::TooSmall},
    };
    // TooSmall is a separate status from Unsupported: a width of 1 is refused even with a height
    // of 200, and a height of -1 counts as a single top-down row.
    for (const Case &c : cases) {
        Picture p;
        EXPECT_EQ(decode(c.bytes, p), c.expected) << c.name;
    }
}

TEST(BmpDecoder, BadDataIsAReadErrorNeverAnOverread) {
    Bmp index_past_palette;
    index_past_palette.bpp = 8, index_past_palette.colours_used = 2;
    index_past_palette.palette = {1, 1, 1, 0, 2, 2, 2, 0};
    // Each row is 2 index bytes plus 2 of padding; the top row's 5 points past the two declared
    // palette entries.
    index_past_palette.body = {0, 1, 0, 0, 1, 5, 0, 0};
    Bmp rle_past_data;
    rle_past_data.bpp = 8, rle_past_data.compression = 1, rle_past_data.colours_used = 1;
    rle_past_data.palette = {1, 1, 1, 0};
    rle_past_data.body = {2, 0, 0, 0, 0, 5, 0, 0}; // absolute run of 5 with 2 bytes left
    Bmp huge_rle = rle_past_data;
    // A 60000 x 60000 picture whose only data is the end-of-bitmap code must still come back as a
    // read error.
    huge_rle.width = huge_rle.height = 60000;
    huge_rle.body = {0, 1};
    Bmp huge_raw = rgb24();
    huge_raw.width = huge_raw.height = 40000;
    Bytes offset_past_end = rgb24().bytes();
    // Byte 10 begins the file header's pixel-data offset; 0xF0 points past the end of the 70-byte
    // file.
    offset_past_end[10] = 0xF0;
    for (const Bytes &bytes : {index_past_palette.bytes(), rle_past_data.bytes(), huge_rle.bytes(),
                               huge_raw.bytes(), offset_past_end}) {
        Picture p;
        EXPECT_EQ(decode(bytes, p), PictureStatus::ReadError);
        // A failed decode must leave the picture with no pixels, not a partly filled buffer.
        EXPECT_TRUE(p.pixels.empty());
    }
    // Every truncation of good files, each in its own allocation: headers cut
    // short are not a bitmap, bodies cut short are a read error.
    Bmp rle8 = rle_past_data;
    // A run of 4 of index 0 cut at width 2, an end of line, the escape 0 2 with two delta bytes,
    // then end of bitmap: a good run-length file to cut short.
    rle8.body = {4, 0, 0, 0, 0, 2, 0, 0, 0, 1};
    for (const Bmp &b : {rgb24(), rle8}) {
        Bytes whole = b.bytes();
        for (size_t n = 0; n < whole.size(); ++n) {
            // Each prefix is copied into its own vector, so the data ends where the allocation
            // ends and any read past n falls outside it.
            Bytes part(whole.begin(), whole.begin() + long(n));
            Picture p;
            PictureStatus s = decode(part, p);
            // 54 bytes are the 14-byte file header and the 40-byte info header; cuts inside the
            // palette or the pixel data count as read errors.
            EXPECT_EQ(s, n < 54 ? PictureStatus::Unsupported : PictureStatus::ReadError) << n;
        }
    }
}

// A 7 x 5 picture written by ImageMagick in the bitmap variants it offers
// must decode to the pixels ImageMagick itself reads back.
TEST(BmpDecoder, MatchesImageMagick) {
    // The test needs the external convert program; without it the test is skipped, not failed.
    if (!have_convert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    auto dir = temp_dir();
    auto source = dir / "source.ppm";
    ASSERT_TRUE(make_source_picture(source));
    struct Case {
        const char *name;
        const char *options;
        const char *prefix;
    } cases[] = {
        {"24-bit", "-type TrueColor", "BMP3:"},
        {"V5 24-bit", "-type TrueColor", "BMP:"},
        {"V5 32-bit with alpha", "-alpha set -define bmp:format=bmp4", "BMP:"},
        {"16-bit 5-6-5", "-define bmp:subtype=RGB565", "BMP:"},
        {"16-bit 5-5-5", "-define bmp:subtype=RGB555", "BMP:"},
        {"8-bit palette", "-type Palette -compress none", "BMP3:"},
        {"4-bit palette", "-colors 9 -type Palette -compress none", "BMP3:"},
        {"1-bit", "-type Bilevel", "BMP3:"},
        {"RLE8", "-type Palette -compress RLE", "BMP3:"},
        {"core header", "-type TrueColor", "BMP2:"},
    };
    for (const Case &c : cases) {
        auto file = dir / (std::string(c.name) + ".bmp");
        // The prefix picks ImageMagick's writer: BMP3 for the 40-byte header, BMP for the newer
        // headers and BMP2 for the core header, as the case names show.
        ASSERT_TRUE(run_convert("'" + source.string() + "' " + c.options + " '" + c.prefix +
                                file.string() + "'"))
            << c.name;
        Bytes bytes = read_file(file);
        Picture p;
        ASSERT_EQ(decode(bytes, p), PictureStatus::Ok) << c.name;
        EXPECT_EQ(p.width, 7);
        EXPECT_EQ(p.height, 5);
        // The reference is ImageMagick's own reading of the same file, so every variant is checked
        // against one reader rather than against fixed numbers.
        EXPECT_EQ(p.pixels, convert_reference_bgr(file)) << c.name;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gelvo
