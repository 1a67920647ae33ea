// Scene files: round trip, version 1.0, messages, a reader that trusts
// nothing, and saves that never leave a partial file behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gelvo/alloc.h"
#include "gelvo/scene_file.h"
#include "scene_fixtures.h"

namespace gelvo {
namespace {

namespace fs = std::filesystem;

// Writes scene files field by field, independently of the program's writer.
struct FileBuilder {
    // Every number is written little-endian, whatever the host order.
    std::vector<uint8_t> bytes;
    // Low byte first: 0x01020304 is written as 04 03 02 01.
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
    }
    // The float's bit pattern is copied through memcpy and written as a 32-bit word.
    void f32(float v) {
        uint32_t b;
        std::memcpy(&b, &v, 4);
        u32(b);
    }
    // Fixed-width field: the text is cut to `size` and padded with zeros. "Bola" in 25 bytes gives
    // 4 letters and 21 zeros. A text of `size` or more bytes leaves no terminator.
    void text(const char* s, size_t size) {
        const size_t n = std::min(std::strlen(s), size);
        bytes.insert(bytes.end(), s, s + n);
        bytes.insert(bytes.end(), size - n, 0);
    }
    // 14 bytes of magic, 456 reserved and two counts make 478 bytes. Then follow four view records
    // of 4 + 196 + 4 + 10 + 2226 = 2440 bytes each, so the whole header is 478 + 4·2440 = 10238
    // bytes.
    void header(const char* magic, uint32_t objects, uint32_t groups) {
        text(magic, 14);
        bytes.insert(bytes.end(), 456, 0xAB);  // reserved: anything
        u32(objects), u32(groups);
        for (int v = 0; v < 4; ++v) {
            u32(3);
            // The zero fill makes every extent in the view 0.
            bytes.insert(bytes.end(), 84 * 2 + 28, 0);
            u32(v == 3 ? 6 : 2 * v);
            text("View", 10);
            bytes.insert(bytes.end(), 318 * 7, 0);
        }
    }
    // Record of 4 + 25 + 4 + 4 = 37 bytes (kind 1, name, number, memberships), then 28 bytes
    // (centre, radius, strength, sign, fusion), 65 in all. A version-1 record has two zero words
    // where version 2 holds the float strength.
    void sphere(uint32_t number, float radius, uint32_t fusion, bool v1 = false, uint32_t memberships = 0) {
        u32(1), text("Bola", 25), u32(number), u32(memberships);
        f32(0), f32(0), f32(0), f32(radius);
        if (v1) u32(0), u32(0);
        else f32(1.0f);
        u32(kSignPositive), u32(fusion);
    }
    // Kind 2 with number 2 and no memberships, followed by 24 bytes of counts, strength, sign and
    // fusion. The control points and samples are added separately.
    void spline_header(uint32_t per_segment, uint32_t samples, uint32_t points) {
        u32(2), text("Tubo", 25), u32(2), u32(0);
        u32(per_segment), u32(samples), u32(points), f32(1), u32(kSignPositive), u32(kFusionBlanda);
    }
    // Room for the control points and samples of a Gelspline body.
    void zeros(uint32_t points, uint32_t samples) { bytes.insert(bytes.end(), points * 12 + samples * 16, 0); }
    // Six floats (24 bytes), member count, number and a 25-byte name, then 4 bytes per member.
    // `claimed` lets the stored count differ from the members actually written.
    void group(uint32_t number, std::vector<uint32_t> members, uint32_t claimed = ~0u) {
        for (int k = 0; k < 6; ++k) f32(0);
        u32(claimed == ~0u ? uint32_t(members.size()) : claimed), u32(number), text("Grupo", 25);
        for (uint32_t m : members) u32(m);
    }
};

// Loads from memory with an empty path.
LoadResult load(Scene& scene, const std::vector<uint8_t>& bytes, RecordingReporter& reporter) {
    return load_scene_bytes(scene, bytes.data(), bytes.size(), "", reporter);
}

// One sphere and one spline, both in one group, plus a changed view 2 with a TGA background slot
// that holds no pixels.
Scene sample_scene() {
    Scene scene;
    test::add_sphere(scene, {1, 2, 3}, 4, kFusionDura, kSignNegative);
    SceneObject& tube = test::add_spline(scene, {{0, 0, 0}, {10, 5, 0}, {20, 0, 3}}, {2, 3, 2.5f});
    set_name(tube.name, "Tubo \xf1");  // Windows-1252 n with tilde
    Group& g = *create_group(scene);
    add_to_group(scene, g, scene.object(0));
    add_to_group(scene, g, tube);
    ViewSettings& view = scene.views[2];
    view.pan[kTop] = {5, 6, 7};
    view.orientation = kBottom;
    BackgroundImageSlot& slot = view.images[kBottom];
    slot.format = kImageTga;
    std::strcpy(slot.file_name, "fondo.tga");
    slot.shown = 1;
    slot.width = 64, slot.height = 32;
    slot.placement[3] = {1, 2, 3};
    return scene;
}

// Each test gets a directory named after the process and the test, removed again in TearDown.
class SceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("gelvo_scene_file_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

TEST_F(SceneFile, RoundTripKeepsEverythingThatIsSaved) {
    Scene scene = sample_scene();
    RecordingReporter reporter;
    ASSERT_EQ(save_scene(scene, path("a.gvf"), reporter), SaveResult::Saved);
    // A successful save clears the modified flag.
    EXPECT_EQ(scene.scene_modified, 0u);
    const GelsplineBody& tube = *scene.object(1).spline;
    // Header 10238, plus sphere 37 + 28, plus spline 37 + 24 with 3 control points of 12 bytes and
    // 18 samples of 16. The group adds 24 + 8 + 25 and 4 bytes for each of its two members, giving
    // 10753 bytes.
    EXPECT_EQ(fs::file_size(path("a.gvf")), 10238u + (37 + 28) + (37 + 24 + 3 * 12 + 18 * 16) + (24 + 8 + 25 + 8));

    Scene loaded;
    test::RecordingProgress progress;
    ASSERT_EQ(load_scene(loaded, path("a.gvf"), LoadOrigin::Menu, reporter, &progress), LoadResult::Loaded);
    EXPECT_TRUE(reporter.shown.empty());
    ASSERT_EQ(loaded.object_count, 2u);
    const GelsphereBody& s = *loaded.object(0).sphere;
    EXPECT_EQ(s.centre, (Vec3{1, 2, 3}));
    EXPECT_EQ(s.fusion, kFusionDura);
    EXPECT_EQ(s.strength, 4.0f);
    EXPECT_EQ(s.colour, (Colour{0, 1, 1}));
    const GelsplineBody& t = *loaded.object(1).spline;
    EXPECT_STREQ(loaded.object(1).name, "Tubo \xf1");
    ASSERT_EQ(t.sample_count, 18u);
    for (uint32_t i = 0; i < 18; ++i) {
        EXPECT_EQ(t.samples[i].centre, tube.samples[i].centre) << i;
        EXPECT_EQ(t.samples[i].radius, tube.samples[i].radius) << i;
    }
    EXPECT_EQ(t.knots.size(), 6u);
    EXPECT_EQ(t.box, tube.box);
    ASSERT_EQ(loaded.group_count(), 1u);
    // Group members are linked to the loaded objects, not to those of the saved scene.
    EXPECT_EQ(loaded.groups[0]->members[1].object, &loaded.object(1));
    EXPECT_EQ(loaded.object(1).group_memberships, 1u);
    EXPECT_EQ(loaded.views[2].pan[kTop], (Vec3{5, 6, 7}));
    EXPECT_EQ(loaded.views[2].orientation, uint32_t(kBottom));
    const BackgroundImageSlot& slot = loaded.views[2].images[kBottom];
    EXPECT_STREQ(slot.file_name, "fondo.tga");
    EXPECT_EQ(slot.format, kImageTga);
    EXPECT_EQ(slot.width, 64);
    EXPECT_EQ(slot.shown, 1u);  // never held pixels, so nothing to read again
    EXPECT_EQ(slot.placement[3], (Vec3{1, 2, 3}));
    // Progress is reported in this order: objects, images, groups, then group linking.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Leyendo objetos...", "Leyendo imágenes...",
                                                        "Leyendo grupos...", "Enlazando grupos..."}));
}

