// fuzzgrain: a solid texture blending two colours (or maps) by fractal noise
// shaped by two thresholds and a cosine curve, and its hidden perturbation
// companion that moves the lookup point by noise first.
#pragma once

#include "frame/frame.h"
#include "qvsdk/texture.h"

namespace fuzzgrain {

constexpr Class_ID kTextureID(0x50C42300, 0x1DF26319);
constexpr Class_ID kPerturbID(0x564841C5, 0x73B30BA9);
constexpr SClass_ID kPerturbSuper = REF_DATA_CLASS_ID;
constexpr DWORD kBlockVersion = 100;

// Texture block ids.
enum : DWORD {
    PB_SIZE = 0, PB_COLOR1, PB_COLOR2, PB_PHASE, PB_LEVELS, PB_LOW_THRESH, PB_HIGH_THRESH,
    PB_DENSITY, PB_FLAGS, PB_FTMP2, PB_FTMP3, PB_FTMP4, PB_FTMP5,
};

// Switch bits of "flags" per sub-map slot 0..5.
constexpr int kSlotBits[6] = {0x10, 0x20, 0x01, 0x02, 0x04, 0x08};
enum Slot { SLOT_COLOR1, SLOT_COLOR2, SLOT_DENSITY, SLOT_LEVELS, SLOT_HI_THRESH, SLOT_LOW_THRESH };

enum NoiseType { NOISE_PLAIN = 1, NOISE_TURBULANCE = 2 };

// References of the texture.
enum { REF_XYZGEN = 0, REF_PBLOCK = 1, REF_MAP0 = 2, REF_OUTPUT = 8, REF_PERTURB = 9, NUM_REFS = 10 };

// The octave sum shared by the texture's plain noise and the perturbation:
// full octaves at frequency factor 2.085 and a fractional last one. Levels
// above kMaxOctaves count as kMaxOctaves.
constexpr float kMaxOctaves = 32.0f;
template <class S> float octave_sum(S&& sample, float levels) {
    if (levels > kMaxOctaves) levels = kMaxOctaves;
    float sum = 0.0f, f = 1.0f;
    while (levels >= 1.0f) {
        sum += sample(f) / f;
        f *= 2.085f;
        levels -= 1.0f;
    }
    const float A = f * 0.46082947f;
    if (!(levels > 0.0f)) return A / (2.0f * A - 1.0f) * sum;
    sum += sample(f) * levels / f;
    return (levels * 2.0f * A / (4.0f * A - 1.0f) + (1.0f - levels) * A / (2.0f * A - 1.0f)) * sum;
}

class Perturb;

class FuzzGrain : public Texmap {
public:
    FuzzGrain();
    Class_ID ClassID() override { return kTextureID; }
    void GetClassName(std::string& s) override { s = "fuzzgrain V1.01"; }
    std::string GetParameterName(int id) override;
    void Reset() override;
    void Update(TimeValue t, Interval& valid) override;
    Interval Validity(TimeValue t) override;
    AColor EvalColor(ShadeContext& sc) override;
    float EvalMono(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext& sc) override;
    int NumSubTexmaps() override { return 6; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    std::string GetSubTexmapSlotName(int i) override;
    int NumRefs() override { return NUM_REFS; }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) override;
    int NumSubs() override { return 3; }
    Animatable* SubAnim(int i) override;
    std::string SubAnimName(int i) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;

    int noise_type() const { return m_type; }
    void set_noise_type(int type);
    IParamBlock* block() const { return m_pblock; }
    // The shaped noise value v in [0, 1] at p (already divided by Size).
    float noise_value(ShadeContext& sc, const Point3& p);

private:
    struct Values {
        float size = 50, phase = 0, levels = 1, low = 0, high = 1, density = 50;
        Color c1{0, 0, 0}, c2{1, 1, 1};
        int flags = 0;
    };
    void refresh(TimeValue t);
    Point3 lookup(ShadeContext& sc);
    Texmap* active_map(int slot) const;
    float sample(ShadeContext& sc, const Point3& q, float density);
    float density_term(ShadeContext& sc);
    float raw_noise(ShadeContext& sc, const Point3& p, float levels);
    float shape(ShadeContext& sc, float n);

    XYZGen* m_xyz = nullptr;
    IParamBlock* m_pblock = nullptr;
    Texmap* m_maps[6] = {};
    TextureOutput* m_out = nullptr;
    Perturb* m_perturb = nullptr;
    int m_type = NOISE_PLAIN;
    Values m_v;
    Interval m_valid;
};

class Perturb : public ReferenceTarget {
public:
    Perturb();
    Class_ID ClassID() override { return kPerturbID; }
    SClass_ID SuperClassID() override { return kPerturbSuper; }
    void GetClassName(std::string& s) override { s = "You Shouldn't See This Perturb"; }
    std::string GetParameterName(int id) override;
    void Reset();
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? m_pblock : nullptr; }
    void SetReference(int i, ReferenceTarget* r) override;
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? m_pblock : nullptr; }
    std::string SubAnimName(int i) override { return i == 0 ? "Perturbation" : ""; }
    ReferenceTarget* Clone(RemapDir& remap) override;
    IOResult Load(ILoad* iload) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    IParamBlock* block() const { return m_pblock; }
    // Moves q in place: primary group, then secondary, x, y, z in turn.
    void apply(TimeValue t, Point3& q);

private:
    struct Group {
        float size = 2, freq = 0.5f, high = 1, low = 0, levels = 1, phase = 0;
    };
    void refresh(TimeValue t);
    IParamBlock* m_pblock = nullptr;
    Group m_groups[2];
    Interval m_valid;
};

ClassDesc* GetTextureDesc();
ClassDesc* GetPerturbDesc();
// Makes a perturbation object through the host's class directory.
ReferenceTarget* make_default_perturb();

}  // namespace fuzzgrain
