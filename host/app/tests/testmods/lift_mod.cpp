// A small modifier for the host's pipeline tests: lifts every point of a
// deformable object by an animatable height times the point's distance
// along x from the modifier box's lower end, as a share of the box's width.
// Its block has one float, "Lift" (id 0); it saves one chunk of its own.
#include <new>

#include "qvsdk/classdesc.h"
#include "qvsdk/io.h"
#include "qvsdk/modifier.h"
#include "qvsdk/params.h"
#include "qvsdk/version.h"

namespace {

// Class id returned by both the modifier and its descriptor, so an instance and the directory
// entry that creates it agree.
constexpr Class_ID kLiftID(0x7E571F70, 0x1F7A0001);
constexpr USHORT kCountChunk = 0x0100;

const ParamBlockDescID kDesc[] = {{TYPE_FLOAT, nullptr, TRUE, 0}};

class LiftMod : public Modifier {
public:
    LiftMod() {
        // m_pb is only ever assigned in SetReference. The check keeps a failed block from being
        // written to. The lift starts at 10 at time 0.
        ReplaceReference(0, CreateParameterBlock(kDesc, 1, 0));
        if (m_pb) m_pb->SetValue(0, 0, 10.0f);
    }
    Class_ID ClassID() override { return kLiftID; }
    void GetClassName(std::string& s) override { s = "Test Lift"; }
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL | TOPO_CHANNEL; }
    ChannelMask ChannelsChanged() override { return GEOM_CHANNEL; }
    // The parameter's value is thrown away. Only the validity interval it narrows matters, so the
    // modifier is valid while the lift stays unchanged.
    Interval LocalValidity(TimeValue t) override {
        Interval iv = FOREVER;
        float v = 0;
        if (m_pb) m_pb->GetValue(0, t, v, iv);
        return iv;
    }
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode*) override {
        Interval iv = FOREVER;
        float lift = 0;
        if (m_pb) m_pb->GetValue(0, t, lift, iv);
        // Example: a box from x -5 to 15 gives w 20. With lift 10, a point at x 5 rises by
        // 10*(5+5)/20 = 5. Points outside the box go below 0 or above 10.
        const float x0 = mc.box.pmin.x, w = mc.box.pmax.x - mc.box.pmin.x;
        Object* obj = os->obj;
        for (int i = 0; i < obj->NumPoints(); ++i) {
            Point3 p = obj->GetPoint(i);
            // A flat or empty box (w <= 0) lifts every point by the full height and avoids
            // dividing by zero.
            p.z += w > 0 ? lift * (p.x - x0) / w : lift;
            obj->SetPoint(i, p);
        }
        obj->PointsWereChanged();
        // The geometry channel stays valid only as long as the lift parameter's interval.
        obj->UpdateValidity(GEOM_CHAN_NUM, iv);
    }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? m_pb : nullptr; }
    void SetReference(int i, ReferenceTarget* r) override {
        if (i == 0) m_pb = dynamic_cast<IParamBlock*>(r);
    }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? m_pb : nullptr; }
    // Writes a fixed count of 7 in its own chunk. The parameter block is not written here.
    IOResult Save(ISave* s) override {
        s->BeginChunk(kCountChunk);
        save_value(s, uint32_t(7));
        s->EndChunk();
        return IO_OK;
    }
    IOResult Load(ILoad* l) override {
        IOResult res;
        // Unknown chunks are skipped. Each chunk is closed before a read error returns, so chunk
        // nesting stays balanced.
        while ((res = l->OpenChunk()) == IO_OK) {
            uint32_t v = 0;
            if (l->CurChunkID() == kCountChunk) res = load_value(l, v);
            l->CloseChunk();
            if (res != IO_OK) return res;
        }
        // IO_END is the normal end of the chunk list and counts as success.
        return res == IO_END ? IO_OK : res;
    }

private:
    IParamBlock* m_pb = nullptr;
};

class LiftDesc : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    // nothrow turns an allocation failure into null, which ClassDesc::Create allows.
    Animatable* Create(BOOL) override { return new (std::nothrow) LiftMod(); }
    const TCHAR* ClassName() override { return "Test Lift"; }
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    Class_ID ClassID() override { return kLiftID; }
    const TCHAR* Category() override { return "Tests"; }
};
LiftDesc g_desc;

}  // namespace

#define QV_EXPORT extern "C" __attribute__((visibility("default")))
QV_EXPORT const char* LibDescription() { return "Test modifiers"; }
QV_EXPORT int LibNumberClasses() { return 1; }
// Only index 0 is valid, matching the single class LibNumberClasses reports.
QV_EXPORT ClassDesc* LibClassDesc(int i) { return i == 0 ? &g_desc : nullptr; }
QV_EXPORT unsigned LibVersion() { return VERSION_QVSUITE; }