// Pixels are not saved, and no picture file exists in the test directory. A slot that had pixels
// therefore comes back with loaded and shown cleared, but its file name is kept and no message is
// shown.
TEST_F(SceneFile, SlotThatHeldPixelsLoadsEmptyWhenThePictureIsGone) {
    Scene scene = sample_scene();
    BackgroundImageSlot& slot = scene.views[2].images[kBottom];
    slot.loaded = 1;
    slot.pixels.assign(64 * 32 * 3, 7);
    RecordingReporter reporter;
    ASSERT_EQ(save_scene(scene, path("b.gvf"), reporter), SaveResult::Saved);
    Scene loaded;
    ASSERT_EQ(load_scene(loaded, path("b.gvf"), LoadOrigin::CommandLine, reporter), LoadResult::Loaded);
    const BackgroundImageSlot& back = loaded.views[2].images[kBottom];
    EXPECT_EQ(back.loaded, 0u);
    EXPECT_EQ(back.shown, 0u);
    EXPECT_TRUE(back.pixels.empty());
    EXPECT_STREQ(back.file_name, "fondo.tga");
    EXPECT_EQ(loaded.object_count, 2u);
    EXPECT_TRUE(reporter.shown.empty());
}

// Version-1 fusion types are mapped to current ones together with a strength. For example, stored
// Blanda becomes MenosBlanda with strength 1.3, and both MenosBlanda and Dura become MenosDura
// with 2.0.
TEST_F(SceneFile, VersionOneConvertsFusionTypes) {
    struct Case {
        uint32_t stored, fusion;
        float strength;
    } cases[] = {{kFusionBlanda, kFusionMenosBlanda, 1.3f},
                 {kFusionMenosBlanda, kFusionMenosDura, 2.0f},
                 {kFusionDura, kFusionMenosDura, 2.0f}};
    FileBuilder file;
    file.header(kSceneMagic1, 3, 0);
    for (const Case& c : cases) file.sphere(1, 5, c.stored, true);
    Scene scene;
    RecordingReporter reporter;
    ASSERT_EQ(load(scene, file.bytes, reporter), LoadResult::Loaded);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.object(i).sphere->fusion, cases[i].fusion) << i;
        EXPECT_EQ(scene.object(i).sphere->strength, cases[i].strength) << i;
        EXPECT_EQ(scene.object(i).sphere->radius, 5.0f);
    }
}

