// The tsx calls over the scene. Every call accepts a null or stale handle
// and then does nothing (or returns 0 / null).
#include <cmath>

#include "scene.h"

using tshost::is_node;
using tshost::scene;

namespace {

// Gate for the polyhedron calls below: a group, another object type or a stale handle yields null
// here, so those calls answer 0 or null instead of touching the node's arrays.
tsxGNODE* polyhedron(tsxGNODE* node) {
    return is_node(node) && node->type == tsxSOBJTYPE_POLYHEDRON ? node : nullptr;
}

} // namespace

extern "C" {

// Each out-pointer is optional, so a caller may pass null for the parts it does not need.
void tsxGetTsVersionNbrs(int* major, int* minor, int* subminor) {
    const tshost::Version v = scene().version;
    if (major)
        *major = v.major;
    if (minor)
        *minor = v.minor;
    if (subminor)
        *subminor = v.subminor;
}

// Returns the stored pointer as it is, which is null when nothing is selected.
tsxSOBJ* tsxGetCurrentSelection(void) { return scene().selection; }

// Groups are nodes but not scene objects, so they answer 0 even though is_node holds.
int tsxIsSobj(tsxGNODE* node) { return is_node(node) && node->type != tsxSOBJTYPE_GROUP; }

int tsxSobjGetType(tsxSOBJ* sobj) { return is_node(sobj) ? sobj->type : 0; }

int tsxPolyhGetNbrFaces(tsxPOLYHEDRON* p) { return polyhedron(p) ? int(p->faces.size()) : 0; }

// The pointer stays valid only while the node lives and its faces vector is not resized; each
// face's corner indices point into the node's corners storage.
const tsxFACE* tsxPolyhGetFaceptrArray(tsxPOLYHEDRON* p) { return polyhedron(p) ? p->faces.data() : nullptr; }

int tsxPolyhGetNbrVxs(tsxPOLYHEDRON* p) { return polyhedron(p) ? int(p->vxs.size()) : 0; }

const CtsxVector3f* tsxPolyhGetVxArray(tsxPOLYHEDRON* p) { return polyhedron(p) ? p->vxs.data() : nullptr; }

void tsxPolyhGetVxTxmx(tsxPOLYHEDRON* p, CtsxTxmx3f* out) {
    if (polyhedron(p) && out)
        *out = tshost::vertex_txmx(*p);
}

// Applies a 3x4 affine matrix: output coordinate r is m[r][0..2] dotted with v plus m[r][3]; e.g.
// identity with m[0][3] = 2 maps (1,1,1) to (3,1,1). Copying in[i] first lets out and in be the
// same array, and a count of 0 or less writes nothing.
void tsxTransformVecs3f(int count, CtsxVector3f* out, const CtsxVector3f* in, const CtsxTxmx3f* t) {
    if (!out || !in || !t)
        return;
    for (int i = 0; i < count; ++i) {
        const CtsxVector3f v = in[i];
        out[i].x = t->m[0][0] * v.x + t->m[0][1] * v.y + t->m[0][2] * v.z + t->m[0][3];
        out[i].y = t->m[1][0] * v.x + t->m[1][1] * v.y + t->m[1][2] * v.z + t->m[1][3];
        out[i].z = t->m[2][0] * v.x + t->m[2][1] * v.y + t->m[2][2] * v.z + t->m[2][3];
    }
}

// Both inputs are read before out is written, so out may alias a or b.
CtsxVector3f* tsxSubVec3f(CtsxVector3f* out, const CtsxVector3f* a, const CtsxVector3f* b) {
    *out = CtsxVector3f{a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}

CtsxVector3f* tsxAddVec3f(CtsxVector3f* out, const CtsxVector3f* a, const CtsxVector3f* b) {
    *out = CtsxVector3f{a->x + b->x, a->y + b->y, a->z + b->z};
    return out;
}

// Right-handed cross product: x cross y gives (0,0,1).
CtsxVector3f* tsxXProdVec3f(CtsxVector3f* out, const CtsxVector3f* a, const CtsxVector3f* b) {
    *out = CtsxVector3f{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

float tsxDProdVec3f(const CtsxVector3f* a, const CtsxVector3f* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

CtsxVector3f* tsxGetNormalized3f(CtsxVector3f* v) {
    // The length is summed in double so squares of large floats do not overflow; a zero, NaN or
    // infinite length makes v the zero vector instead of dividing.
    double len = std::sqrt(double(v->x) * v->x + double(v->y) * v->y + double(v->z) * v->z);
    if (!(len > 0) || !std::isfinite(len))
        *v = CtsxVector3f{0, 0, 0};
    else
        *v = CtsxVector3f{float(v->x / len), float(v->y / len), float(v->z / len)};
    return v;
}

// Zero, negative or non-finite factors leave the node unchanged. The factor multiplies into the
// stored scale; with flag 0 the translation grows by it too, and any other flag keeps the
// translation, e.g. factor 2 with flag 1 doubles scale only.
void tsxGNodeScaleUniform(tsxGNODE* node, float factor, int flag) {
    if (!is_node(node) || !(factor > 0) || !std::isfinite(factor))
        return;
    node->scale *= factor;
    if (flag == 0)
        node->translate = CtsxVector3f{node->translate.x * factor, node->translate.y * factor,
                                       node->translate.z * factor};
}

void tsxGNodeDraw(tsxGNODE* node) {
    if (!is_node(node))
        return;
    // The count rises on every draw request, whether or not a redraw callback is set.
    ++scene().redraws;
    if (scene().redraw)
        scene().redraw(node);
}

} // extern "C"
