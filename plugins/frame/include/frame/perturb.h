// The hidden perturbation companion of the solid textures: moves a lookup
// point by fractal noise, one component at a time, in a primary and a
// secondary group. Each library gives the class its own class id.
#pragma once

#include "frame/library.h"

namespace frame {

constexpr const char* kPerturbName = "You Shouldn't See This Perturb";
constexpr const char* kPerturbCategory = "MtmDataClassDesc::Category";
constexpr SClass_ID kPerturbSuper = REF_DATA_CLASS_ID;

extern const ParamTable kPerturbTable;

class Perturb : public ReferenceTarget {
public:
    explicit Perturb(Class_ID id);
    Class_ID ClassID() override { return m_id; }
    SClass_ID SuperClassID() override { return kPerturbSuper; }
    void GetClassName(std::string& s) override { s = kPerturbName; }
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
    Class_ID m_id;
    IParamBlock* m_pblock = nullptr;
    Group m_groups[2];
    Interval m_valid;
};

// A perturbation object of class id made through the host's directory, or null.
ReferenceTarget* make_default_perturb(Class_ID id);

}  // namespace frame
