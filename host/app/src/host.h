// The stand-in host: loaded plug-ins, the scene, time, and the operations
// the command line and the scene script drive.
#pragma once

#include <string>
#include <vector>

#include "plugin_loader.h"
#include "qvsdk/params.h"
#include "qvsdk/texture.h"
#include "scene.h"
#include "scene_file.h"
#include "scene_interface.h"

namespace qvhost {

class Host {
public:
    explicit Host(const std::string& plugin_dir);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const LoadReport& plugins() const { return m_report; }
    // Loads one more library; false with a message in plugins().messages.
    bool load_library(const std::string& path) { return qvhost::load_library(path, m_report); }
    Scene& scene() { return m_scene; }
    SceneInterface& core() { return m_core; }
    SceneTimes times();
    void set_times(const SceneTimes& t);

    // A new instance of the class with this name (not yet held), or null
    // with err set.
    ReferenceTarget* create(const std::string& class_name, std::string& err);
    // "name" or "name/ref/ref..." through references of scene items.
    ReferenceTarget* resolve(const std::string& path) const;

    // Sets block parameter id from text ("1.5", "3", "r,g,b").
    bool set_param(ReferenceTarget* t, DWORD id, const std::string& value, TimeValue time, std::string& err);

    // One object edited at a time: its panels are open in the interface.
    void begin_edit(Animatable* a, ULONG flags = 0);
    void end_edit();
    Animatable* editing() const { return m_editing; }
    // The open pages as JSON.
    std::string panels_json() const;

    // The scene's lights (texture renders and samples use them); emptied by
    // reset.
    std::vector<LightDesc>& lights() { return m_lights; }

    // Replaces the scene.
    std::string save(const std::string& path);
    std::string load(const std::string& path, LoadResult& result);
    void reset();

private:
    LoadReport m_report;
    Scene m_scene;
    SceneInterface m_core{m_scene};  // installed while the host lives
    Animatable* m_editing = nullptr;
    std::vector<LightDesc> m_lights;
};

// The first parameter block among the references of t.
IParamBlock* block_of(ReferenceTarget* t);
bool parse_point(const std::string& s, Point3& p);
bool parse_number(const std::string& s, double& v);

}  // namespace qvhost
