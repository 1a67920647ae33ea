// The host's programming interface as the plug-ins see it: plain C calls on
// opaque scene handles. Everything is called on the host's one thread.
// Pointers returned by the host stay owned by the host and are valid until
// the object they belong to changes or goes away.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tsxGNODE tsxGNODE;           // any node of the scene
typedef tsxGNODE tsxSOBJ;                   // a scene object
typedef tsxGNODE tsxPOLYHEDRON;             // a scene object of type tsxSOBJTYPE_POLYHEDRON

enum {
    tsxSOBJTYPE_POLYHEDRON = 201,
    tsxSOBJTYPE_GROUP = 202,
    tsxSOBJTYPE_LIGHT = 203,
    tsxSOBJTYPE_CAMERA = 204,
};

typedef struct CtsxVector3f {
    float x, y, z;
} CtsxVector3f;

// Affine transform: p' = m[r][0..2] . p + m[r][3] for rows r = 0..2.
typedef struct CtsxTxmx3f {
    float m[3][4];
} CtsxTxmx3f;

// One face: its corners in order (indices into the vertex array) and three
// of those corners, as positions in the corner list, that give the face
// normal n = normalise((a - b) x (c - b)) pointing out of the solid.
typedef struct tsxFACE {
    int nbrVxs;
    const int* vxs;
    int normCorners[3];
} tsxFACE;

// Version of the running host, e.g. 3, 2, 0 for 3.2.
void tsxGetTsVersionNbrs(int* major, int* minor, int* subminor);

// The selected object, or null.
tsxSOBJ* tsxGetCurrentSelection(void);
int tsxIsSobj(tsxGNODE* node);
int tsxSobjGetType(tsxSOBJ* sobj);

int tsxPolyhGetNbrFaces(tsxPOLYHEDRON* polyh);
const tsxFACE* tsxPolyhGetFaceptrArray(tsxPOLYHEDRON* polyh);
int tsxPolyhGetNbrVxs(tsxPOLYHEDRON* polyh);
const CtsxVector3f* tsxPolyhGetVxArray(tsxPOLYHEDRON* polyh); // object coordinates
void tsxPolyhGetVxTxmx(tsxPOLYHEDRON* polyh, CtsxTxmx3f* out);  // object to world
// out[i] = txmx applied to in[i] for count vectors; out may equal in.
void tsxTransformVecs3f(int count, CtsxVector3f* out, const CtsxVector3f* in, const CtsxTxmx3f* txmx);

// Vector helpers; each returns its first argument.
CtsxVector3f* tsxSubVec3f(CtsxVector3f* out, const CtsxVector3f* a, const CtsxVector3f* b);
CtsxVector3f* tsxAddVec3f(CtsxVector3f* out, const CtsxVector3f* a, const CtsxVector3f* b);
CtsxVector3f* tsxXProdVec3f(CtsxVector3f* out, const CtsxVector3f* a, const CtsxVector3f* b);
float tsxDProdVec3f(const CtsxVector3f* a, const CtsxVector3f* b);
// Normalises in place; a zero or non-finite vector becomes zero.
CtsxVector3f* tsxGetNormalized3f(CtsxVector3f* v);

// Scales the node uniformly: about its own origin (flag 1) or the world origin (flag 0).
void tsxGNodeScaleUniform(tsxGNODE* node, float factor, int flag);
// Asks the host to redraw the node.
void tsxGNodeDraw(tsxGNODE* node);

// What a plug-in exports (C linkage, default visibility):
//   int  tsxGetData(char* name_buffer_100_bytes, int host_value); 0 accepts, -1 refuses
//   int  tsxOnLeftClick(void);   returns 0
//   void tsxOnRightClick(void);
//   void tsxDeactivate(void);
#define TSX_NAME_BUFFER_SIZE 100

#ifdef __cplusplus
}
#endif
