// roller: a position controller that moves its object along a picked path by
// an animatable percentage, turning it as a wheel of a given radius rolls,
// optionally banking it into curves.
#pragma once

#include "frame/frame.h"
#include "qvsdk/control.h"
#include "qvsdk/node.h"
#include "qvsdk/shape.h"

#include <vector>

namespace roller {

constexpr Class_ID kClassID(0x1F3459A9, 0x2D800D84);

enum : UBYTE { FLAG_MARKER = 1, FLAG_BANK = 2, FLAG_CLOSED = 4, FLAG_OFFSET = 8 };
enum { REF_PERCENT = 0, REF_PATH = 1 };

class Roller : public Control {
public:
    explicit Roller(BOOL loading = FALSE);
    Class_ID ClassID() override { return kClassID; }
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    void GetClassName(std::string& s) override { s = "Roll Along Path"; }

    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) override;
    void SetValue(TimeValue, void*, int, GetSetMethod) override {}
    void Copy(Control* from) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    int NumRefs() override { return 2; }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    RefResult NotifyRefChanged(Interval, ReferenceTarget* target, PartID&, RefMessage msg) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? m_percent : nullptr; }
    std::string SubAnimName(int i) override { return i == 0 ? "Percent" : ""; }
    ParamDimension* SubAnimDim(int i) override { return i == 0 ? stdPercentDim : defaultDim; }

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;

    // State, as the panel and tests see it.
    UBYTE flags() const { return m_flags; }
    void set_flag(UBYTE bit, bool on);
    float bank_amount() const { return m_bank; }
    float smoothness() const { return m_smooth; }
    float radius() const { return m_radius; }
    void set_bank_amount(float v) { m_bank = v; changed(); }
    void set_smoothness(float v) { m_smooth = v; changed(); }
    void set_radius(float v) { m_radius = v; changed(); }
    Control* percent() const { return m_percent; }
    INode* path() const { return m_path; }
    // Empties the cache and tells dependents.
    void changed();

    // The pieces of an evaluation, at time t.
    float percent_at(TimeValue t, Interval& valid);
    Point3 path_point(TimeValue t, float x);
    Matrix3 path_frame(TimeValue t);
    Matrix3 rolling(TimeValue t);

private:
    // The running distance of the rolling walk at its last sample, so a later
    // time carries on from there instead of walking from tick 0 again, and
    // marks every kMarkEvery samples for going back. It holds for one shape
    // object, path node and closed flag, and is dropped on any change of the
    // references or settings.
    struct Walk {
        TimeValue at = -1;  // last sample time; -1: nothing walked
        float pct = 0.0f;
        Point3 point;
        double dist = 0.0;
        ShapeObject* shape = nullptr;
        INode* path = nullptr;
        bool closed = false;
    };
    void evaluate(TimeValue t);
    ShapeObject* usable_shape(TimeValue t);
    bool walk_holds(const Walk& w, TimeValue t) const;
    void restart_walk(TimeValue t);
    void forget_walk();

    Control* m_percent = nullptr;
    INode* m_path = nullptr;
    UBYTE m_flags = 0;
    float m_bank = 50.0f;
    float m_smooth = 0.02f;
    float m_radius = 1.0f;
    Point3 m_pos;
    Quat m_rot;
    Interval m_valid;
    ShapeObject* m_shape = nullptr;  // during one evaluation only
    Walk m_walk;
    std::vector<Walk> m_marks;
};

// Panel hooks (panel.cpp).
void panel_path_changed(Roller* r);

}  // namespace roller