// A magic that differs only in a higher version number means a newer file. A change of letter case
// or any other text means not a scene file. Both show one message under the format-error caption.
TEST_F(SceneFile, MagicDecidesBetweenNewerVersionAndNotAScene) {
    struct Case {
        const char* magic;
        LoadResult result;
        const Message* message;
    } cases[] = {{"Gelvo 3D V.3.0", LoadResult::NewerVersion, &msg::kNewerVersion},
                 {"Gelvo 3D V.2.1", LoadResult::NewerVersion, &msg::kNewerVersion},
                 {"Gelvo 3d V.2.0", LoadResult::NotASceneFile, &msg::kNotASceneFile},
                 {"BM............", LoadResult::NotASceneFile, &msg::kNotASceneFile}};
    for (const Case& c : cases) {
        FileBuilder file;
        file.header(c.magic, 0, 0);
        Scene scene;
        // Puts one object in the scene, so the test can show that a refused file leaves the
        // current scene as it was.
        create_gelsphere(scene, {0, 0, 0}, 3);
        RecordingReporter reporter;
        EXPECT_EQ(load(scene, file.bytes, reporter), c.result) << c.magic;
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_STREQ(reporter.shown[0].text, c.message->text);
        EXPECT_STREQ(reporter.shown[0].caption, "Error de formato.");
        EXPECT_EQ(scene.object_count, 1u) << "the current scene stays";
    }
}

// The highest object number read is 9, so the next object gets 10. The only group number is 4, so
// the next group gets 5.
TEST_F(SceneFile, NextNumbersFollowTheHighestRead) {
    FileBuilder file;
    file.header(kSceneMagic2, 2, 1);
    file.sphere(5, 3, kFusionBlanda);
    file.sphere(9, 3, kFusionBlanda);
    file.group(4, {});
    Scene scene;
    RecordingReporter reporter;
    ASSERT_EQ(load(scene, file.bytes, reporter), LoadResult::Loaded);
    EXPECT_EQ(create_gelsphere(scene, {0, 0, 0}, 2)->number, 10u);
    EXPECT_EQ(create_group(scene)->number, 5u);
}

