/*
 * Tests the PNG wrapper end to end through a temporary file. A bottom-up BGRA picture must read
 * back as top-down RGBA, and failures must come back as error strings rather than exceptions.
 */
#include "gelvo/png_io.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace gelvo;

TEST(PngIo, BottomUpBgraRoundTripsToTopDownRgba) {
    // Two rows stored bottom-up: first row in memory is the picture's lower row.
    const uint8_t pixels[2][2 * 4] = {{0, 0, 255, 255, 0, 255, 0, 255},   // lower: red, green
                                      {255, 0, 0, 255, 10, 20, 30, 255}};  // upper: blue, (30,20,10)
    auto path = std::filesystem::temp_directory_path() / "gelvo_png_io_test.png";
    // Stride 8 is 2 pixels x 4 bytes, and bottom_up is set.
    ASSERT_EQ(write_png(path.string(), 2, 2, &pixels[0][0], 8, PixelLayout::Bgra, true), "");
    PngImage img;
    ASSERT_EQ(read_png(path.string(), img), "");
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    // The upper memory row comes first, then the lower; in each pixel the first and third bytes
    // are swapped.
    const std::vector<uint8_t> expected = {0, 0, 255, 255, 30, 20, 10, 255,
                                           255, 0, 0, 255, 0, 255, 0, 255};
    EXPECT_EQ(img.rgba, expected);
    std::filesystem::remove(path);
}

TEST(PngIo, ErrorsAreReportedNotThrown) {
    PngImage img;
    EXPECT_NE(read_png("/nonexistent/x.png", img), "");
    const uint8_t px[3] = {1, 2, 3};
    EXPECT_NE(write_png("/nonexistent/dir/x.png", 1, 1, px, 3, PixelLayout::Rgb), "");
    // A width of zero is refused even where the path could be written.
    EXPECT_NE(write_png("/tmp/x.png", 0, 1, px, 3, PixelLayout::Rgb), "");
}
