/*
 * Tests the host end to end: the plug-in loader on a folder of working libraries and on one of
 * broken ones, a scene save and load that must keep every plug-in's state, damaged and truncated
 * scene bytes, scripts that drive a roller and a mouse creation, and the texture command line.
 * Most tests feed script text through run_script and check the output lines, which hold one JSON
 * record per line. Scene bytes are checked through save_scene and load_scene directly. Temporary
 * files go to the system temp folder and are removed afterwards.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands.h"
#include "gelvo/png_io.h"
#include "host.h"
#include "qvsdk/texture.h"
#include "script.h"

namespace {

using namespace qvhost;

std::string temp_path(const std::string& name) {
    // The qvhost_test_ prefix keeps these files apart from other files in the temp folder.
    return (std::filesystem::temp_directory_path() / ("qvhost_test_" + name)).string();
}

std::vector<std::string> run_script(Host& host, const std::string& text) {
    std::ostringstream out;
    std::istringstream in(text);
    ScriptRunner(host, out).run(in);
    std::vector<std::string> lines;
    std::istringstream back(out.str());
    // Output is split at newlines so that a test can index the record of a given command.
    for (std::string l; std::getline(back, l);) lines.push_back(l);
    return lines;
}

TEST(Loader, ListsTheLibrariesWithVersionAndClasses) {
    const LoadReport r = load_plugins(QV_PLUGIN_DIR);
    // Other libraries may sit in the folder too (the all-plug-ins test covers them).
    struct Want {
        const char* file;
        const char* description;
        std::vector<std::string> classes;
    };
    const Want want[] = {
        {"Roza.dlt", "skinflux Texture", {"You Shouldn't See This Perturb", "Vevorerid V1.01"}},
        {"fuzzgrain.dlt", "skinflux Texture", {"You Shouldn't See This Perturb", "fuzzgrain V1.01"}},
        {"lag.dlm", "Default modifiers.", {"Lag Mod"}},
        {"roller.dlc", "Roll along Path Controller. (more in plugins/README.md)", {"Roll Along Path"}},
        {"runway.dlm", "Selfintersecting spline modifier. (more in plugins/README.md)", {"runway"}},
        {"twistloop.dlo", "twistloop Object Plugin (more in plugins/README.md)", {"twistloop"}},
    };
    for (const Want& w : want) {
        SCOPED_TRACE(w.file);
        // Libraries are matched by file name alone, so extra libraries in the folder do not fail
        // the test.
        auto it = std::find_if(r.libraries.begin(), r.libraries.end(), [&](const LoadedLibrary& l) {
            return std::filesystem::path(l.path).filename() == w.file;
        });
        ASSERT_NE(it, r.libraries.end());
        const LoadedLibrary& lib = *it;
        EXPECT_EQ(lib.description, w.description);
        EXPECT_EQ(lib.version, 0x07D00500u);
        std::vector<std::string> names;
        for (const auto& c : lib.classes) names.push_back(c.desc->ClassName());
        // Class names must match exactly and in the order the library reports them.
        EXPECT_EQ(names, w.classes);
        // RTLD_NOLOAD returns a handle only for a library that is already loaded, so this also
        // checks that load_plugins leaves the libraries in memory.
        void* h = dlopen(lib.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto cd = reinterpret_cast<ClassDesc* (*)(int)>(dlsym(h, "LibClassDesc"));
        // Out-of-range indices on both sides, one past the last class and -1, must give a null
        // descriptor.
        EXPECT_EQ(cd(int(lib.classes.size())), nullptr);
        EXPECT_EQ(cd(-1), nullptr);
    }
    const std::string json = list_json(r);
    EXPECT_NE(json.find("\"class_id\": [\"0x04B567F1\", \"0x63E96DAB\"]"), std::string::npos);
    EXPECT_NE(json.find("\"super_class_id\": \"0x0000900B\""), std::string::npos);
    EXPECT_NE(json.find("\"category\": \"Whimsy\""), std::string::npos);
}

TEST(Loader, SkipsBrokenLibrariesWithAMessage) {
    const LoadReport r = load_plugins(QV_BAD_PLUGIN_DIR);
    EXPECT_TRUE(r.libraries.empty());
    // Each broken library gets exactly one message and none is listed; the messages must come in
    // this order.
    ASSERT_EQ(r.messages.size(), 3u);
    EXPECT_EQ(r.messages[0], "no_version.dlu: missing export LibVersion; skipped");
    EXPECT_EQ(r.messages[1], "null_desc.dlc: null descriptor for class 0; skipped");
    EXPECT_EQ(r.messages[2], "old_version.dlm: unsupported version 0x06000100; skipped");
    // A folder that does not exist must give at least one message rather than an empty report.
    EXPECT_FALSE(load_plugins("/nonexistent/qvhost").messages.empty());
}

class HostTest : public ::testing::Test {
protected:
    // Every test gets a new Host over the plug-in folder.
    HostTest() : host(QV_PLUGIN_DIR) {}
    Host host;
};

// A scene with every plug-in in it.
const char* const kScene = R"(
circle track 20
node path track
create loop twistloop
set loop 4 2
node ring loop
create roll "Roll Along Path"
control ring roll
edit roll
click 1003
spin 1011 3
click 1002
pick path
endedit
create grain "fuzzgrain V1.01"
set grain 4 2.5
edit grain
click 1029
endedit
create sub "fuzzgrain V1.01"
map grain 0 sub
)";

TEST_F(HostTest, SceneRoundTripKeepsEveryPluginsState) {
    run_script(host, kScene);
    const auto before = save_scene(host.scene(), host.times());
    Scene loaded;
    SceneTimes t;
    const LoadResult res = load_scene(before.data(), before.size(), loaded, t);
    ASSERT_TRUE(res.ok);
    EXPECT_TRUE(res.errors.empty()) << res.errors.front();
    EXPECT_EQ(loaded.names(), host.scene().names());
    // Saving the loaded scene again must give the same bytes, so nothing is lost or reordered on
    // load.
    EXPECT_EQ(save_scene(loaded, t), before);
    // The roller still rolls the ring along its path.
    Node* ring = loaded.find_node("ring");
    ASSERT_NE(ring, nullptr);
    // Matching positions at time 400 show that the roller still holds its path after the load.
    EXPECT_EQ(ring->GetObjectTM(400).GetTrans(), host.scene().find_node("ring")->GetObjectTM(400).GetTrans());
    auto* grain = dynamic_cast<Texmap*>(loaded.find("grain"));
    ASSERT_NE(grain, nullptr);
    EXPECT_EQ(grain->GetSubTexmap(0), loaded.find("sub"));
}

// Shortens the first chunk with this id (keeping the bytes), so its data is
// cut and the rest of its parent reads as a stray chunk.
bool cut_chunk(std::vector<uint8_t>& b, uint16_t id, uint32_t data_len) {
    // The scan reads each 2-byte id and the low 2 bytes of the length as little-endian; the length
    // counts the 6 header bytes plus the data.
    for (size_t at = 0; at + 6 <= b.size(); ++at)
        if ((b[at] | b[at + 1] << 8) == id && uint32_t(b[at + 2] | b[at + 3] << 8) == 6 + data_len) {
            // Only the length's low byte is lowered by 2: with data_len 4 the field goes from 10
            // to 8, so 2 data bytes stay in the chunk and the other 2 fall to its parent.
            b[at + 2] = uint8_t(6 + data_len - 2);
            return true;
        }
    return false;
}

TEST_F(HostTest, AMalformedPluginChunkIsReportedAndNothingElseLost) {
    run_script(host, kScene);
    auto bytes = save_scene(host.scene(), host.times());
    ASSERT_TRUE(cut_chunk(bytes, 0x1006, 4));  // the roller's radius
    Scene loaded;
    SceneTimes t;
    const LoadResult res = load_scene(bytes.data(), bytes.size(), loaded, t);
    ASSERT_TRUE(res.ok);
    // Exactly one error, naming the roller's class, is wanted: the damage must stay in that one
    // chunk.
    ASSERT_EQ(res.errors.size(), 1u);
    EXPECT_NE(res.errors[0].find("(Roll Along Path): malformed data chunk"), std::string::npos) << res.errors[0];
    EXPECT_EQ(loaded.names(), host.scene().names());
    // The roller kept its references and the other objects are whole.
    Node* ring = loaded.find_node("ring");
    ASSERT_NE(ring, nullptr);
    // The roller's reference 1 must still be the path node loaded beside it.
    EXPECT_EQ(ring->position()->GetReference(1), loaded.find("path"));
    EXPECT_NE(dynamic_cast<Texmap*>(loaded.find("grain"))->GetSubTexmap(0), nullptr);
}

TEST_F(HostTest, EveryTruncatedSceneLoadsWhatItCanWithoutCrashing) {
    run_script(host, kScene);
    const auto bytes = save_scene(host.scene(), host.times());
    // Every prefix from 0 bytes up to one byte short of the whole file is tried.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        Scene s;
        SceneTimes t;
        const LoadResult res = load_scene(cut.data(), cut.size(), s, t);
        if (res.ok) {
            // A load on cut bytes may report ok only together with at least one error.
            EXPECT_FALSE(res.errors.empty()) << n;
        }
        for (size_t i = 0; i < s.size(); ++i)
            if (auto* node = dynamic_cast<Node*>(s.item(i))) node->GetObjectTM(160);
    }
}

TEST_F(HostTest, RollerScriptGoesRoundTheCircle) {
    const auto lines = run_script(host, R"(
range 0 1600
circle track 20
node path track
create wheel twistloop
node car wheel
create roll "Roll Along Path"
control car roll
edit roll
click 1002
pick path
endedit
frames car 0 10
)");
    // Frames 0 to 10 give 11 lines after three others, so the record for frame f is lines[3 + f].
    ASSERT_EQ(lines.size(), 2u + 1u + 11u);
    // Frame 5 is half way: the far side of the circle; frame 10 back at the start.
    EXPECT_NE(lines[3 + 5].find("\"position\": [-20, "), std::string::npos) << lines[3 + 5];
    EXPECT_NE(lines[3 + 10].find("\"position\": [20, 0, 0]"), std::string::npos) << lines[3 + 10];
}

TEST_F(HostTest, MouseCreationAndMeshOutput) {
    const std::string obj = temp_path("loop.obj");
    // The mouse command creates node n from three points and the mesh command writes it as an OBJ
    // file.
    const auto lines = run_script(host, "create loop twistloop\nmouse n loop 30,20 25,10 10,5\nmesh n obj " + obj + "\n");
    ASSERT_EQ(lines.size(), 3u);
    // The created node sits at the last of the three points.
    EXPECT_NE(lines[1].find("\"position\": [10, 5, 0.00999999978]"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"vertices\": 150, \"faces\": 288"), std::string::npos) << lines[2];
    std::ifstream in(obj);
    int v = 0, f = 0;
    // rfind with position 0 only matches at the start, so this counts the lines that begin with "v
    // " and "f ".
    for (std::string l; std::getline(in, l);) v += l.rfind("v ", 0) == 0, f += l.rfind("f ", 0) == 0;
    EXPECT_EQ(v, 150);
    EXPECT_EQ(f, 288);
    std::remove(obj.c_str());
}

TEST_F(HostTest, ScriptErrorsAreReportedAndTheRunGoesOn) {
    // Each failing line gives one error record with its line number, and the run continues to the
    // echo.
    const auto lines = run_script(host, "create x nosuchclass\nbogus\nset missing 1 2\necho \"still here\"\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"line": 1, "error": "no class named \"nosuchclass\""})");
    EXPECT_EQ(lines[1], R"({"line": 2, "error": "unknown command bogus"})");
    EXPECT_EQ(lines[2], R"({"line": 3, "error": "no object missing"})");
    EXPECT_EQ(lines[3], R"({"echo": "still here"})");
}

TEST(CommandLine, TextureRendersAPng) {
    const std::string png = temp_path("grain.png");
    std::ostringstream out, err;
    const int rc = run_command_line({"--plugins", QV_PLUGIN_DIR, "texture", "fuzzgrain V1.01", "--param", "2=1,0,0",
                                     "--png", png, "--size", "16x8", "--shape", "sphere"},
                                    out, err);
    ASSERT_EQ(rc, 0) << err.str();
    gelvo::PngImage img;
    ASSERT_EQ(gelvo::read_png(png, img), "");
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.height, 8);
    EXPECT_EQ(img.rgba[3], 0);  // the corner is off the sphere
    // Offset (4 * 16 + 8) * 4 is row 4, column 8 of a 16-pixel-wide RGBA image, the middle pixel.
    const uint8_t* mid = &img.rgba[(4 * 16 + 8) * 4];
    EXPECT_EQ(mid[1], 0);  // black to red: no green or blue
    EXPECT_EQ(mid[2], 0);
    std::remove(png.c_str());
    // twistloop is not a texture, and mesh has no arguments; both must fail with code 1.
    EXPECT_EQ(run_command_line({"texture", "twistloop", "--png", png}, out, err), 1);
    EXPECT_EQ(run_command_line({"mesh"}, out, err), 1);
}

}  // namespace