// Member 77 matches no object and stays unlinked. Object 2, listed twice in group 2, is linked
// once. Object 2's stored claim of two memberships is not kept: its count follows the links made,
// which is one.
TEST_F(SceneFile, UnknownMemberNumbersStayInert) {
    FileBuilder file;
    file.header(kSceneMagic2, 2, 2);
    file.sphere(1, 3, kFusionBlanda, false, 1);
    file.sphere(2, 3, kFusionBlanda, false, 2);  // claims two groups, is in one
    file.group(1, {1, 77});
    file.group(2, {2, 2});
    Scene scene;
    RecordingReporter reporter;
    ASSERT_EQ(load(scene, file.bytes, reporter), LoadResult::Loaded);
    const Group& g1 = *scene.groups[0];
    EXPECT_EQ(g1.members[0].object, &scene.object(0));
    EXPECT_EQ(g1.members[1].object, nullptr);
    EXPECT_EQ(scene.groups[1]->members[1].object, nullptr);  // listed twice: linked once
    EXPECT_EQ(scene.object(1).group_memberships, 1u);
    EXPECT_NEAR(evaluate_field(scene, {0, 0, 0}), 1.0, 1e-9);
}

// The header claims 0xFFFFFFFF objects and one sound sphere comes first, so each damaged record
// stops the load with that one object kept. Counts larger than the data give ReadError, while
// impossible spline shapes or an unknown kind give NotASceneFile.
TEST_F(SceneFile, DamagedRecordsGiveTheirMessage) {
    struct Case {
        const char* what;
        std::function<void(FileBuilder&)> body;
        LoadResult result;
        uint32_t objects_kept;
    };
    const Case cases[] = {
        {"spline sample count off", [](FileBuilder& f) { f.spline_header(6, 17, 3), f.zeros(3, 17); },
         LoadResult::NotASceneFile, 1},
        {"two control points", [](FileBuilder& f) { f.spline_header(6, 12, 2), f.zeros(2, 12); },
         LoadResult::NotASceneFile, 1},
        {"no samples per segment", [](FileBuilder& f) { f.spline_header(0, 6, 3), f.zeros(3, 6); },
         LoadResult::NotASceneFile, 1},
        {"many samples, little data", [](FileBuilder& f) { f.spline_header(0x10000000, 0x20000006, 3); },
         LoadResult::ReadError, 1},
        {"more samples than the file holds", [](FileBuilder& f) { f.spline_header(6, 0xFFFFFFF0u, 3), f.zeros(3, 18); },
         LoadResult::ReadError, 1},
        {"many control points, little data", [](FileBuilder& f) { f.spline_header(1, 0x40000005, 0x40000000); },
         LoadResult::ReadError, 1},
        {"unknown kind", [](FileBuilder& f) { f.u32(7), f.text("x", 25), f.u32(3), f.u32(0); },
         LoadResult::NotASceneFile, 1},
        {"more objects than data", [](FileBuilder&) {}, LoadResult::ReadError, 1},
    };
    for (const Case& c : cases) {
        FileBuilder file;
        file.header(kSceneMagic2, 0xFFFFFFFFu, 0);
        file.sphere(1, 3, kFusionBlanda);
        c.body(file);
        Scene scene;
        RecordingReporter reporter;
        EXPECT_EQ(load(scene, file.bytes, reporter), c.result) << c.what;
        EXPECT_EQ(scene.object_count, c.objects_kept) << c.what;
        // Each damaged case shows exactly one message.
        EXPECT_EQ(reporter.shown.size(), 1u) << c.what;
    }
}

// Cut points: 100 falls in the reserved block and 472 in the counts (470 to 478). 578 falls inside
// view 0, 478 + 2440 + 2000 inside view 1, and 478 + 3·2440 + 1 one byte into view 3. In every
// case the user's views must be exactly as before.
TEST_F(SceneFile, ShortFileKeepsTheViewsTheUserHad) {
    Scene user;
    user.views[1].orientation = kTop;
    user.views[1].extent[kTop] = 125;
    user.views[3].pan[kUser] = {1, 2, 3};
    FileBuilder file;
    file.header(kSceneMagic2, 0, 0);
    // Cut in the reserved block, in the counts, and inside each view record.
    for (size_t size : {100, 472, 478 + 100, 478 + 2440 + 2000, 478 + 3 * 2440 + 1}) {
        Scene scene;
        scene.views = user.views;
        RecordingReporter reporter;
        const std::vector<uint8_t> cut(file.bytes.begin(), file.bytes.begin() + long(size));
        EXPECT_EQ(load(scene, cut, reporter), LoadResult::ReadError) << size;
        for (int v = 0; v < kViewCount; ++v) {
            EXPECT_EQ(scene.views[v].orientation, user.views[v].orientation) << size;
            EXPECT_EQ(scene.views[v].extent, user.views[v].extent) << size;
            EXPECT_EQ(scene.views[v].pan, user.views[v].pan) << size;
            EXPECT_STREQ(scene.views[v].label, user.views[v].label) << size;
        }
    }
}

