/*
 * A registry of class descriptors, keyed by superclass id and class id together. The singleton
 * starts with the host's own descriptors under an empty library name. Other descriptors are added
 * with a library name so that remove_library can drop them as a group. CreateInstance looks up a
 * descriptor and asks it to create an object.
 */
#include "qvsdk/classdesc.h"

#include <algorithm>

#include "host_class.h"
#include "qvsdk/reference.h"

ClassDirectory::ClassDirectory() {
    for (ClassDesc* d : {paramblock_desc(), float_ctrl_desc(), point3_ctrl_desc(), position_ctrl_desc(),
                         xyzgen_desc(), texout_desc(), line_shape_desc(), circle_shape_desc(), triobject_desc(),
                         spline_shape_desc(), dummy_desc(), path_ctrl_desc()})
        add(d, "");
}

ClassDirectory& ClassDirectory::instance() {
    static ClassDirectory dir;
    return dir;
}

bool ClassDirectory::add(ClassDesc* desc, const std::string& library) {
    // A null descriptor, or a repeat of an already registered id pair, is refused, so the first
    // registration wins.
    if (!desc || find(desc->SuperClassID(), desc->ClassID())) return false;
    m_entries.push_back({desc, library});
    return true;
}

void ClassDirectory::remove_library(const std::string& library) {
    // An empty library name matches nothing, so entries registered with "" cannot be removed this
    // way.
    std::erase_if(m_entries, [&](const ClassEntry& e) { return !library.empty() && e.library == library; });
}

ClassDesc* ClassDirectory::find(SClass_ID sclass, Class_ID cid) const {
    for (const auto& e : m_entries)
        if (e.desc->SuperClassID() == sclass && e.desc->ClassID() == cid) return e.desc;
    return nullptr;
}

ClassDesc* ClassDirectory::find(const std::string& name) const {
    // Names are not kept unique, so the first entry with a matching name wins.
    for (const auto& e : m_entries)
        if (name == e.desc->ClassName()) return e.desc;
    return nullptr;
}

Animatable* CreateInstance(SClass_ID sclass, Class_ID cid) {
    ClassDesc* d = ClassDirectory::instance().find(sclass, cid);
    // Returns null when no descriptor has this id pair.
    return d ? d->Create(FALSE) : nullptr;
}
