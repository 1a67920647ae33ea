// runway: rebuilds a shape's splines at their self-crossings (seen from
// above): broken open, bridged by lifting one strand, or reconnected so the
// line no longer crosses.
#pragma once

#include "crossings.h"
#include "frame/frame.h"
#include "qvsdk/modifier.h"

namespace runway {

constexpr Class_ID kClassID(0x72E300DA, 0x68920441);

// Saved chunks, 4 bytes each.
enum : USHORT { CHUNK_MODE = 0x1001, CHUNK_SYMMETRIC = 0x1002, CHUNK_AMOUNT = 0x1003, CHUNK_SEGMENTS = 0x1004 };

class Runway : public Modifier {
public:
    Class_ID ClassID() override { return kClassID; }
    void GetClassName(std::string& s) override { s = "runway"; }
    ChannelMask ChannelsUsed() override { return ALL_CHANNELS; }
    ChannelMask ChannelsChanged() override { return ALL_CHANNELS; }
    Class_ID InputType() override { return genericShapeClassID; }
    // Empty while the panel is open, so every change re-evaluates.
    Interval LocalValidity(TimeValue t) override { return m_editing ? NEVER : Interval(t, t); }
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) override;
    IOResult Save(ISave* s) override;
    IOResult Load(ILoad* l) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;

    int mode = MODE_LIFT;
    int symmetric = 0;
    float amount = 0.0f;
    int segments = 1;

private:
    bool m_editing = false;
};

}  // namespace runway
