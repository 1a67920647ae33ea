// Background pictures into view slots: messages, captions and icons of every
// outcome, what the slot keeps after each, and the silent form.
#include <gtest/gtest.h>

#include "gelvo/alloc.h"
#include "gelvo/background_image.h"
#include "gelvo/scene_file.h"
#include "picture_fixtures.h"

namespace gelvo {
namespace {

using namespace picture_fixtures;
namespace fs = std::filesystem;

// Eighteen body bytes of 0x55, which the first load expects back unchanged as the slot's pixels.
Tga good_tga() {
    Tga t;
    t.width = 3;
    t.height = 2;
    t.body.assign(18, 0x55);
    return t;
}

// A colour-mapped image: 8-bit indices into a two-entry, 24-bit map, so loading it also allocates
// the map, which the out-of-memory test fails in turn.
Bytes mapped_tga() {
    Tga t;
    t.type = 1, t.depth = 8, t.map_length = 2, t.map_bits = 24;
    t.map = {1, 2, 3, 4, 5, 6};
    t.body = {0, 1, 1, 0};
    return t.bytes();
}

Bytes good_bmp() {
    Bmp b;
    b.body.assign(16, 0x33);
    return b.bytes();
}

// Records the announced range and counts the steps; the first load expects both to equal 2, the
// image's height.
struct CountingProgress : ProgressSink {
    uint32_t range = 0, steps = 0;
    void set_range(uint32_t r) override { range = r; }
    void step() override { ++steps; }
};

// Each test gets an empty Scene and its own temporary folder, removed afterwards; slot() is view
// 1's top image.
class BackgroundImage : public ::testing::Test {
  protected:
    void SetUp() override { dir = temp_dir(); }
    void TearDown() override { fs::remove_all(dir); }

    std::string file(const char *name, const Bytes &bytes) {
        write_file(dir / name, bytes);
        return (dir / name).string();
    }
    BackgroundImageSlot &slot() { return scene.views[1].images[kTop]; }
    // Puts a 2 x 2 image in the slot, shown.
    void hold_old_image() {
        RecordingReporter r;
        ASSERT_TRUE(load_background_image(scene, 1, kTop, file("old.bmp", good_bmp()), r, nullptr));
        ASSERT_EQ(slot().width, 2);
    }

