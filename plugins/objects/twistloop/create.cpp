// Two-point mouse creation of twistloop on the construction plane.
#include <algorithm>
#include <cmath>

#include "twistloop.h"

namespace twistloop {
namespace {

class CreateCallBack : public CreateMouseCallBack {
public:
    void set_obj(TwistLoop* obj) { m_obj = obj; }
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override;

private:
    TwistLoop* m_obj = nullptr;
    Point3 m_p0, m_p1;
};

// The first point anchors a corner. Every later point or move rewrites length and width as the
// absolute drag along x and y, and places the object at the smaller corner. For example, a drag
// from (12,8) to (2,3) gives length 10, width 5 and a corner at (2,3). The final MOUSE_POINT
// clears suspendSnap and stops creation.
int CreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_ABORT) return CREATE_ABORT;
    if (!m_obj || !vpt || (msg != MOUSE_POINT && msg != MOUSE_MOVE)) return CREATE_CONTINUE;
    if (point == 0) {
        // Snapping on the object stays suspended from the first point until the final one.
        m_obj->suspendSnap = TRUE;
        m_p0 = vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
        mat.SetTrans(m_p0);
        return CREATE_CONTINUE;
    }
    m_p1 = vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
    m_p1.z = m_p0.z + 0.01f;
    mat.IdentityMatrix();
    const Point3 d = m_p1 - m_p0;
    // Only a drag toward +x and +y keeps the press height. Any other direction lifts the corner by
    // 0.01.
    const float z = (d.x >= 0.0f && d.y >= 0.0f) ? m_p0.z : m_p0.z + 0.01f;
    mat.SetTrans(Point3(std::min(m_p0.x, m_p1.x), std::min(m_p0.y, m_p1.y), z));
    if (m_obj->pblock) {
        m_obj->pblock->SetValue(PB_LENGTH, 0, std::fabs(d.x));
        m_obj->pblock->SetValue(PB_WIDTH, 0, std::fabs(d.y));
    }
    TwistLoop::RefreshPanel();
    if (msg == MOUSE_POINT) {
        m_obj->suspendSnap = FALSE;
        return CREATE_STOP;
    }
    return CREATE_CONTINUE;
}

CreateCallBack g_create;

}  // namespace

CreateMouseCallBack* TwistLoop::GetCreateMouseCallBack() {
    g_create.set_obj(this);
    return &g_create;
}

}  // namespace twistloop
