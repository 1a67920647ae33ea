// The scene services, the object pipeline and Bezier shapes, driven through
// the scene script as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host.h"
#include "qvsdk/bezier.h"
#include "qvsdk/host/core.h"
#include "script.h"

namespace {

using namespace qvhost;

std::vector<std::string> run(Host& host, const std::string& text) {
    // Same as host_test's run_script: runs the text and returns the output split into lines.
    std::ostringstream out;
    std::istringstream in(text);
    ScriptRunner(host, out).run(in);
    std::vector<std::string> lines;
    std::istringstream back(out.str());
    for (std::string l; std::getline(back, l);) lines.push_back(l);
    return lines;
}

std::string temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("qvhost_scene_" + name)).string();
}

std::vector<uint8_t> bytes_of(const std::string& path) {
    // The whole file is read as raw bytes; a file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A hierarchy (arm under a keyed dummy), a Bezier path with a node on a path
// controller, and the test modifier with a keyed height on the arm.
const std::string kScene = std::string("range 0 1600\nplugin ") + QV_TEST_MOD + R"(
dummy base
create loop twistloop
node arm loop
link arm base
key base pos 100,0,0 @0
key base pos 100,50,0 @1600
rotate arm 0,0,90
shape track 4
bezier track closed smooth:0,0,0 corner:40,0,0 bezier:40,40,0:50,30,0:30,50,0 smooth/line:0,40,0
node pathnode track
create box twistloop
node rider box
path rider pathnode
modify arm Test Lift
key arm/5 0 0 @0
key arm/5 0 20 @1600
)";

class SceneTest : public ::testing::Test {
protected:
    // Each test gets a new Host over the plug-in folder and so starts from an empty scene.
    SceneTest() : host(QV_PLUGIN_DIR) {}
    Host host;
};

