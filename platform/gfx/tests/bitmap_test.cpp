// Bitmap layout (bottom-up rows, stride), allocation limits and copies.
#include "platform/bitmap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "gelvo/png_io.h"
#include "platform/bitmap_png.h"
#include "platform/blit.h"
#include "platform/painter.h"

namespace platform {
namespace {

// The stride is width times bytes per pixel, rounded up to a multiple of 4. E.g. Indexed8 width 5
// gives 8, Bgra32 width 3 gives 12. The test also checks that new memory is all zero.
TEST(Bitmap, StrideIsRowRoundedUpToFourBytes) {
    struct Case {
        int width;
        PixelFormat format;
        int stride;
    } cases[] = {{1, PixelFormat::Indexed8, 4}, {4, PixelFormat::Indexed8, 4},
                 {5, PixelFormat::Indexed8, 8}, {7, PixelFormat::Indexed8, 8},
                 {1, PixelFormat::Bgra32, 4},   {3, PixelFormat::Bgra32, 12}};
    for (const Case& c : cases) {
        Bitmap b;
        ASSERT_TRUE(b.create(c.width, 3, c.format));
        EXPECT_EQ(b.stride(), c.stride) << c.width;
        EXPECT_EQ(b.row_padding(), c.stride - c.width * b.bytes_per_pixel());
        EXPECT_EQ(b.byte_size(), size_t(c.stride) * 3);
        for (size_t i = 0; i < b.byte_size(); ++i) ASSERT_EQ(b.data()[i], 0);
    }
}

TEST(Bitmap, BadSizesLeaveItEmpty) {
    // Zero, negative and oversized sides must fail and leave a zero-width, empty bitmap.
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-5, 3}, {Bitmap::max_side + 1, 1}}) {
        Bitmap b;
        EXPECT_FALSE(b.create(w, h, PixelFormat::Bgra32));
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(b.width(), 0);
    }
}

TEST(Bitmap, TopDownCoordinatesMapToBottomUpMemory) {
    Bitmap b;
    ASSERT_TRUE(b.create(3, 4, PixelFormat::Indexed8));
    b.set_pixel(1, 0, 7);  // top row
    b.set_pixel(2, 3, 9);  // bottom row
    // The bottom row comes first in memory, so pixel (2,3) of a 3-wide bitmap is byte 2.
    EXPECT_EQ(b.data()[2], 9);                // memory starts with the bottom row
    EXPECT_EQ(b.row_bottom_up(3)[1], 7);
    EXPECT_EQ(b.row_top_down(0), b.row_bottom_up(3));
    EXPECT_EQ(b.pixel(1, 0), 7u);
    // Outside reads give 0, outside writes are ignored.
    b.set_pixel(-1, 0, 5);
    b.set_pixel(3, 0, 5);
    b.set_pixel(0, 4, 5);
    EXPECT_EQ(b.pixel(3, 0), 0u);
    EXPECT_EQ(b.pixel(0, -1), 0u);
    // Only the two in-range writes landed. The three outside writes changed no byte, padding
    // included.
    int nonzero = 0;
    for (size_t i = 0; i < b.byte_size(); ++i) nonzero += b.data()[i] != 0;
    EXPECT_EQ(nonzero, 2);
}

TEST(Bitmap, IndexedColoursGoThroughThePalette) {
    Bitmap b;
    ASSERT_TRUE(b.create(2, 1, PixelFormat::Indexed8));
    b.palette()[2] = Color::rgb(255, 255, 255);
    b.set_pixel(1, 0, 2);
    EXPECT_EQ(b.color_at(1, 0), Color::rgb(255, 255, 255));
    EXPECT_EQ(b.color_at(0, 0), Color::rgb(0, 0, 0));
}

TEST(Bitmap, PixelWordIsBgraInMemory) {
    Bitmap b;
    ASSERT_TRUE(b.create(1, 1, PixelFormat::Bgra32));
    b.set_pixel(0, 0, Color{10, 20, 30, 40}.to_pixel());
    const uint8_t* p = b.data();
    // The first three Color fields appear in reverse order in memory, with alpha last.
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{30, 20, 10, 40}));
    EXPECT_EQ(b.color_at(0, 0), (Color{10, 20, 30, 40}));
    // The colorref form keeps red in the low byte.
    EXPECT_EQ(Color::from_colorref(0x0000FF), Color::rgb(255, 0, 0));
}

