// Roza: camouflage patches, a base colour overlaid in turn by three colour
// layers, each shown where its own turbulence rises above a width threshold
// with a cosine-blended edge; with the hidden perturbation companion.
#pragma once

#include "frame/texture_pattern.h"

namespace roza {

constexpr Class_ID kTextureID(0x1B6478E5, 0x68FA51E2);
constexpr Class_ID kPerturbID(0x2F0D6A31, 0x5C7E1B93);
constexpr int kLayers = 3;

// Texture block ids.
enum : DWORD {
    PB_SIZE = 0, PB_SIZE1, PB_SIZE2, PB_SIZE3, PB_FLAGS, PB_BASE_COLOR, PB_COLOR1, PB_COLOR2, PB_COLOR3,
    PB_LEVELS1, PB_LEVELS2, PB_LEVELS3, PB_WIDTH1, PB_WIDTH2, PB_WIDTH3, PB_BLEND1, PB_BLEND2, PB_BLEND3,
    PB_PHASE, PB_PHASE1, PB_PHASE2, PB_PHASE3,
};

// Slots: the base colour, then per layer its colour, levels, width and blending.
enum Slot { SLOT_BASE = 0, NUM_SLOTS = 1 + 4 * kLayers };
constexpr int slot_color(int k) { return 1 + 4 * k; }
constexpr int slot_levels(int k) { return 2 + 4 * k; }
constexpr int slot_width(int k) { return 3 + 4 * k; }
constexpr int slot_blend(int k) { return 4 + 4 * k; }

class Roza : public frame::PatternTexmap {
public:
    Roza();
    Class_ID ClassID() override { return kTextureID; }
    void GetClassName(std::string& s) override { s = "Vevorerid V1.01"; }
    void Reset() override;
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    AColor EvalColor(ShadeContext& sc) override;
    float EvalMono(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext& sc) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;

    // Turbulence of q in [0, 1] (1 where the folded noise is calm).
    float layer_noise(ShadeContext& sc, const Point3& q, float levels, float phase);

private:
    struct Layer {
        float size = 1, levels = 1, width = 0.8f, blend = 0.04f, phase = 0;
        Color color;
    };
    struct Values {
        float size = 30, phase = 0;
        Color base;
        Layer layers[kLayers];
    };
    void invalidate() override { m_valid.SetEmpty(); }
    void refresh(TimeValue t);
    // The check boxes set flag bits but every assigned map is used.
    Texmap* map(int slot) const { return active_map(slot, ~0); }
    AColor colour_at(ShadeContext& sc, const Point3& p);

    Values m_v;
    Interval m_valid;
};

}  // namespace roza
