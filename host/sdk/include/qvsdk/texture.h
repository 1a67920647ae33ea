// Textures: the shading context, the material base, texture maps, the
// coordinate generator and the output filter.
#pragma once

#include <string>

#include "qvsdk/color.h"
#include "qvsdk/io.h"
#include "qvsdk/geometry.h"
#include "qvsdk/reference.h"

// One point being shaded.
class ShadeContext {
public:
    virtual ~ShadeContext() = default;
    virtual Point3 P() = 0;              // point in render space
    virtual Point3 PObj() { return P(); }  // point in object space
    virtual Point3 DP() { return Point3(); }
    virtual Point3 Normal() { return Point3(0.0f, 0.0f, 1.0f); }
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
