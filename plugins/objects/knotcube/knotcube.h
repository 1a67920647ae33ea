// knotcube: a round tube swept along the closed path of a knotted cube
// emblem, 18 straight runs along cube edges joined by quarter bends.
#pragma once

#include "frame/frame.h"

namespace knotcube {

// Block parameters, by index (ids are the same).
enum : DWORD { PB_CUBE_LENGTH = 0, PB_OFFSET = 1, PB_RADIUS = 2, PB_LEN_SEGS = 3, PB_SIDES = 4 };

constexpr Class_ID kClassID(0x50951B4A, 0x6F815A48);

// What the sweep is made from, segment counts already clamped.
struct Shape {
    double length, offset, radius;
    int len_segs, sides;
};

// Clamps the segment counts to what the object builds: 1 ... 1024 length
// segments, 4 ... 256 sides.
Shape clamped(Shape s);

// Vertex and face counts of a clamped shape: 18 d (d + L) and twice that.
int64_t vertex_count(const Shape& s);
int64_t face_count(const Shape& s);

// Writes the sweep's rings into mesh (sized by the caller) and joins them;
// returns the number of faces written.
int sweep(Mesh& mesh, const Shape& s);

class KnotCube : public SimpleObject {
public:
    KnotCube();
    void BuildMesh(TimeValue t) override;
    Class_ID ClassID() override { return kClassID; }
    void GetClassName(std::string& s) override { s = "knotcube"; }
    std::string GetParameterName(int id) override;
    ParamDimension* GetParameterDim(int id) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    // Reloads the open panel after creation changed the block.
    static void RefreshPanel();
};

}  // namespace knotcube
