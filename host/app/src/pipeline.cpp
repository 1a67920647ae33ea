// The object pipeline: a node's object evaluated at a time, then converted
// to each modifier's input type and modified, bottom to top.
#include "scene.h"

namespace qvhost {
namespace {

// True when obj already is what a modifier taking `type` works on.
bool fits(Object* obj, Class_ID type) {
    if (type == defObjectClassID) return obj->IsDeformable() != 0;
    if (type == genericShapeClassID) return obj->ClassID() == splineShapeClassID;
    return obj->ClassID() == type;
}

}  // namespace

Object* evaluate_pipeline(Object* obj, const std::vector<Modifier*>& mods, std::vector<ModContext>& contexts,
                          INode* node, TimeValue t, Interval& valid) {
    ObjectState os = obj->Eval(t);
    if (!os.obj) return nullptr;
    valid &= os.obj->ObjectValidity(t);
    Object* own = nullptr;  // the pipeline's copy, once one is made
    for (size_t i = 0; i < mods.size() && i < contexts.size(); ++i) {
        Modifier* mod = mods[i];
        if (!mod || !mod->IsEnabled()) continue;
        const Class_ID type = mod->InputType();
        // The object below is never changed: a modifier works on a copy.
        if (!own || !fits(own, type)) {
            Object* conv = os.obj->CanConvertToType(type) ? os.obj->ConvertToType(t, type) : nullptr;
            if (!conv) continue;  // this modifier cannot take the object
            if (own) own->DeleteThis();
            own = conv;
            os.obj = own;
        }
        mod->ModifyObject(t, contexts[i], &os, node);
        if (os.obj != own) os.obj = own;  // the pipeline keeps its own object
        valid &= mod->LocalValidity(t);
    }
    if (own) valid &= own->ChannelsValidity();
    return own;
}

}  // namespace qvhost
