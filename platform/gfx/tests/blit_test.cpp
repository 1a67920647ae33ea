// Plain blits with clipping on every side, and nearest-neighbour stretches
// of palettised and 32-bit pictures.
#include "platform/blit.h"

#include <gtest/gtest.h>

#include "art.h"

namespace platform {
namespace {

// 4 x 3 indexed picture whose pixel values say where they came from.
Bitmap numbered(PixelFormat format) {
    Bitmap b;
    b.create(4, 3, format);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) b.set_pixel(x, y, uint32_t(1 + 10 * y + x));
    return b;
}

TEST(Blit, ClipsSourceAndDestinationOnEverySide) {
    struct Case {
        Rect src_rect;
        Point dst_pos;
    } cases[] = {
        {{0, 0, 4, 3}, {0, 0}},     {{0, 0, 4, 3}, {3, 2}},    {{0, 0, 4, 3}, {-2, -1}},
        {{1, 1, 3, 3}, {4, 0}},     {{-2, -2, 9, 9}, {1, 1}},  {{2, 0, 4, 2}, {-1, 3}},
        {{0, 0, 4, 3}, {50, 50}},   {{3, 1, 1, 2}, {0, 0}},
    };
    for (PixelFormat format : {PixelFormat::Indexed8, PixelFormat::Bgra32}) {
        const Bitmap src = numbered(format);
        for (const Case& c : cases) {
            Bitmap dst;
            ASSERT_TRUE(dst.create(6, 4, format));
            dst.fill(99);
            ASSERT_TRUE(blit(src, c.src_rect, dst, c.dst_pos));
            // Every destination pixel either came from the matching source
            // pixel inside the clipped source rectangle, or is untouched.
            const Rect visible = c.src_rect.intersected(src.rect());
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x) {
                    Point s{x - c.dst_pos.x + c.src_rect.left, y - c.dst_pos.y + c.src_rect.top};
                    uint32_t want = visible.contains(s) ? src.pixel(s.x, s.y) : 99;
                    ASSERT_EQ(dst.pixel(x, y), want)
                        << "case " << c.src_rect.left << "," << c.dst_pos.x << "," << c.dst_pos.y
                        << " at " << x << "," << y;
                }
        }
    }
}

TEST(Blit, ScrollsWithinOneBitmap) {
    // Overlapping moves in each direction give what a copy through a
    // temporary would.
    for (Point to : {Point{0, 1}, Point{0, -1}, Point{1, 0}, Point{-1, 0}, Point{1, 1}}) {
        Bitmap b = numbered(PixelFormat::Indexed8);
        Bitmap expected = numbered(PixelFormat::Indexed8);
        Bitmap copy = numbered(PixelFormat::Indexed8);
        ASSERT_TRUE(blit(copy, expected, to));
        ASSERT_TRUE(blit(b, b, to));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(b.pixel(x, y), expected.pixel(x, y)) << to.x << "," << to.y;
    }
}

TEST(Blit, RefusesMixedFormats) {
    Bitmap a = numbered(PixelFormat::Indexed8), b;
    b.create(4, 3, PixelFormat::Bgra32);
    EXPECT_FALSE(blit(a, b, {0, 0}));
    EXPECT_EQ(b.pixel(0, 0), 0u);
}

TEST(StretchBlit, PalettisedImageDoublesExactly) {
    Bitmap src;
    ASSERT_TRUE(src.create(2, 2, PixelFormat::Indexed8));
    src.palette()[1] = Color::rgb(128, 128, 128);
    src.palette()[2] = Color::rgb(255, 255, 255);
    src.set_pixel(1, 0, 1);
    src.set_pixel(0, 1, 2);
    Bitmap dst = test::filled(6, 5, colors::red);
    ASSERT_TRUE(stretch_blit(src, dst, {1, 1, 5, 5}));
    const test::Legend legend{{'r', colors::red},
                              {'.', colors::black},
                              {'g', Color::rgb(128, 128, 128)},
                              {'w', colors::white}};
    EXPECT_EQ(test::art(dst, legend), (std::vector<std::string>{
                                          "rrrrrr",
                                          "r..ggr",
                                          "r..ggr",
                                          "rww..r",
                                          "rww..r",
                                      }));
    EXPECT_EQ(dst.pixel(1, 1) >> 24, 255u);  // opaque even though the palette alpha could differ
}

TEST(StretchBlit, ShrinkPicksPixelCentresAndClippingKeepsTheScale) {
    Bitmap src;
    ASSERT_TRUE(src.create(6, 1, PixelFormat::Bgra32));
    for (int x = 0; x < 6; ++x) src.set_pixel(x, 0, uint32_t(x + 1));
    Bitmap dst;
    ASSERT_TRUE(dst.create(3, 1, PixelFormat::Bgra32));
    ASSERT_TRUE(stretch_blit(src, dst, {0, 0, 3, 1}));
    EXPECT_EQ((std::vector<uint32_t>{dst.pixel(0, 0), dst.pixel(1, 0), dst.pixel(2, 0)}),
              (std::vector<uint32_t>{2, 4, 6}));

    // The same 2:1 shrink shifted half off the left edge: the visible part is
    // what the unclipped stretch would have put there.
    dst.fill(0);
    ASSERT_TRUE(stretch_blit(src, dst, {-1, 0, 2, 1}));
    EXPECT_EQ((std::vector<uint32_t>{dst.pixel(0, 0), dst.pixel(1, 0), dst.pixel(2, 0)}),
              (std::vector<uint32_t>{4, 6, 0}));
}

TEST(StretchBlit, RejectsBadArguments) {
    Bitmap src = numbered(PixelFormat::Indexed8), dst8 = numbered(PixelFormat::Indexed8);
    Bitmap dst = test::filled(4, 4, colors::red);
    EXPECT_FALSE(stretch_blit(src, dst8, {0, 0, 4, 4}));      // 8-bit destination
    EXPECT_FALSE(stretch_blit(src, {0, 0, 5, 3}, dst, {0, 0, 4, 4}));  // source sticks out
    EXPECT_FALSE(stretch_blit(src, {0, 0, 0, 3}, dst, {0, 0, 4, 4}));
    EXPECT_FALSE(stretch_blit(src, dst, {2, 2, 2, 4}));
    EXPECT_EQ(dst.color_at(0, 0), colors::red);
}

}  // namespace
}  // namespace platform
