// Loading a tsx plug-in library and calling its entry points.
#pragma once

#include <string>

namespace tshost {

class LoadedPlugin {
public:
    LoadedPlugin() = default;
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    ~LoadedPlugin();

    // Opens the library, finds the four exports and asks it for its name.
    // On failure returns false with error set; a plug-in that refuses the
    // host (tsxGetData returning non-zero) is unloaded again.
    bool load(const std::string& path, int host_value);
    const std::string& name() const { return m_name; }
    const std::string& error() const { return m_error; }
    bool loaded() const { return m_handle != nullptr; }

    void left_click();
    void right_click();
    void deactivate();

private:
    void unload();
    void* m_handle = nullptr;
    int (*m_get_data)(char*, int) = nullptr;
    int (*m_left)() = nullptr;
    void (*m_right)() = nullptr;
    void (*m_deactivate)() = nullptr;
    std::string m_name;
    std::string m_error;
};

} // namespace tshost
