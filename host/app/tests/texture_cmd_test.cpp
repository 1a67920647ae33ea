#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "gelvo/png_io.h"
#include "host.h"
#include "qvsdk/texture.h"
#include "script.h"

namespace {

using namespace qvhost;

// Shows what the shading context hands a texture: red, green and blue are
// the diffuse light arriving, alpha is |N . V|; the perturbation leans the
// normal along +x.
class ProbeTexture : public Texmap {
public:
    AColor EvalColor(ShadeContext& sc) override {
        Color sum;
        for (int i = 0; i < sc.nLights(); ++i) {
            Color col;
            Point3 dir;
            float dot = 0, k = 0;
            if (sc.Light(i)->Illuminate(sc, sc.Normal(), col, dir, dot, k))
                sum = Color(sum.r + k * col.r, sum.g + k * col.g, sum.b + k * col.b);
        }
        return AColor(sum, std::fabs(sc.Normal() % sc.V()));
    }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.5f, 0.0f, 0.0f); }
};

class TextureCommands : public ::testing::Test {
protected:
    TextureCommands() : host(QV_PLUGIN_DIR) { host.scene().add("probe", new ProbeTexture()); }
    std::vector<std::string> run(const std::string& text) {
        std::ostringstream out;
        std::istringstream in(text);
        ScriptRunner(host, out).run(in);
        std::vector<std::string> lines;
        std::istringstream back(out.str());
        for (std::string l; std::getline(back, l);) lines.push_back(l);
        return lines;
    }
    Host host;
};

TEST_F(TextureCommands, SamplePrintsTheExactResultForTheGivenContext) {
    const auto lines = run(R"(
sample probe 1,2,3
sample probe 1,2,3 normal 0,0,2 view 0,-3,-4 light dir 0,0,-1 rgb 0.5,0.25,1 k 0.5 light at 1,2,103
light dir 0,0,-1 rgb 1,0,0
sample probe 0,0,0 view 1,0,0
sample probe 0,0,0 light dir 0,0,1
sample probe 0,0,0 normal 0,0,0
sample probe 0,0,0 light sideways 1,0,0
)");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0],
              R"({"sample": "probe", "point": [1, 2, 3], "color": [0, 0, 0], "alpha": 1, "mono": 0, )"
              R"("perturb": [0.5, 0, 0], "normal": [0.44721359, 0, 0.89442718]})");
    // Half of a (0.5, 0.25, 1) light straight down plus a white one above.
    EXPECT_NE(lines[1].find(R"("color": [1.25, 1.125, 1.5], "alpha": 0.800000012)"), std::string::npos) << lines[1];
    // The scene's red light when the sample brings none; edge-on view.
    EXPECT_NE(lines[3].find(R"("color": [1, 0, 0], "alpha": 0,)"), std::string::npos) << lines[3];
    // A light of its own replaces the scene's: this one is behind.
    EXPECT_NE(lines[4].find(R"("color": [0, 0, 0])"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("not a direction"), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find("light wants dir"), std::string::npos) << lines[6];
}

TEST_F(TextureCommands, SphereIsLitByTheScenesLights) {
    const std::string png = (std::filesystem::temp_directory_path() / "qvhost_test_probe.png").string();
    const auto lines = run("light dir 0,0,-1 rgb 1,0,0\ntexture probe " + png + " 9x9 sphere\n");
    ASSERT_EQ(lines.size(), 2u);
    gelvo::PngImage img;
    ASSERT_EQ(gelvo::read_png(png, img), "");
    // Centre: the texture sees the red light (red 1), lit red only, so
    // green and blue get the ambient 0.2 of their 0 and alpha is opaque.
    const uint8_t* mid = &img.rgba[(4 * 9 + 4) * 4];
    EXPECT_EQ(mid[0], 255);
    EXPECT_EQ(mid[1], 0);
    EXPECT_EQ(mid[3], 255);
    std::remove(png.c_str());
    host.reset();
    EXPECT_TRUE(host.lights().empty());
}

TEST_F(TextureCommands, SavedTexturesAndSubMapsSampleTheSameAfterLoading) {
    const std::string file = (std::filesystem::temp_directory_path() / "qvhost_test_textures.qvs").string();
    host.reset();  // the probe has no class to load back
    const std::string samples = "sample camo 10,20,30\nsample camo -300,45,7\nsample camo 123,-456,78\n";
    const auto before = run("create camo \"Vevorerid V1.01\"\ncreate grain \"fuzzgrain V1.01\"\nmap camo 1 grain\n"
                            "set camo 12 0.3\n" + samples + "save " + file + "\n");
    host.reset();
    const auto after = run("load " + file + "\n" + samples);
    ASSERT_EQ(before.size(), 6u);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NE(after[0].find("\"errors\": []"), std::string::npos) << after[0];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after[1 + i], before[2 + i]);
    std::remove(file.c_str());
}

}  // namespace