TEST(Bitmap, CopyFromReusesMemoryWhenTheSizeMatches) {
    Bitmap src, dst;
    ASSERT_TRUE(src.create(5, 3, PixelFormat::Indexed8));
    src.set_pixel(4, 2, 3);
    src.palette()[3] = Color::rgb(1, 2, 3);
    ASSERT_TRUE(dst.create(5, 3, PixelFormat::Indexed8));
    const uint8_t* before = dst.data();
    ASSERT_TRUE(dst.copy_from(src));
    // With the same size and format, copy_from reuses the buffer, and the palette comes along with
    // the pixels.
    EXPECT_EQ(dst.data(), before);
    EXPECT_EQ(dst.color_at(4, 2), Color::rgb(1, 2, 3));

    ASSERT_TRUE(dst.copy_from(src));  // and again after a size change
    Bitmap other;
    ASSERT_TRUE(other.create(2, 2, PixelFormat::Bgra32));
    // A different size and format makes the destination take the source's shape: a 2x2 Bgra32
    // becomes a 5x3 Indexed8.
    ASSERT_TRUE(other.copy_from(src));
    EXPECT_EQ(other.size(), (Size{5, 3}));
    EXPECT_EQ(other.format(), PixelFormat::Indexed8);
    EXPECT_EQ(other.pixel(4, 2), 3u);
}

TEST(Bitmap, CroppedAndTopDownCopiesKeepPixels) {
    Bitmap b;
    ASSERT_TRUE(b.create(4, 3, PixelFormat::Indexed8));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) b.set_pixel(x, y, uint32_t(10 * y + x));

    // {2,1,9,9} clipped to the 4x3 bitmap is {2,1,4,3}, so part (0,0) is source (2,1) = 12.
    Bitmap part = b.cropped({2, 1, 9, 9});  // sticks out: clipped to 2x2
    ASSERT_EQ(part.size(), (Size{2, 2}));
    EXPECT_EQ(part.pixel(0, 0), 12u);
    EXPECT_EQ(part.pixel(1, 1), 23u);
    EXPECT_TRUE(b.cropped({5, 5, 9, 9}).empty());

    // Three rows of 6 bytes, prefilled with 0xEE, so a write into the two bytes past each 4-pixel
    // row would show.
    std::vector<uint8_t> top_down(3 * 6, 0xEE);
    b.copy_to_top_down(top_down.data(), 6);
    EXPECT_EQ(top_down[0], 0);
    // Row 1 starts at byte 6, and column 3 holds 10*1 + 3.
    EXPECT_EQ(top_down[6 + 3], 13);
    EXPECT_EQ(top_down[12 + 2], 22);
    EXPECT_EQ(top_down[4], 0xEE);  // padding of the caller's rows untouched
}

TEST(Bitmap, FillAndEnsure) {
    Bitmap b;
    ASSERT_TRUE(b.create(3, 2, PixelFormat::Bgra32));
    b.fill(0xFF102030);
    EXPECT_EQ(b.pixel(2, 1), 0xFF102030u);
    const uint8_t* mem = b.data();
    ASSERT_TRUE(b.ensure(3, 2, PixelFormat::Bgra32));
    // The same size and format keep memory and pixels. A new size gives a fresh zeroed buffer.
    EXPECT_EQ(b.data(), mem);
    EXPECT_EQ(b.pixel(0, 0), 0xFF102030u);  // pixels kept
    ASSERT_TRUE(b.ensure(4, 2, PixelFormat::Bgra32));
    EXPECT_EQ(b.pixel(0, 0), 0u);           // new size: fresh and black
}

// Records what a bitmap reports, as the GL render target would see it.
struct RecordingHook : BitmapWriteHook {
    // Only needs to reach at least one when something was written, not an exact count.
    int prepared = 0;
    std::vector<Rect> written;
    void before_write() override { ++prepared; }
    void pixels_written(const Rect& area) override { written.push_back(area); }
};

