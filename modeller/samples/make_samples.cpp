// gelvo_make_samples: writes the three sample scenes (a hand, a small
// dinosaur and an alien head) into a folder, so they can be remade after a
// change of the scene records or the file format.
//   gelvo_make_samples OUTDIR
// Coordinates: x to the right, y up, z towards the front view's camera.
#include <cstdio>
#include <string>
#include <vector>

#include "gelvo/messages.h"
#include "gelvo/scene.h"
#include "gelvo/scene_file.h"
#include "gelvo/ui/views.h"

namespace gelvo {
namespace {

constexpr uint32_t kBlanda = kFusionBlanda, kMenosBlanda = kFusionMenosBlanda,
                   kMenosDura = kFusionMenosDura, kDura = kFusionDura;
constexpr bool kNegative = true;

class SceneBuilder {
  public:
    Group *group(const char *name) {
        Group *g = create_group(m_scene);
        if (g)
            set_name(g->name, name);
        return g;
    }

    void sphere(const char *name, Vec3 centre, float radius, uint32_t fusion, Group *g,
                bool negative = false) {
        finish(create_gelsphere(m_scene, centre, radius), name, fusion, g, negative);
    }

    void spline(const char *name, std::vector<Vec3> points, std::vector<float> radii,
                uint32_t fusion, Group *g, bool negative = false) {
        finish(create_gelspline(m_scene, points, radii), name, fusion, g, negative);
    }

    bool save(const std::string &path) {
        // A scene opened at start-up is shown with its saved cameras, so save
        // them framing the model as "centre all views" would.
        ui::Views views;
        views.bind(m_scene.views);
        ui::layout(views, ui::Rect{0, 0, 1024, 768});
        ui::centre_all(views, ui::scene_box(m_scene));
        RecordingReporter reporter;
        return !m_failed && save_scene(m_scene, path, reporter) == SaveResult::Saved;
    }

  private:
    // Names are Windows-1252, as stored in scene files.
    void finish(SceneObject *object, const char *name, uint32_t fusion, Group *g, bool negative) {
        if (!object) {
            m_failed = true;
            return;
        }
        set_name(object->name, name);
        if (fusion != kFusionBlanda)
            set_fusion(m_scene, *object, fusion);
        if (negative)
            set_sign(m_scene, *object, kSignNegative);
        if (g && !add_to_group(m_scene, *g, *object))
            m_failed = true;
    }

