// Mouse creation of Vovede: the first click places the centre, every later
// click adds an anchor; the right click ends (a web needs two anchors).
#include "vovede.h"

namespace vovede {
namespace {

class CreateCallBack : public CreateMouseCallBack {
public:
    void set_obj(Vovede* obj) { m_obj = obj; }
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override;

private:
    Vovede* m_obj = nullptr;
    Point3 m_p0;
};

int CreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) {
    if (!m_obj) return CREATE_ABORT;
    if (msg == MOUSE_ABORT) return m_obj->web().count >= 2 ? CREATE_STOP : CREATE_ABORT;
    if (!vpt || msg != MOUSE_POINT) return CREATE_CONTINUE;
    // Points are kept relative to the first click, where the object sits.
    const Point3 q = vpt->SnapPoint(m, m, nullptr, SNAP_IN_PLANE);
    if (point == 0) {
        m_p0 = q;
        mat.SetTrans(m_p0);
        m_obj->set_centre(Point3());
    } else {
        m_obj->add_anchor(q - m_p0);
    }
    return CREATE_CONTINUE;
}

CreateCallBack g_create;

}  // namespace

CreateMouseCallBack* Vovede::GetCreateMouseCallBack() {
    g_create.set_obj(this);
    return &g_create;
}

}  // namespace vovede
