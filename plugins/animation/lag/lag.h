// lag: points of an object trail behind the motion of their node, farther
// points more, and swing back with a damped wave once the node stops.
#pragma once

#include <vector>

#include "frame/frame.h"
#include "qvsdk/control.h"
#include "qvsdk/modifier.h"
#include "qvsdk/params.h"

namespace lag {

enum : int { PB_FLEX = 0, PB_SETTLE = 1, PB_WAVES = 2 };

constexpr Class_ID kClassID(0xDE17A34F, 0x8A41E2A9);
constexpr int kTicksPerFrame = 160;

// The library's string table: the text of id, or null when it holds none.
const char* get_string(int id);

class LagMod : public Modifier {
public:
    LagMod();
    Class_ID ClassID() override { return kClassID; }
    void GetClassName(std::string& s) override;
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL | TOPO_CHANNEL; }
    ChannelMask ChannelsChanged() override { return GEOM_CHANNEL; }
    Interval LocalValidity(TimeValue t) override;
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) override;
    std::string GetParameterName(int index) override;
    ParamDimension* GetParameterDim(int index) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    int NumRefs() override { return 2; }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    int NumSubs() override { return 2; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    ReferenceTarget* Clone(RemapDir& remap) override;

private:
    struct Params {
        float flex = 20, settle = 40;
        int waves = 2;
        Point3 centre;
    };
    Params read(TimeValue t, Interval& iv);
    void rebuild_weights(const Object& obj, const Point3& centre);
    void track_node(TimeValue t, const Params& k, int n);
    void deform(Object& obj, const Params& k);

    IParamBlock* m_pb = nullptr;
    Control* m_centre = nullptr;
    INode* m_node = nullptr;
    bool m_looked_up = false;
    std::vector<float> m_weights;
    std::vector<Matrix3> m_lag;
    std::vector<Point3> m_offsets;
    Matrix3 m_inv, m_prev_inv;
    int m_still_count = 0;
    bool m_was_still = true, m_is_still = true;
    TimeValue m_motion_start = 0, m_settle_start = 0;
    float m_wave = 0;
};

}  // namespace lag
