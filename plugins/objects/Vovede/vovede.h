// Vovede: a spider web, one sheet of triangles from a centre and up to 32
// anchors clicked around it.
#pragma once

#include <cstdint>

#include "frame/frame.h"

namespace vovede {

enum : DWORD { PB_AXIS_RATIO = 0, PB_CALCULATED = 1, PB_MID_RATIO = 2, PB_SEGMENTS = 3, PB_RANDOM = 4 };

constexpr Class_ID kClassID(0x486B19EF, 0x4998306D);
constexpr int kMaxAnchors = 32;
constexpr USHORT kWebChunk = 0x1001;

// The centre and the anchors, kept in descending order of their angle.
struct Anchors {
    bool centre_set = false;
    Point3 centre;
    int count = 0;
    Point3 points[kMaxAnchors];
    float angles[kMaxAnchors] = {};

    enum class Added { Yes, Full, Ignored };
    // Adds q by the rules: refused when full; ignored on the centre, on an
    // anchor, or within 5 degrees of an anchor's angle.
    Added add(const Point3& q);
    // The angle of q seen from the centre (radians).
    float angle_of(const Point3& q) const;
};

struct WebParams {
    float axis_ratio = 0.8f;
    int calculated = 1;
    float mid_ratio = 0.95f;
    int segments = 4;
    float random = 0.62f;
};

// Builds the web into an empty mesh; false when it is too large to build.
bool build_web(Mesh& mesh, const Anchors& web, WebParams p);

class Vovede : public SimpleObject {
public:
    Vovede();
    void BuildMesh(TimeValue t) override;
    Class_ID ClassID() override { return kClassID; }
    void GetClassName(std::string& s) override { s = "Vovede"; }
    std::string GetParameterName(int id) override;
    ParamDimension* GetParameterDim(int id) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    const Anchors& web() const { return m_web; }
    // Places the centre (creation's first click).
    void set_centre(const Point3& c);
    Anchors::Added add_anchor(const Point3& q);

private:
    IOResult load_web(ILoad* iload);
    void changed();
    Anchors m_web;
};

}  // namespace vovede
