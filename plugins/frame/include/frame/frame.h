// The common source set of every plug-in library: library entry and the
// once-initialisation of controls, class-descriptor defaults, the shared
// editing pattern (class-wide parameter map and About page) and clone.
// Parameter tables: param_table.h; the exports: library.h.
#pragma once

#include <exception>
#include <new>

#include "qvsdk/assert.h"
#include "qvsdk/classdesc.h"
#include "qvsdk/interface.h"
#include "qvsdk/object.h"
#include "qvsdk/panels.h"
#include "qvsdk/params.h"
#include "frame/param_table.h"

// Marks the library's exported entry functions (everything else is local).
#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace frame {

// The library's instance handle, stored on every entry call.
HINSTANCE instance();

enum class CommonControls { No, Yes };

// The library entry: stores the handle; the first call initialises the host's
// custom controls (and the platform's common controls when asked). Always 1.
int library_entry(HINSTANCE inst, CommonControls common);

// Runs f and turns any exception into fallback: nothing crosses the boundary.
template <class F, class R> R guard(F&& f, R fallback) noexcept {
    try {
        return f();
    } catch (...) {
        return fallback;
    }
}

// Creates T, or null when memory (or anything else) fails.
template <class T, class... A> T* create(A&&... args) noexcept {
    try {
        return new T(std::forward<A>(args)...);
    } catch (...) {
        return nullptr;
    }
}

// Descriptor with the answers every plug-in of the collection gives.
class ClassDescDefaults : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    int BeginCreate(Interface*) override { return 0; }
    int EndCreate(Interface*) override { return 0; }
    BOOL OkToCreate(Interface*) override { return TRUE; }
    BOOL HasClassParams() override { return FALSE; }
    void EditClassParams(Window*) override {}
    void ResetClassParams(BOOL) override {}
};

// The class-wide editing state of one class: one parameter map and one
// About page, so one object of the class is edited at a time.
class EditPanels {
public:
    struct Layout {
        const Params* params;  // bindings and page
        const DialogTemplate* about;
        DWORD about_flags;
    };
    explicit EditPanels(const Layout& layout) : m_layout(layout) {}
    // After the base class's begin-edit.
    void begin(Interface* ip, IParamBlock* pb);
    // After the base class's end-edit.
    void end(Interface* ip);
    IParamMap* map() const { return m_map; }
    HWND about() const { return m_about; }

private:
    Layout m_layout;
    IParamMap* m_map = nullptr;
    HWND m_about = nullptr;
};

// The About page procedure: 1 to init, command and destroy, 0 otherwise.
INT_PTR about_proc(HWND, UINT msg, WPARAM, LPARAM);

// Clone of a SimpleObject-like class: a new T with a clone of the block as
// reference 0 and its cached geometry invalid.
template <class T> T* clone_simple(T* from, RemapDir& remap) {
    T* c = create<T>();
    if (!c) return nullptr;
    c->ReplaceReference(0, remap.CloneRef(from->pblock));
    c->ivalid.SetEmpty();
    return c;
}

}  // namespace frame
