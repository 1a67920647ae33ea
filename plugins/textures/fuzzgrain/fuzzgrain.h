// fuzzgrain: a solid texture blending two colours (or maps) by fractal noise
// shaped by two thresholds and a cosine curve, with the hidden perturbation
// companion that moves the lookup point by noise first.
#pragma once

#include "frame/texture_pattern.h"

namespace fuzzgrain {

constexpr Class_ID kTextureID(0x50C42300, 0x1DF26319);
constexpr Class_ID kPerturbID(0x564841C5, 0x73B30BA9);

// Texture block ids.
enum : DWORD {
    PB_SIZE = 0, PB_COLOR1, PB_COLOR2, PB_PHASE, PB_LEVELS, PB_LOW_THRESH, PB_HIGH_THRESH,
    PB_DENSITY, PB_FLAGS, PB_FTMP2, PB_FTMP3, PB_FTMP4, PB_FTMP5,
};

enum Slot { SLOT_COLOR1, SLOT_COLOR2, SLOT_DENSITY, SLOT_LEVELS, SLOT_HI_THRESH, SLOT_LOW_THRESH, NUM_SLOTS };

enum NoiseType { NOISE_PLAIN = 1, NOISE_TURBULANCE = 2 };

class FuzzGrain : public frame::PatternTexmap {
public:
    FuzzGrain();
    Class_ID ClassID() override { return kTextureID; }
    void GetClassName(std::string& s) override { s = "fuzzgrain V1.01"; }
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

    int pattern_type() const override { return m_type; }
    void set_pattern_type(int type) override;
    // The shaped noise value v in [0, 1] at p (already divided by Size).
    float noise_value(ShadeContext& sc, const Point3& p);

private:
    struct Values {
        float size = 50, phase = 0, levels = 1, low = 0, high = 1, density = 50;
        Color c1{0, 0, 0}, c2{1, 1, 1};
        int flags = 0;
    };
    void invalidate() override { m_valid.SetEmpty(); }
    void refresh(TimeValue t);
    Texmap* map(int slot) const { return active_map(slot, m_v.flags); }
    float sample(ShadeContext& sc, const Point3& q, float density);
    float density_term(ShadeContext& sc);
    float raw_noise(ShadeContext& sc, const Point3& p, float levels);
    float shape(ShadeContext& sc, float n);

    int m_type = NOISE_PLAIN;
    Values m_v;
    Interval m_valid;
};

}  // namespace fuzzgrain
