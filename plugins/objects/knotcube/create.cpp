// Two-point mouse creation of knotcube: the drag's length sizes the cubes.
#include "knotcube.h"

namespace knotcube {
namespace {

// Drives two-point creation. The first point fixes the object's origin. Every later move or click
// sets all three size parameters from the distance to that point.
class CreateCallBack : public CreateMouseCallBack {
public:
    void set_obj(KnotCube* obj) { m_obj = obj; }
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override;

private:
    KnotCube* m_obj = nullptr;
    // The snapped first point. Later points measure their distance from it, and it is overwritten
    // at each new first click.
    Point3 m_p0;
};

int CreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_ABORT) return CREATE_ABORT;
    if (!m_obj || !vpt || (msg != MOUSE_POINT && msg != MOUSE_MOVE)) return CREATE_CONTINUE;
    if (point == 0) {
        m_obj->suspendSnap = TRUE;
        m_p0 = vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
        mat.SetTrans(m_p0);
        return CREATE_CONTINUE;
    }
    Point3 p1 = vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
    // The second point is lifted 0.01 above the first, so g is at least 0.01 even when both points
    // coincide. Points 30 and 40 apart in x and y give g = sqrt(900 + 1600 + 0.0001), about 50.
    p1.z = m_p0.z + 0.01f;
    const float g = Length(p1 - m_p0);
    if (m_obj->pblock) {
        m_obj->pblock->SetValue(param_index(PB_CUBE_LENGTH), 0, g);
        // Offset and radius follow the length at the fixed ratios 0.2 and 0.1, the same ratios as
        // the defaults 10, 2 and 1.
        m_obj->pblock->SetValue(param_index(PB_OFFSET), 0, 0.2f * g);
        m_obj->pblock->SetValue(param_index(PB_RADIUS), 0, 0.1f * g);
    }
    KnotCube::RefreshPanel();
    // Only a click ends creation; moves keep resizing. Snapping stays suspended from the first
    // click until this point.
    if (msg == MOUSE_POINT) {
        m_obj->suspendSnap = FALSE;
        return CREATE_STOP;
    }
    return CREATE_CONTINUE;
}

// A single callback shared by every knotcube. GetCreateMouseCallBack repoints it at the object
// being created before handing it out.
CreateCallBack g_create;

}  // namespace

CreateMouseCallBack* KnotCube::GetCreateMouseCallBack() {
    g_create.set_obj(this);
    return &g_create;
}

}  // namespace knotcube
