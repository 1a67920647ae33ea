// A library described once: its description, entry behaviour and classes,
// each class by one row (name, category, kinds, ids, visibility, factory and
// parameter table). QV_LIBRARY makes the four exports and the entry from it.
#pragma once

#include "frame/frame.h"

namespace frame {

struct ClassInfo {
    const char* name;
    const char* category;
    SClass_ID super;
    Class_ID id;
    bool is_public;
    Animatable* (*create)(BOOL loading);
    const ParamTable* params;  // null for classes without a block
};

// The descriptor of one ClassInfo row, with the collection's usual answers.
class TableClassDesc : public ClassDescDefaults {
public:
    explicit constexpr TableClassDesc(const ClassInfo& info) : m_info(info) {}
    int IsPublic() override { return m_info.is_public ? 1 : 0; }
    Animatable* Create(BOOL loading) override {
        return guard([&] { return m_info.create(loading); }, static_cast<Animatable*>(nullptr));
    }
    const TCHAR* ClassName() override { return m_info.name; }
    SClass_ID SuperClassID() override { return m_info.super; }
    Class_ID ClassID() override { return m_info.id; }
    const TCHAR* Category() override { return m_info.category; }
    const ParamTable* GetParamTable() override { return m_info.params; }

private:
    const ClassInfo& m_info;
};

// Creates T for a ClassInfo row (null on failure).
template <class T> Animatable* make(BOOL) { return create<T>(); }
template <class T> Animatable* make_loading(BOOL loading) { return create<T>(loading); }

struct Library {
    const char* description;
    CommonControls common;
    ClassDesc* const* classes;
    int count;
};

inline ClassDesc* class_desc(const Library& lib, int i) { return i >= 0 && i < lib.count ? lib.classes[i] : nullptr; }

}  // namespace frame

// A library description followed by where to read more about the library.
#define QV_DESCRIPTION_MORE(text) text " (more in plugins/README.md)"

// The four exports and the library entry of the Library object `lib`.
#define QV_LIBRARY(lib)                                                                              \
    namespace {                                                                                      \
    int g_qv_anchor;                                                                                 \
    __attribute__((constructor)) void qv_on_load() { frame::library_entry(&g_qv_anchor, (lib).common); } \
    }                                                                                                \
    QV_EXPORT const TCHAR* LibDescription() { return (lib).description; }                           \
    QV_EXPORT int LibNumberClasses() { return (lib).count; }                                         \
    QV_EXPORT ClassDesc* LibClassDesc(int i) { return frame::class_desc((lib), i); }                 \
    QV_EXPORT ULONG LibVersion() { return VERSION_QVSUITE; }
