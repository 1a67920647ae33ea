// Fuzz target: the host's scene loader with every plug-in's chunks, then a
// few evaluations of what was loaded and a save/load round trip.
#include <cstddef>
#include <cstdint>

#include "plugin_loader.h"
#include "qvsdk/assert.h"
#include "qvsdk/texture.h"
#include "scene_file.h"

namespace {

// A shading context whose point comes from p, so each texture is evaluated at positions chosen by
// exercise.
class Probe : public ShadeContext {
public:
    Point3 p;
    Point3 P() override { return p; }
};

void exercise(qvhost::Scene& scene) {
    for (size_t i = 0; i < scene.size(); ++i) {
        ReferenceTarget* t = scene.item(i);
        // Nodes are evaluated at times 0 and 320. Texmaps are sampled at the origin and at one far
        // point.
        if (auto* n = dynamic_cast<qvhost::Node*>(t)) {
            n->GetObjectTM(0);
            n->GetObjectTM(320);
            if (Object* o = n->EvalWorldState(320).obj) o->GetBoundingBox(320);
        } else if (auto* tex = dynamic_cast<Texmap*>(t)) {
            Probe sc;
            for (const Point3& p : {Point3(0.0f, 0.0f, 0.0f), Point3(13.5f, -7.25f, 101.0f)}) {
                sc.p = p;
                tex->EvalColor(sc);
                tex->EvalMono(sc);
                tex->EvalNormalPerturb(sc);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer loads the plug-ins once per process and silences assert printing
    // before any input runs.
    static const qvhost::LoadReport plugins = [] {
        set_assert_printing(false);
        return qvhost::load_plugins(QV_PLUGIN_DIR);
    }();
    (void)plugins;
    qvhost::Scene scene;
    qvhost::SceneTimes times;
    qvhost::load_scene(data, size, scene, times);
    exercise(scene);
    // The saved bytes go into a fresh scene, which checks that the save output loads again.
    const std::vector<uint8_t> again = qvhost::save_scene(scene, times);
    qvhost::Scene copy;
    qvhost::load_scene(again.data(), again.size(), copy, times);
    // Reports are cleared so they do not pile up across inputs.
    clear_assert_reports();
    return 0;
}
