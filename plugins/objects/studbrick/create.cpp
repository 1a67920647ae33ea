// Two-point mouse creation of Brikko: the drag counts squares of the last
// square size, up to 30 each way.
#include <algorithm>
#include <cmath>

#include "brikko.h"

namespace studbrick {
namespace {

// The whole part of min(d / size, 30); a drag that cannot be counted (size
// 0) gives 1.
int squares(float d, float size) {
    const double n = std::min(double(d) / size, 30.0);
    return std::isfinite(n) ? int(std::max(n, -1e6)) : 1;
}

class CreateCallBack : public CreateMouseCallBack {
public:
    void set_obj(Brikko* obj) { m_obj = obj; }
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override;

private:
    Brikko* m_obj = nullptr;
    Point3 m_p0;
    IPoint2 m_m0{};
};

int CreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_ABORT) return CREATE_ABORT;
    if (!m_obj || !vpt || (msg != MOUSE_POINT && msg != MOUSE_MOVE)) return CREATE_CONTINUE;
    if (point == 0) {
        m_m0 = m;
        m_p0 = vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
        mat.SetTrans(m_p0);
        return CREATE_CONTINUE;
    }
    const Point3 p1 = vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
    const float s0 = Brikko::last_value(PB_SIZE);
    if (m_obj->pblock) {
        m_obj->pblock->SetValue(param_index(PB_XSQUARES), 0, squares(p1.x - m_p0.x, s0));
        m_obj->pblock->SetValue(param_index(PB_YSQUARES), 0, squares(p1.y - m_p0.y, s0));
    }
    mat.SetTrans(m_p0);
    Brikko::RefreshPanel();
    if (msg != MOUSE_POINT) return CREATE_CONTINUE;
    return m.x == m_m0.x && m.y == m_m0.y ? CREATE_ABORT : CREATE_STOP;
}

CreateCallBack g_create;

}  // namespace

CreateMouseCallBack* Brikko::GetCreateMouseCallBack() {
    g_create.set_obj(this);
    return &g_create;
}

}  // namespace studbrick
