// twistloop: a two-sided band closed into a ring and twisted by a whole
// number of half turns.
#pragma once

#include "frame/frame.h"

namespace twistloop {

// Block parameter ids.
enum : DWORD { PB_LENGTH = 0, PB_WIDTH = 1, PB_LSEGS = 2, PB_WSEGS = 3, PB_LOOPS = 4, PB_ANGLE = 5 };

constexpr Class_ID kClassID(0x04B567F1, 0x63E96DAB);

class TwistLoop : public SimpleObject {
public:
    TwistLoop();
    void BuildMesh(TimeValue t) override;
    Class_ID ClassID() override { return kClassID; }
    void GetClassName(std::string& s) override { s = "twistloop"; }
    std::string GetParameterName(int id) override;
    ParamDimension* GetParameterDim(int id) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    // Reloads the open panel after creation changed the block.
    static void RefreshPanel();

    struct Shape {
        int loops, lsegs, wsegs;
        double angle, length, width;
    };

private:
    // The mesh of k into an empty mesh; false when it cannot be allocated.
    static bool build(Mesh& mesh, const Shape& k);
};

}  // namespace twistloop
