/*
 * Wraps one dlopen handle and the four tsx exports found in it. load resolves the exports and asks
 * the plug-in for its name; only a plug-in that accepts the host stays loaded. The click and
 * deactivate calls do nothing while no handle is held. The destructor unloads the library, so the
 * object's lifetime bounds every call into the plug-in.
 */
#include "plugin_loader.h"

#include <dlfcn.h>

#include "tsx/tsxapi.h"

namespace tshost {

namespace {

template <class F> bool find(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

} // namespace

LoadedPlugin::~LoadedPlugin() { unload(); }

void LoadedPlugin::unload() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

bool LoadedPlugin::load(const std::string& path, int host_value) {
    // Unloading first makes a second load replace the earlier library instead of leaking its
    // handle.
    unload();
    // RTLD_NOW resolves all of the library's symbols now, so a missing host call makes the load
    // fail here rather than at the first click.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* e = dlerror();
        m_error = e ? e : "cannot load " + path;
        return false;
    }
    if (!find(m_handle, "tsxGetData", m_get_data) || !find(m_handle, "tsxOnLeftClick", m_left) ||
        !find(m_handle, "tsxOnRightClick", m_right) || !find(m_handle, "tsxDeactivate", m_deactivate)) {
        m_error = path + " lacks a tsx entry point";
        unload();
        return false;
    }
    char name[TSX_NAME_BUFFER_SIZE] = {};
    if (m_get_data(name, host_value) != 0) {
        m_error = path + " refused this host";
        unload();
        return false;
    }
    // The buffer starts zeroed and its last byte is forced to zero, so a plug-in that fills all
    // 100 bytes still yields a name of at most 99 characters.
    name[TSX_NAME_BUFFER_SIZE - 1] = '\0';
    m_name = name;
    return true;
}

void LoadedPlugin::left_click() {
    if (m_handle)
        m_left();
}

void LoadedPlugin::right_click() {
    if (m_handle)
        m_right();
}

void LoadedPlugin::deactivate() {
    if (m_handle)
        m_deactivate();
}

} // namespace tshost