TEST_F(SceneTest, EvalMeshAndFramesFollowTheHierarchyPathAndModifier) {
    run(host, kScene);
    const auto lines = run(host, "eval arm @800\nframes rider 0 10 5\nmesh arm @0\nmesh arm @1600\ntree\n");
    // frames rider 0 10 5 gives three records, frames 0, 5 and 10, so the five commands give seven
    // lines.
    ASSERT_EQ(lines.size(), 7u);
    // The arm rides on its parent's keyed position, turned a quarter about z.
    EXPECT_EQ(lines[0], R"({"node": "arm", "time": 800, "frame": 5, "position": [100, 25, 0], "rotation": [0, 0, 0.707106769, 0.707106769]})");
    // Half way along the closed path is its third knot; the end wraps to the start.
    EXPECT_NE(lines[1].find(R"("position": [0, 0, 0])"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("position": [40, 40, 0])"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(R"("position": [0, 0, 0])"), std::string::npos) << lines[3];
    // Lift 0 at frame 0 leaves the loop as built; lift 20 raises its far end by 20.
    EXPECT_NE(lines[4].find(R"("bbox": [[0.0695140585, -0.5, -10.4134493], [19.9304867, 0.5, 10.0880966]])"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find(R"("bbox": [[0.0695140585, -0.5, -4.48383331], [19.9304867, 0.5, 24.4057579]])"), std::string::npos)
        << lines[5];
    EXPECT_NE(lines[6].find(R"({"node": "arm", "parent": "base", "children": [], "modifiers": 1})"), std::string::npos) << lines[6];
}

TEST_F(SceneTest, AChangedModifierParameterDropsTheKeptPipelineResult) {
    run(host, kScene);
    const auto lines = run(host, "mesh arm @1600\nset arm/5 0 40 @1600\nmesh arm @1600\n");
    // set prints no record, so only the two mesh records come back.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("24.4057579"), std::string::npos) << lines[0];
    // The second mesh must be built again: the old top of 24.41 is gone and the new height of 40
    // gives 42.81.
    EXPECT_EQ(lines[1].find("24.4057579"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("42.8087807"), std::string::npos) << lines[1];
}

TEST_F(SceneTest, SaveLoadSaveGivesIdenticalFilesAndTheSameAnswers) {
    run(host, kScene);
    const std::string a = temp("a.qvscene"), b = temp("b.qvscene");
    const std::string probe = "eval arm @800\nframes rider 0 10 5\nmesh arm @1600\npoly track 2\ntree\n";
    const auto before = run(host, probe);
    // Three records, one each for save, load and save.
    const auto io = run(host, "save " + a + "\nload " + a + "\nsave " + b + "\n");
    ASSERT_EQ(io.size(), 3u);
    EXPECT_NE(io[1].find(R"("errors": [])"), std::string::npos) << io[1];
    EXPECT_EQ(bytes_of(a), bytes_of(b));
    // The same probe after the reload must print the same records as before.
    EXPECT_EQ(run(host, probe), before);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

TEST_F(SceneTest, ADamagedNodeLosesOnlyWhatItHeldAndSaysSo) {
    run(host, kScene);
    auto bytes = save_scene(host.scene(), host.times());
    // Cut the arm's modifier chunk short: its contexts cannot be read.
    bool cut = false;
    // The scan looks for a chunk with id 3, a length of 82 and 1 as its first data byte.
    for (size_t at = 0; at + 10 <= bytes.size() && !cut; ++at)
        if (bytes[at] == 0x03 && bytes[at + 1] == 0x00 && bytes[at + 2] == 6 + 4 + 72 && bytes[at + 6] == 1) {
            // The length becomes 14, so 8 data bytes stay in the chunk and the rest is read
            // outside it.
            bytes[at + 2] = 6 + 8;
            cut = true;
        }
    ASSERT_TRUE(cut);
    Scene loaded;
    SceneTimes t;
    const LoadResult res = load_scene(bytes.data(), bytes.size(), loaded, t);
    ASSERT_TRUE(res.ok);
    // Two errors: the node chunk itself, then the modifier reference 5 that no longer has a place.
    ASSERT_EQ(res.errors.size(), 2u);
    EXPECT_NE(res.errors[0].find("(Node): malformed data chunk"), std::string::npos) << res.errors[0];
    EXPECT_NE(res.errors[1].find("reference 5 is beyond the class's references"), std::string::npos) << res.errors[1];
    // Everything else is whole: names, hierarchy, keys and the path.
    EXPECT_EQ(loaded.names(), host.scene().names());
    Node* arm = loaded.find_node("arm");
    ASSERT_NE(arm, nullptr);
    // The arm loses its modifier but keeps its parent and its keyed transform.
    EXPECT_EQ(arm->NumModifiers(), 0);
    EXPECT_EQ(arm->parent(), loaded.find_node("base"));
    EXPECT_EQ(arm->GetNodeTM(800).GetTrans(), host.scene().find_node("arm")->GetNodeTM(800).GetTrans());
    // The rider is still on its path: at time 800, half way round, it is on the third knot,
    // 40,40,0.
    EXPECT_EQ(loaded.find_node("rider")->GetNodeTM(800).GetTrans(), Point3(40.0f, 40.0f, 0.0f));
}

TEST_F(SceneTest, EveryTruncatedSceneLoadsWhatItCanWithoutCrashing) {
    run(host, kScene);
    const auto bytes = save_scene(host.scene(), host.times());
    // Only every seventh length is tried, 0, 7, 14 and so on.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        Scene s;
        SceneTimes t;
        const LoadResult res = load_scene(cut.data(), cut.size(), s, t);
        if (res.ok) {
            EXPECT_FALSE(res.errors.empty()) << n;
        }
        for (Node* node : s.nodes()) {
            node->GetNodeTM(160);
            // Evaluating the world state and bounding box of each node that survived must not
            // crash either.
            if (Object* o = node->EvalWorldState(160).obj) o->GetBoundingBox(160);
        }
    }
}

TEST_F(SceneTest, DeletingANodeRelinksItsChildrenAndReleasesItsFollowers) {
    run(host, kScene);
    const auto lines = run(host, "select pathnode arm\ndelete pathnode\ndelete base\nselect\ntree\neval rider @800\n");
    ASSERT_EQ(lines.size(), 6u);
    // The deleted pathnode has left the selection and only arm remains.
    EXPECT_EQ(lines[3], R"({"selection": ["arm"]})");
    // base's child arm is moved to the top level when base is deleted.
    EXPECT_NE(lines[4].find(R"({"node": "arm", "parent": null)"), std::string::npos) << lines[4];
    // The path controller let go of the deleted path: the rider stays at the origin.
    EXPECT_NE(lines[5].find(R"("position": [0, 0, 0])"), std::string::npos) << lines[5];
}

TEST_F(SceneTest, TheFirstKeyAwayFromZeroKeepsTheValueHeldBefore) {
    const auto lines = run(host, "dummy d\nmove d 1,2,3\nkey d pos 5,5,5 @800\neval d @0\neval d @400\n");
    ASSERT_EQ(lines.size(), 3u);
    // The first key at 800 adds one at 0 holding the moved value, so the track has 2 keys.
    EXPECT_EQ(lines[0], R"({"key": "d", "id": "pos", "time": 800, "keys": 2})");
    EXPECT_NE(lines[1].find(R"("position": [1, 2, 3])"), std::string::npos) << lines[1];
    // At 400, half way from 1,2,3 to 5,5,5, the position is 3,3.5,4.
    EXPECT_NE(lines[2].find(R"("position": [3, 3.5, 4])"), std::string::npos) << lines[2];
}

TEST_F(SceneTest, InstancesShareTheirObjectAndSurviveASaveAndLoad) {
    run(host, "create t twistloop\nnode a t\ninstance b a\nmove b 50,0,0\nset t 0 3\n");
    Node* a = host.scene().find_node("a");
    Node* b = host.scene().find_node("b");
    ASSERT_TRUE(a && b);
    // An instance shares its object with the node it was made from, so set t changes both.
    EXPECT_EQ(a->GetObjectRef(), b->GetObjectRef());
    const auto bytes = save_scene(host.scene(), host.times());
    Scene loaded;
    SceneTimes t;
    // The load must report no errors, and the two nodes must still share one object.
    ASSERT_TRUE(load_scene(bytes.data(), bytes.size(), loaded, t).errors.empty());
    EXPECT_EQ(loaded.find_node("a")->GetObjectRef(), loaded.find_node("b")->GetObjectRef());
    EXPECT_EQ(loaded.find_node("b")->GetNodeTM(0).GetTrans(), Point3(50.0f, 0.0f, 0.0f));
}

TEST_F(SceneTest, LinksThatWouldCloseALoopAreRefused) {
    const auto lines = run(host, "dummy a\ndummy b\nlink b a\nlink a b\nlink a a\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"x({"line": 4, "error": "cannot link a to b (a loop)"})x");
    EXPECT_EQ(lines[1], R"x({"line": 5, "error": "cannot link a to a (a loop)"})x");
}

TEST_F(SceneTest, NodesGetUniqueNamesAndTheRootSeesTheTopLevel) {
    Interface* ip = GetCOREInterface();
    // These use the global core interface, with no object and the same name each time.
    INode* a = ip->CreateObjectNode(nullptr, "Engine");
    INode* b = ip->CreateObjectNode(nullptr, "Engine");
    INode* c = ip->CreateObjectNode(nullptr, "Engine");
    ASSERT_TRUE(a && b && c);
    // Repeated names get a two-digit counter: the second Engine is Engine01 and the third
    // Engine02.
    EXPECT_STREQ(b->GetName(), "Engine01");
    EXPECT_STREQ(c->GetName(), "Engine02");
    EXPECT_TRUE(a->AttachChild(b));
    // After b moves under a, the root holds a and c, so it has 2 children.
    EXPECT_EQ(ip->GetRootNode()->NumberOfChildren(), 2);
    EXPECT_EQ(b->GetParentNode(), a);
    EXPECT_EQ(a->GetParentNode(), ip->GetRootNode());
    EXPECT_EQ(ip->GetINodeByName("Engine02"), c);
}

TEST_F(SceneTest, DialogsTakeQueuedAnswersAndCancelWithoutThem) {
    run(host, "dummy n1\ndummy n2\nanswer box yes\nanswer pick n2 n1 nosuch\nanswer file /tmp/x.obj\n");
    Interface* ip = GetCOREInterface();
    // The queued yes answers the first box.
    EXPECT_EQ(ip->MessageBox("Replace?", "Atención", MB_YESNO), IDYES);
    std::vector<INode*> picked;
    EXPECT_TRUE(ip->DoHitByNameDialog("Select objects", picked));
    // The name nosuch matches no node and is dropped; the others keep the queued order.
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_STREQ(picked[0]->GetName(), "n2");
    std::string path;
    EXPECT_TRUE(ip->GetOpenFileName("Import", "*.obj", path));
    EXPECT_EQ(path, "/tmp/x.obj");
    // Nothing queued: the box's cancelling answer.
    EXPECT_EQ(ip->MessageBox("Go on?", "Aviso", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_FALSE(ip->GetSaveFileName("Save", "*.obj", path));
    const auto lines = run(host, "answer file /a\ndialogs\n");
    ASSERT_EQ(lines.size(), 1u);
    // The record keeps the box's caption and text joined, with its reply; pending 1 is the /a
    // answer queued just before.
    EXPECT_NE(lines[0].find(R"({"kind": "box", "text": "Atención: Replace?", "reply": "yes"})"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("pending": 1)"), std::string::npos) << lines[0];
}

// A person at the window: answers what the script did not queue.
class Person : public DialogPresenter {
public:
    std::string seen;
    int box(const std::string& text, const std::string&, DWORD) override {
        // Keeps the text of the last box shown, to show which box reached the presenter.
        seen = text;
        return IDNO;
    }
    bool open_file(const std::string&, const std::string&, std::string& path) override {
        path = "/chosen.nbm";
        return true;
    }
    bool save_file(const std::string&, const std::string&, std::string&) override { return false; }
};

TEST_F(SceneTest, APresenterAnswersWhatNoScriptQueued) {
    Person person;
    host.core().set_dialog_presenter(&person);
    run(host, "answer box yes\n");
    Interface* ip = GetCOREInterface();
    // The queued answer is used first; the presenter only sees the box after it.
    EXPECT_EQ(ip->MessageBox("first", "Info", MB_YESNO), IDYES);
    EXPECT_EQ(ip->MessageBox("second", "Info", MB_YESNO), IDNO);
    EXPECT_EQ(person.seen, "second");
    std::string path;
    EXPECT_TRUE(ip->GetOpenFileName("Import", "*.nbm", path));
    EXPECT_EQ(path, "/chosen.nbm");
    // person is a local, so it is unregistered before the test returns.
    host.core().set_dialog_presenter(nullptr);
}

TEST_F(SceneTest, ExplicitMouseEventsCreateAsTheTwoPointForm) {
    const auto lines = run(host, "create a twistloop\ncreate b twistloop\nmouse na a 30,20 25,10 10,5\nmouse nb b +30,20 ~25,10 +10,5\n");
    ASSERT_EQ(lines.size(), 4u);
    // The second mouse command spells out each event with a prefix; from the "result" key on, both
    // records must match, so only the names before it differ.
    EXPECT_EQ(lines[2].substr(lines[2].find("\"result\"")), lines[3].substr(lines[3].find("\"result\"")));
}

// Bezier knots: corner, smooth and Bezier handles, and their polylines.
TEST(Bezier, KnotTypesShapeTheSegments) {
    Spline3D s;
    s.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_CURVE, Point3(0.0f, 0.0f, 0.0f), Point3(), Point3()));
    s.AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, Point3(10.0f, 10.0f, 0.0f), Point3(), Point3()));
    // This knot's handles are given outright; its segment to the next knot is a straight line.
    s.AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_LINE, Point3(20.0f, 0.0f, 0.0f), Point3(20.0f, 5.0f, 0.0f), Point3(25.0f, 0.0f, 0.0f)));
    s.AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_CURVE, Point3(30.0f, 0.0f, 0.0f), Point3(), Point3()));
    // Corner handles sit on the knot; smooth ones lie along prev->next.
    EXPECT_EQ(s.GetKnot(0).OutVec(), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(s.GetKnot(1).InVec().y, s.GetKnot(1).OutVec().y);
    EXPECT_EQ(s.GetKnot(2).InVec(), Point3(20.0f, 5.0f, 0.0f));
    // The smooth knot's segments meet it; the straight segment is a line.
    EXPECT_EQ(s.InterpBezier3D(0, 1.0f), Point3(10.0f, 10.0f, 0.0f));
    // Segment 2 is the line from 20,0,0 to 30,0,0, so its midpoint is 25,0,0.
    EXPECT_EQ(s.InterpBezier3D(2, 0.5f), Point3(25.0f, 0.0f, 0.0f));
    PolyLine l;
    s.MakePolyLine(l, 3);
    // With 3 steps each of the 3 segments gives 4 points, plus the end point: 13.
    EXPECT_EQ(l.pts.size(), 3u * 4u + 1u);
    s.MakePolyLine(l, 3, TRUE);
    // Here the straight segment gives one point instead of four, so the count is 4 + 4 + 1 + 1.
    EXPECT_EQ(l.pts.size(), 4u + 4u + 1u + 1u);
    s.SetClosed();
    s.MakePolyLine(l, 0);
    // A closed spline with 0 steps gives one point per knot, with no repeated end point.
    EXPECT_EQ(l.pts.size(), 4u);
    EXPECT_TRUE(l.closed);
}

}  // namespace