// A NaN in view 0's pan, together with its zero extents, brings back the defaults for view 0. View
// 3's orientation is still taken from the file.
TEST_F(SceneFile, ViewRecordsThatCannotBeDrawnWithStartOver) {
    FileBuilder file;
    file.header(kSceneMagic2, 0, 0);  // every extent 0
    const size_t pan_x = 478 + 4;     // view 1, Front pan x
    const float nan = std::nanf("");
    std::memcpy(file.bytes.data() + pan_x, &nan, 4);
    Scene scene;
    RecordingReporter reporter;
    ASSERT_EQ(load(scene, file.bytes, reporter), LoadResult::Loaded);
    const ViewSettings defaults = default_view(0);
    EXPECT_EQ(scene.views[0].pan, defaults.pan);
    EXPECT_EQ(scene.views[0].extent, defaults.extent);
    EXPECT_EQ(scene.views[3].orientation, uint32_t(kUser));  // what was readable stays
}

// The second group claims 0xFFFFFFF0 members, so reading it fails. The first group, already read,
// stays and stays linked to the object.
TEST_F(SceneFile, GroupClaimingMoreMembersThanThereAreIsAReadError) {
    FileBuilder file;
    file.header(kSceneMagic2, 1, 2);
    file.sphere(1, 3, kFusionBlanda, false, 1);
    file.group(1, {1});
    file.group(2, {1}, 0xFFFFFFF0u);
    Scene scene;
    RecordingReporter reporter;
    EXPECT_EQ(load(scene, file.bytes, reporter), LoadResult::ReadError);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_STREQ(reporter.shown[0].text, msg::kReadFileError.text);
    EXPECT_EQ(scene.group_count(), 1u);
    EXPECT_EQ(scene.groups[0]->members[0].object, &scene.object(0));
}

// 10238 + 4 is the sphere's name field, just after its kind word. Filling all 25 bytes with 'N'
// leaves no terminator, and the loaded name keeps 24 of them.
TEST_F(SceneFile, NamesWithoutTerminatorAreCut) {
    FileBuilder file;
    file.header(kSceneMagic2, 1, 0);
    file.sphere(1, 3, kFusionBlanda);
    std::memset(file.bytes.data() + 10238 + 4, 'N', 25);
    Scene scene;
    RecordingReporter reporter;
    ASSERT_EQ(load(scene, file.bytes, reporter), LoadResult::Loaded);
    EXPECT_EQ(std::strlen(scene.object(0).name), 24u);
}

// Every prefix of a saved file, from 0 bytes up to one byte short, must give ReadError with
// exactly one message. Below the header plus one sphere (10238 + 65) no object may be kept.
TEST_F(SceneFile, EveryTruncationIsReportedNeverOverread) {
    Scene scene = sample_scene();
    RecordingReporter reporter;
    ASSERT_EQ(save_scene(scene, path("t.gvf"), reporter), SaveResult::Saved);
    std::ifstream in(path("t.gvf"), std::ios::binary);
    const std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), {});
    for (size_t size = 0; size < whole.size(); ++size) {
        // A fresh allocation of exactly `size` bytes, so a read past it is caught.
        auto bytes = std::make_unique<uint8_t[]>(size);
        std::memcpy(bytes.get(), whole.data(), size);
        Scene loaded;
        RecordingReporter r;
        const LoadResult result = load_scene_bytes(loaded, bytes.get(), size, "", r);
        ASSERT_EQ(result, LoadResult::ReadError) << size;
        ASSERT_EQ(r.shown.size(), 1u) << size;
        ASSERT_LE(loaded.object_count, 2u);
        if (size < 10238 + 65) {
            ASSERT_EQ(loaded.object_count, 0u) << size;
        }
    }
}

