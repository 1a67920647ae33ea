// Textures: the shading context, the material base, texture maps, the
// coordinate generator and the output filter.
#pragma once

#include <string>

#include "qvsdk/color.h"
#include "qvsdk/io.h"
#include "qvsdk/geometry.h"
#include "qvsdk/reference.h"

class ShadeContext;

// One light as a shaded point sees it: a directional light shines along a
// fixed direction, a point light from its position. `diffuse` scales its
// diffuse contribution (1 for a plain light).
class LightDesc {
public:
    Color color{1.0f, 1.0f, 1.0f};
    bool directional = true;
    Point3 direction{0.0f, 0.0f, -1.0f};  // the way the light travels
    Point3 position;
    float diffuse = 1.0f;

    // Whether the light reaches the point at all (it comes from in front of
    // the surface with normal n); gives its colour, the unit direction from
    // the point towards the light, N . L and the diffuse coefficient
    // (diffuse * N . L).
    bool Illuminate(ShadeContext& sc, const Point3& n, Color& col, Point3& dir, float& dot_nl,
                    float& diff_coef) const;
};

// One point being shaded.
class ShadeContext {
public:
    virtual ~ShadeContext() = default;
    virtual Point3 P() = 0;              // point in render space
    virtual Point3 PObj() { return P(); }  // point in object space
    virtual Point3 DP() { return Point3(); }
    virtual Point3 Normal() { return Point3(0.0f, 0.0f, 1.0f); }
    // Unit direction from the eye to the point; by default the eye looks
    // down -z.
    virtual Point3 V() { return Point3(0.0f, 0.0f, -1.0f); }
    virtual int nLights() { return 0; }
    virtual LightDesc* Light(int) { return nullptr; }
    virtual TimeValue CurTime() { return curtime; }
    TimeValue curtime = 0;
};

class MtlBase : public ReferenceTarget {
public:
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& n) { m_name = n; }
    virtual void Reset() {}
    virtual Interval Validity(TimeValue) { return FOREVER; }
    virtual void Update(TimeValue, Interval&) {}
    // The base data: the name. Plug-ins wrap it in their 0x4000 chunk.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    std::string m_name;
};

class Texmap : public MtlBase {
public:
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    virtual AColor EvalColor(ShadeContext& sc) = 0;
    virtual float EvalMono(ShadeContext& sc);
    virtual Point3 EvalNormalPerturb(ShadeContext&) { return Point3(); }
    virtual int NumSubTexmaps() { return 0; }
    virtual Texmap* GetSubTexmap(int) { return nullptr; }
    virtual void SetSubTexmap(int, Texmap*) {}
    virtual std::string GetSubTexmapSlotName(int) { return ""; }
};

// (r + g + b) / 3 as the textures compute it.
inline float mono_of(const AColor& c) { return (c.r + c.g + c.b) * 0.33333334f; }

class XYZGen : public MtlBase {
public:
    SClass_ID SuperClassID() override { return XYZGEN_CLASS_ID; }
    virtual void GetXYZ(ShadeContext& sc, Point3& p, Point3& dp) = 0;
};

class TextureOutput : public MtlBase {
public:
    SClass_ID SuperClassID() override { return TEXOUTPUT_CLASS_ID; }
    virtual AColor Filter(AColor c) = 0;
    virtual float Filter(float f) = 0;
    virtual Point3 Filter(Point3 bump) = 0;
};

XYZGen* GetNewDefaultXYZGen();
TextureOutput* GetNewDefaultTextureOutput();
