// Brikko: a toy building brick, a box of X by Y squares with a round stud on
// each square, optionally with mapping coordinates. New bricks start from
// the values the last edited brick had.
#pragma once

#include <cstdint>

#include "frame/frame.h"

namespace studbrick {

// Block entries by index: two of them share id 0, so the block is always
// addressed by index.
enum : int {
    PB_XSQUARES = 0, PB_YSQUARES, PB_SIZE, PB_HEIGHT, PB_STUD_HEIGHT, PB_STUD_RADIUS, PB_STUD_SEGS, PB_MAPPING,
    PB_COUNT
};

constexpr Class_ID kClassID(0x6F7301FF, 0x2AED0084);

struct Brick {
    int x, y;            // squares, 1 ... 1000
    double size, height;
    double stud_height, stud_radius;
    int segs;            // stud sides, 3 ... 1000
    bool mapping;
};

// Clamps the counts to what the build makes.
Brick clamped(Brick b);
// 2 X Y n + 8 vertices and X Y (3n - 2) + 12 faces (texture vertices and
// faces the same with mapping).
int64_t vertex_count(const Brick& b);
int64_t face_count(const Brick& b);
// Fills a mesh already sized by the counts above.
void build_brick(Mesh& mesh, const Brick& b);

class Brikko : public SimpleObject {
public:
    Brikko();
    void BuildMesh(TimeValue t) override;
    Class_ID ClassID() override { return kClassID; }
    void GetClassName(std::string& s) override { s = "Brikko"; }
    std::string GetParameterName(int id) override;
    ParamDimension* GetParameterDim(int id) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    IOResult Load(ILoad* iload) override;
    // The class-wide last values (what a new brick starts from).
    static float last_value(int index);
    static void RefreshPanel();
};

}  // namespace studbrick