    Scene m_scene;
    bool m_failed = false;
};

// A right hand seen from the palm side, fingers up, slightly curled forward.
bool make_mano(const std::string &path) {
    SceneBuilder b;
    Group *hand = b.group("Mano");
    Group *thumb = b.group("Pulgar");
    // Palm: six firm spheres that melt into one slab.
    b.sphere("Palma 1", {-19, 12, 0}, 15, kMenosDura, hand);
    b.sphere("Palma 2", {0, 14, 0}, 16, kMenosDura, hand);
    b.sphere("Palma 3", {19, 12, 0}, 15, kMenosDura, hand);
    b.sphere("Palma 4", {-17, -12, 0}, 15, kMenosDura, hand);
    b.sphere("Palma 5", {2, -14, 0}, 16, kMenosDura, hand);
    b.sphere("Palma 6", {19, -10, 0}, 14, kMenosDura, hand);
    // The hollow of the palm.
    b.sphere("Hueco", {2, -2, 25}, 9, kBlanda, hand, kNegative);
    // Four hard fingers that fan out a little.
    b.spline("Dedo \xEDndice", {{-25, 26, 0}, {-30, 56, 3}, {-34, 80, 8}, {-37, 98, 14}},
             {8.5f, 8, 7, 6}, kDura, hand);
    b.spline("Dedo coraz\xF3n", {{-8, 28, 0}, {-9, 62, 3}, {-10, 90, 8}, {-11, 110, 14}},
             {8.5f, 8, 7, 6}, kDura, hand);
    b.spline("Dedo anular", {{9, 27, 0}, {11, 58, 3}, {13, 84, 8}, {15, 102, 14}},
             {8, 7.5f, 6.5f, 5.5f}, kDura, hand);
    b.spline("Dedo me\xF1ique", {{25, 22, 0}, {30, 46, 3}, {35, 66, 7}, {38, 80, 12}},
             {7, 6.5f, 5.5f, 5}, kDura, hand);
    // Thumb with the ball of muscle at its root, a group of its own.
    b.sphere("Base del pulgar", {-22, -16, 6}, 14, kMenosBlanda, thumb);
    b.spline("Pulgar", {{-26, -14, 5}, {-46, 0, 12}, {-58, 16, 18}, {-64, 32, 22}}, {10, 9, 8, 7},
             kDura, thumb);
    // Wrist and forearm, free: it blends into both groups.
    b.spline("Mu\xF1"
             "eca",
             {{2, -28, 0}, {2, -60, -2}, {2, -100, -4}}, {15, 14, 15}, kBlanda, nullptr);
    return b.save(path);
}

// A small long-necked dinosaur seen from its left side, head to the right.
bool make_dino(const std::string &path) {
    SceneBuilder b;
    Group *body = b.group("Cuerpo");
    Group *neck = b.group("Cuello");
    b.sphere("Pecho", {18, 54, 0}, 18, kBlanda, body);
    b.sphere("Vientre", {0, 56, 0}, 20, kBlanda, body);
    b.sphere("Cadera", {-20, 54, 0}, 18, kBlanda, body);
    b.spline("Cola", {{-34, 54, 0}, {-64, 48, 0}, {-94, 36, 0}, {-124, 28, 0}, {-150, 26, 0}},
             {13, 10, 7, 4, 2}, kMenosDura, body);
    b.spline("Pata delantera izquierda", {{20, 44, 12}, {22, 24, 13}, {20, 3, 13}}, {8, 7, 7.5f},
             kDura, body);
    b.spline("Pata delantera derecha", {{20, 44, -12}, {22, 24, -13}, {20, 3, -13}}, {8, 7, 7.5f},
             kDura, body);
    b.spline("Pata trasera izquierda", {{-20, 42, 12}, {-22, 22, 13}, {-20, 3, 13}}, {9, 8, 8},
             kDura, body);
    b.spline("Pata trasera derecha", {{-20, 42, -12}, {-22, 22, -13}, {-20, 3, -13}}, {9, 8, 8},
             kDura, body);
    b.spline("Cuello", {{22, 60, 0}, {44, 86, 0}, {56, 112, 0}, {62, 132, 0}},
             {11, 8.5f, 6.5f, 5.5f}, kMenosDura, neck);
    b.sphere("Cabeza", {68, 137, 0}, 8, kMenosBlanda, neck);
    b.sphere("Hocico", {79, 134, 0}, 5.5f, kMenosBlanda, neck);
    b.sphere("Ojo izquierdo", {71, 141, 7}, 3, kDura, neck, kNegative);
    b.sphere("Ojo derecho", {71, 141, -7}, 3, kDura, neck, kNegative);
    return b.save(path);
}

// The head and shoulders of a big-eyed alien, seen from the front.
bool make_alien(const std::string &path) {
    SceneBuilder b;
    Group *head = b.group("Cabeza");
    Group *eyes = b.group("Ojos");
    // A big soft skull that narrows into a small pointed jaw.
    b.sphere("Cr\xE1neo", {0, 62, 0}, 34, kBlanda, head);
    b.sphere("Nuca", {0, 58, -16}, 30, kBlanda, head);
    b.spline("Cara", {{0, 46, 8}, {0, 28, 11}, {0, 10, 9}}, {22, 14, 7}, kMenosBlanda, head);
    // Slanted almond sockets, a slit of a mouth and two nostrils, carved out.
    b.spline("Cuenca izquierda", {{-9, 35, 30}, {-19, 40, 28}, {-31, 48, 20}}, {5, 8, 4},
             kMenosDura, head, kNegative);
    b.spline("Cuenca derecha", {{9, 35, 30}, {19, 40, 28}, {31, 48, 20}}, {5, 8, 4}, kMenosDura,
             head, kNegative);
    b.spline("Boca", {{-6, 14, 20}, {0, 13, 21}, {6, 14, 20}}, {2, 2.5f, 2}, kMenosDura, head,
             kNegative);
    b.sphere("Nariz", {0, 24, 23}, 2.5f, kDura, head, kNegative);
    // Hard eyeballs filling the sockets.
    b.spline("Ojo izquierdo", {{-10, 36, 24}, {-19, 40, 23}, {-29, 47, 17}}, {5, 7, 4}, kDura,
             eyes);
    b.spline("Ojo derecho", {{10, 36, 24}, {19, 40, 23}, {29, 47, 17}}, {5, 7, 4}, kDura, eyes);
    // Neck and shoulders, free, so that they blend into the head.
    b.spline("Cuello", {{0, 8, -8}, {0, -10, -9}, {0, -28, -8}}, {9, 10, 13}, kMenosDura, nullptr);
    b.spline("Hombros", {{-48, -44, -8}, {0, -30, -8}, {48, -44, -8}}, {13, 16, 13}, kBlanda,
             nullptr);
    return b.save(path);
}

} // namespace
} // namespace gelvo

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gelvo_make_samples OUTDIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    const struct {
        const char *file;
        bool (*make)(const std::string &);
    } samples[] = {{"mano.gvf", gelvo::make_mano},
                   {"dino.gvf", gelvo::make_dino},
                   {"alien.gvf", gelvo::make_alien}};
    for (const auto &s : samples) {
        if (!s.make(dir + "/" + s.file)) {
            std::fprintf(stderr, "gelvo_make_samples: cannot write %s/%s\n", dir.c_str(), s.file);
            return 1;
        }
    }
    return 0;
}
