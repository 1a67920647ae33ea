// Test helpers: load a built plug-in library, register its classes as the
// host does, and make instances by class name.
#pragma once

#include <dlfcn.h>

#include <string>

#include "qvsdk/classdesc.h"
#include "qvsdk/reference.h"

namespace plugin_test {

using ClassDescFn = ClassDesc* (*)(int);
using NumberFn = int (*)();

// Opens QV_PLUGIN_DIR/file once and registers its classes; the handle.
inline void* load(const std::string& file) {
    const std::string path = std::string(QV_PLUGIN_DIR) + "/" + file;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return nullptr;
    auto n = reinterpret_cast<NumberFn>(dlsym(h, "LibNumberClasses"));
    auto cd = reinterpret_cast<ClassDescFn>(dlsym(h, "LibClassDesc"));
    for (int i = 0; n && cd && i < n(); ++i) ClassDirectory::instance().add(cd(i), path);
    return h;
}

// A new instance of the named class (loading the library first).
template <class T> T* make(const std::string& file, const std::string& name, BOOL loading = FALSE) {
    load(file);
    ClassDesc* d = ClassDirectory::instance().find(name);
    return d ? dynamic_cast<T*>(d->Create(loading)) : nullptr;
}

// Holds targets by reference for a test's lifetime, freeing them after.
class Holder : public ReferenceMaker {
public:
    ~Holder() override { DeleteAllRefsFromMe(); }
    template <class T> T* hold(T* t) {
        m_refs.push_back(nullptr);
        ReplaceReference(int(m_refs.size() - 1), t);
        return t;
    }
    int NumRefs() override { return int(m_refs.size()); }
    ReferenceTarget* GetReference(int i) override { return m_refs[size_t(i)]; }
    void SetReference(int i, ReferenceTarget* r) override { m_refs[size_t(i)] = r; }

private:
    std::vector<ReferenceTarget*> m_refs;
};

}  // namespace plugin_test