// Each case writes into a fresh copy of an all-zero 8x6 picture and compares the reported areas,
// in order, exactly.
TEST(Bitmap, ReportsExactlyWhatItsWritersChange) {
    Bitmap saved;
    ASSERT_TRUE(saved.create(8, 6, PixelFormat::Bgra32));
    struct Case {
        const char* name;
        void (*write)(Bitmap& b, const Bitmap& saved);
        std::vector<Rect> want;
    } cases[] = {
        {"restoring an equal picture", [](Bitmap& b, const Bitmap& s) { b.copy_from(s); }, {}},
        {"restoring after one pixel moved",
         [](Bitmap& b, const Bitmap& s) {
             // Changes pixels (5,2) and (1,4). copy_from reports only the bounding box of what
             // differs, {1,2,6,5}, and reports nothing for an equal picture.
             b.row_top_down(2)[4 * 5] = 9;
             b.row_top_down(4)[4 * 1 + 2] = 9;
             b.copy_from(s);
         },
         {{1, 2, 6, 5}}},
        {"blit of a region", [](Bitmap& b, const Bitmap& s) {
             // Of the two changed pixels, only (3,1) lies in the blitted columns 2..4. The blit
             // reports just that pixel, and (6,1) keeps its 9 unreported.
             b.row_top_down(1)[4 * 3] = 9;
             b.row_top_down(1)[4 * 6] = 9;  // outside the blitted columns
             blit(s, {2, 0, 5, 6}, b, {2, 0});
         },
         {{3, 1, 4, 2}}},
        {"fill and set_pixel", [](Bitmap& b, const Bitmap&) { b.fill(0); b.set_pixel(7, 5, 1); },
         {{0, 0, 8, 6}, {7, 5, 8, 6}}},
        {"painter clips what it reports",
         [](Bitmap& b, const Bitmap&) {
             Painter p(b);
             // {-3,4,3,20} clipped to the bitmap is {0,4,3,6}. The line at x = 6 clips to rows
             // 0..5, giving {6,0,7,6}. The last fill lies outside the new clip.
             p.fill_rect({-3, 4, 3, 20}, colors::red);
             p.draw_line({6, 0}, {6, 9}, {}, LineEnd::Included);
             p.set_clip({0, 0, 4, 4});
             p.fill_rect({5, 5, 6, 6}, colors::red);  // wholly clipped: nothing to say
         },
         {{0, 4, 3, 6}, {6, 0, 7, 6}}},
        {"stretch", [](Bitmap& b, const Bitmap& s) { stretch_blit(s, b, {-2, 1, 4, 3}); },
         {{0, 1, 4, 3}}},
    };
    for (const Case& c : cases) {
        Bitmap b;
        ASSERT_TRUE(b.copy_from(saved));
        RecordingHook hook;
        b.set_write_hook(&hook);
        c.write(b, saved);
        EXPECT_EQ(hook.written, c.want) << c.name;
        EXPECT_GE(hook.prepared, c.want.empty() ? 0 : 1) << c.name;
        b.set_write_hook(nullptr);
    }
}

TEST(Bitmap, SavesPngTopRowFirstAndOpaque) {
    const std::string path =
        std::string(GELVO_BINARY_DIR) + "/gfx_png_" + std::to_string(getpid()) + ".png";
    Bitmap bgra, indexed;
    ASSERT_TRUE(bgra.create(2, 2, PixelFormat::Bgra32));
    // A source alpha of 0 must still come out as 255 in the PNG.
    bgra.set_pixel(1, 0, Color{200, 100, 50, 0}.to_pixel());  // GL leaves alpha 0 behind
    ASSERT_TRUE(indexed.create(2, 2, PixelFormat::Indexed8));
    indexed.palette()[2] = Color::rgb(200, 100, 50);
    indexed.set_pixel(1, 0, 2);
    for (const Bitmap* b : {&bgra, &indexed}) {
        ASSERT_EQ(save_png(*b, path), "");
        gelvo::PngImage img;
        ASSERT_EQ(gelvo::read_png(path, img), "");
        ASSERT_EQ(img.width, 2);
        // Pixel (1,0) is bytes 4..7 of the RGBA data, proving the top row is written first
        // although memory is bottom-up.
        EXPECT_EQ((std::vector<uint8_t>(img.rgba.begin() + 4, img.rgba.begin() + 8)),
                  (std::vector<uint8_t>{200, 100, 50, 255}));
        // Byte 15 is the alpha of pixel (1,1).
        EXPECT_EQ(img.rgba[15], 255);
    }
    std::remove(path.c_str());
    // An empty bitmap and an unwritable path each give a non-empty error message.
    EXPECT_NE(save_png(Bitmap{}, path), "");
    EXPECT_NE(save_png(bgra, "/nonexistent-dir/x.png"), "");
}

}  // namespace
}  // namespace platform