// A full load is counted first, then each of its allocations is failed in turn. Every failure is
// either in the object phase, with fewer than two objects, no groups and the slot not shown, or in
// the group phase, with both objects kept. Both kinds must occur at least once.
TEST_F(SceneFile, OutOfMemoryWhileReadingKeepsWhatWasRead) {
    Scene scene = sample_scene();
    scene.views[0].images[0].format = kImageBmp;
    RecordingReporter reporter;
    ASSERT_EQ(save_scene(scene, path("m.gvf"), reporter), SaveResult::Saved);
    std::ifstream in(path("m.gvf"), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    Scene counted;
    const long before = alloc_count();
    ASSERT_EQ(load(counted, bytes, reporter), LoadResult::Loaded);
    const long allocations = alloc_count() - before;
    int object_failures = 0, group_failures = 0;
    for (long n = 1; n <= allocations; ++n) {
        Scene loaded;
        RecordingReporter r;
        FailAllocations fail(n);
        const LoadResult result = load(loaded, bytes, r);
        ASSERT_EQ(result, LoadResult::OutOfMemory) << n;
        ASSERT_EQ(r.shown.size(), 1u);
        if (std::strcmp(r.shown[0].text, msg::kNoMemoryReadObjects.text) == 0) {
            ++object_failures;
            EXPECT_LT(loaded.object_count, 2u);
            EXPECT_EQ(loaded.group_count(), 0u);
            EXPECT_EQ(loaded.views[2].images[kBottom].shown, 0u);
        } else {
            ++group_failures;
            EXPECT_STREQ(r.shown[0].text, msg::kNoMemoryReadGroups.text);
            EXPECT_EQ(loaded.object_count, 2u);
        }
    }
    EXPECT_GT(object_failures, 0);
    EXPECT_GT(group_failures, 0);
}

TEST_F(SceneFile, SaveRefusesAnEmptyScene) {
    Scene scene;
    RecordingReporter reporter;
    EXPECT_EQ(save_scene(scene, path("e.gvf"), reporter), SaveResult::NoObjects);
    ASSERT_EQ(reporter.shown.size(), 1u);
    // No file is created for an empty scene.
    EXPECT_STREQ(reporter.shown[0].text, "No hay ningún objeto en la escena.");
    EXPECT_FALSE(fs::exists(path("e.gvf")));
}

// The first save is 10753 bytes. Adding 40 spheres of 65 bytes gives 13353, so a limit of 11000
// fails the second save part way through. The old file, its size and its contents must survive,
// and no temporary file may remain in the directory.
TEST_F(SceneFile, FailedWriteLeavesTheOldFileIntact) {
    Scene scene = sample_scene();
    RecordingReporter reporter;
    ASSERT_EQ(save_scene(scene, path("keep.gvf"), reporter), SaveResult::Saved);
    const auto old_size = fs::file_size(path("keep.gvf"));
    for (int i = 0; i < 40; ++i) create_gelsphere(scene, {float(i), 0, 0}, 2);
    scene.scene_modified = 1;
    // A file size limit makes the write fail part way.
    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the process.
    // The old handler and limit are restored right after the save.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 11000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const SaveResult result = save_scene(scene, path("keep.gvf"), reporter);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, SaveResult::WriteFailed);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_STREQ(reporter.shown[0].caption, "Error al crear el fichero.");
    EXPECT_STREQ(reporter.shown[0].text, msg::kWriteFileError.text);
    // A failed save leaves the scene marked as modified.
    EXPECT_EQ(scene.scene_modified, 1u);
    EXPECT_EQ(fs::file_size(path("keep.gvf")), old_size);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator{}), 1) << "no temporary left";
    Scene loaded;
    EXPECT_EQ(load_scene(loaded, path("keep.gvf"), LoadOrigin::Menu, reporter), LoadResult::Loaded);
    EXPECT_EQ(loaded.object_count, 2u);
}

// Saving into a missing directory gives CreateFailed. Opening a missing file gives OpenFailed from
// both origins, yet only two messages are recorded in all, so only one of the two failed opens
// shows a message. The scene keeps its two objects.
TEST_F(SceneFile, CreateAndOpenFailures) {
    Scene scene = sample_scene();
    RecordingReporter reporter;
    EXPECT_EQ(save_scene(scene, path("missing/x.gvf"), reporter), SaveResult::CreateFailed);
    EXPECT_EQ(load_scene(scene, path("missing.gvf"), LoadOrigin::CommandLine, reporter), LoadResult::OpenFailed);
    EXPECT_EQ(load_scene(scene, path("missing.gvf"), LoadOrigin::Menu, reporter), LoadResult::OpenFailed);
    ASSERT_EQ(reporter.shown.size(), 2u);
    EXPECT_STREQ(reporter.shown[0].caption, "Error al crear el fichero.");
    EXPECT_STREQ(reporter.shown[1].text, "¡¡¡ Ha ocurrido un error al abrir el archivo !!!");
    EXPECT_EQ(scene.object_count, 2u);
}

}  // namespace
}  // namespace gelvo
