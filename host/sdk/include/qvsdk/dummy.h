// The host's dummy object: a helper drawn as a box, with no geometry of its
// own, used as a handle to animate and to link other nodes to.
#pragma once

#include "qvsdk/io.h"
#include "qvsdk/object.h"

constexpr SClass_ID HELPER_CLASS_ID = 0x70;
constexpr Class_ID dummyClassID(0x0000876E, 0);

class DummyObject : public Object {
public:
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override { return dummyClassID; }
    void GetClassName(std::string& s) override { s = "Dummy"; }
    void SetBox(const Box3& b);
    const Box3& GetBox() const { return m_box; }
    Box3 GetBoundingBox(TimeValue) override { return m_box; }
    ReferenceTarget* Clone(RemapDir&) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    Box3 m_box{Point3(-10.0f, -10.0f, -10.0f), Point3(10.0f, 10.0f, 10.0f)};
};

// Not referenced yet: the caller makes the reference (or frees it).
DummyObject* NewDummyObject();