    fs::path dir;
    Scene scene;
};

TEST_F(BackgroundImage, InteractiveLoadFillsTheSlot) {
    RecordingReporter reporter;
    CountingProgress progress;
    ASSERT_TRUE(load_background_image(scene, 1, kTop, file("Dibujo.TGA", good_tga().bytes()),
                                      reporter, &progress));
    // A successful load shows no message.
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_EQ(slot().format, kImageTga);
    EXPECT_EQ(slot().loaded, 1u);
    EXPECT_EQ(slot().shown, 1u);
    EXPECT_EQ(slot().width, 3);
    EXPECT_EQ(slot().height, 2);
    EXPECT_EQ(slot().pixels, Bytes(18, 0x55));
    EXPECT_STREQ(slot().file_name, "Dibujo.TGA");
    EXPECT_EQ(progress.range, 2u);
    EXPECT_EQ(progress.steps, 2u);

    // A second load into the same slot replaces the format, the size and the name.
    ASSERT_TRUE(
        load_background_image(scene, 1, kTop, file("b.bmp", good_bmp()), reporter, nullptr));
    EXPECT_EQ(slot().format, kImageBmp);
    EXPECT_EQ(slot().width, 2);
    EXPECT_STREQ(slot().file_name, "b.bmp");
}

// keeps: failures found before the pixels are read leave the old image loaded and shown, while a
// read error part-way through (the cut files) empties the slot. The name stays "old.bmp" in every
// case. A missing .bmp and a file with no extension are refused as unsupported BMP, unlike a
// missing .tga.
TEST_F(BackgroundImage, EachFailureShowsItsMessageAndKeepsOrEmptiesTheSlot) {
    Tga grey_rle = good_tga();
    grey_rle.type = 11;
    Tga narrow = good_tga();
    narrow.width = 1, narrow.height = 200;
    Bytes cut_tga = good_tga().bytes();
    cut_tga.resize(cut_tga.size() - 1);
    Bytes cut_bmp = good_bmp();
    cut_bmp.resize(cut_bmp.size() - 1);
    Bmp tiny_bmp;
    tiny_bmp.width = 2, tiny_bmp.height = 1;
    struct Case {
        const char *name;
        Bytes bytes; // empty: the file does not exist
        const Message &message;
        bool keeps;
    } cases[] = {
        {"missing.tga", {}, msg::kOpenFileError, true},
        {"missing.bmp", {}, msg::kBmpUnsupported, true},
        {"notbmp.bmp", Bytes(100, 'x'), msg::kBmpUnsupported, true},
        {"grey_rle.tga", grey_rle.bytes(), msg::kTgaUnsupported, true},
        {"narrow.tga", narrow.bytes(), msg::kImageTooSmall, true},
        {"tiny.bmp", tiny_bmp.bytes(), msg::kImageTooSmall, true},
        {"cut.tga", cut_tga, msg::kTgaReadError, false},
        {"cut.bmp", cut_bmp, msg::kImageReadError, false},
        {"noext", good_bmp(), msg::kBmpUnsupported, true},
    };
    for (const Case &c : cases) {
        hold_old_image();
        // Cases without bytes are never written, so the path names a file that does not exist.
        std::string path = c.bytes.empty() ? (dir / c.name).string() : file(c.name, c.bytes);
        RecordingReporter reporter;
        EXPECT_FALSE(load_background_image(scene, 1, kTop, path, reporter, nullptr)) << c.name;
        ASSERT_EQ(reporter.shown.size(), 1u) << c.name;
        EXPECT_STREQ(reporter.shown[0].text, c.message.text) << c.name;
        EXPECT_STREQ(reporter.shown[0].caption, c.message.caption) << c.name;
        EXPECT_EQ(reporter.shown[0].icon, c.message.icon) << c.name;
        EXPECT_EQ(slot().loaded, c.keeps ? 1u : 0u) << c.name;
        EXPECT_EQ(slot().shown, c.keeps ? 1u : 0u) << c.name;
        EXPECT_EQ(slot().pixels.empty(), !c.keeps) << c.name;
        EXPECT_STREQ(slot().file_name, "old.bmp") << c.name;
    }
}

// The file buffer, the colour map and the pixels, failed in turn.
TEST_F(BackgroundImage, OutOfMemoryMessages) {
    const std::string tga = file("m.tga", mapped_tga()), bmp = file("m.bmp", good_bmp());
    struct Case {
        const std::string &path;
        // Which allocation is made to fail; for the BMP both failures are reported as a read
        // error.
        long nth;
        const Message &message;
    } cases[] = {
        {tga, 1, msg::kNoMemoryImage},       {tga, 2, msg::kNoMemoryImage},
        {tga, 3, msg::kNoMemoryImagePixels}, {bmp, 1, msg::kImageReadError},
        {bmp, 2, msg::kImageReadError},
    };
    for (const Case &c : cases) {
        hold_old_image();
        RecordingReporter reporter;
        FailAllocations fail(c.nth);
        EXPECT_FALSE(load_background_image(scene, 1, kTop, c.path, reporter, nullptr)) << c.nth;
        // triggered() confirms the chosen allocation was reached, so no case passes without
        // anything failing.
        EXPECT_TRUE(fail.triggered());
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_STREQ(reporter.shown[0].text, c.message.text) << c.path << " " << c.nth;
        // Every out-of-memory case empties the slot, unlike the early failures in the previous
        // test.
        EXPECT_EQ(slot().loaded, 0u);
        EXPECT_TRUE(slot().pixels.empty());
    }
}

// This form takes a format instead of a reporter: it sets loaded but leaves shown as it found it,
// 1 here and 0 in the fresh scene below.
TEST_F(BackgroundImage, SilentFormKeepsTheShownFlagAndSaysNothing) {
    // As during a scene load: a name and a shown flag, no pixels yet.
    slot().shown = 1;
    EXPECT_TRUE(load_background_image(scene, 1, kTop, file("s.tga", mapped_tga()), kImageTga));
    EXPECT_EQ(slot().loaded, 1u);
    EXPECT_EQ(slot().shown, 1u);
    EXPECT_EQ(slot().format, kImageTga);
    EXPECT_EQ(slot().width, 2);

    Scene fresh;
    BackgroundImageSlot &s = fresh.views[0].images[kFront];
    EXPECT_TRUE(load_background_image(fresh, 0, kFront, file("s.bmp", good_bmp()), kImageBmp));
    EXPECT_EQ(s.shown, 0u);
    EXPECT_EQ(s.loaded, 1u);
    // The format given wins over the name; a read error empties the slot.
    Bytes cut = mapped_tga();
    cut.pop_back();
    // A file named .bmp is read as TGA because the format is passed; its truncated body makes the
    // load fail.
    EXPECT_FALSE(load_background_image(fresh, 0, kFront, file("cut.bmp", cut), kImageTga));
    EXPECT_EQ(s.loaded, 0u);
    EXPECT_TRUE(s.pixels.empty());
    // A missing file and view 4 both return false, with no reporter to tell.
    EXPECT_FALSE(load_background_image(fresh, 0, kFront, (dir / "gone.tga").string(), kImageTga));
    EXPECT_FALSE(load_background_image(fresh, 4, kFront, file("s.tga", mapped_tga()), kImageTga));
}

// A scene load reads each slot's picture again from the scene's folder.
TEST_F(BackgroundImage, SceneLoadReadsThePicturesBesideTheScene) {
    RecordingReporter reporter;
    ASSERT_TRUE(
        load_background_image(scene, 1, kTop, file("fondo.tga", mapped_tga()), reporter, nullptr));
    slot().shown = 0; // hidden, but held
    ASSERT_TRUE(
        load_background_image(scene, 2, kLeft, file("otro.bmp", good_bmp()), reporter, nullptr));
    ASSERT_NE(create_gelsphere(scene, {0, 0, 0}, 5), nullptr);
    ASSERT_EQ(save_scene(scene, (dir / "s.gvf").string(), reporter), SaveResult::Saved);

    Scene loaded;
    ASSERT_EQ(load_scene(loaded, (dir / "s.gvf").string(), LoadOrigin::Menu, reporter),
              LoadResult::Loaded);
    // The reporter is shared by the save and the load, so an empty list means neither of them
    // reported anything.
    EXPECT_TRUE(reporter.shown.empty());
    const BackgroundImageSlot &tga = loaded.views[1].images[kTop];
    EXPECT_EQ(tga.loaded, 1u);
    // The hidden TGA comes back held but still hidden; the BMP comes back shown.
    EXPECT_EQ(tga.shown, 0u);
    EXPECT_EQ(tga.pixels, slot().pixels);
    const BackgroundImageSlot &bmp = loaded.views[2].images[kLeft];
    EXPECT_EQ(bmp.loaded, 1u);
    EXPECT_EQ(bmp.shown, 1u);
    EXPECT_EQ(bmp.format, kImageBmp);
    EXPECT_EQ(bmp.pixels, Bytes(12, 0x33));
}

} // namespace
} // namespace gelvo
