// Drawing the scene and the mesh into the four panes of one off-screen OpenGL
// render target, with frames, labels and axis tripods painted over it, a saved
// copy for fast overlay redraws during drags, and the copy to the window.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gelvo/scene.h"
#include "gelvo/ui/views.h"
#include "platform/bitmap.h"
#include "platform/gl_render_target.h"

namespace gelvo::ui {

// The Gelspline editing overlay being shown, if any.
enum class SplineOverlay { None, Radius, MovePoint, Creating };

// What the drawing needs to know of the frame's interaction state.
struct DrawOptions {
    bool show_mesh_always = false;
    bool show_bounding_cube = false;
    const SceneObject* selected = nullptr;  // the object the current tool acts on
    SplineOverlay overlay = SplineOverlay::None;
    const SceneObject* overlay_spline = nullptr;
    gelvo::Vec3 rubber_end{};  // mouse point while a Gelspline is being created
    int radius_sample = -1;     // sample whose radius indicator is shown
    bool view_drag = false;     // a pan, rotate or zoom-region drag is running
    bool use_mesh = true;       // false: draw the objects as if there were no mesh
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    // Makes (or remakes at a new size) the render target and sets the fixed
    // GL state. False when no context or bitmap could be had.
    bool create(int width, int height);
    bool valid() const { return m_target.valid(); }
    platform::Bitmap& image() { return m_target.color(); }
    const platform::Bitmap& image() const { return m_target.color(); }
    const platform::Bitmap& saved_image() const { return m_saved; }

    // Called by present(): copy the scene image to the window.
    std::function<void()> on_present;
    // Draws the background picture of a pane, if any (set by the background module).
    std::function<void(const Scene&, const Views&, int pane)> on_background;

    // The one entry point after every change.
    void redraw(const Scene& scene, Views& views, const DrawOptions& opt, bool active_only, bool skip_selected,
                bool overlay);
    // Restores the saved image and draws only the selected object (phase 1:
    // with its editing overlay), then presents.
    void overlay_refresh(const Scene& scene, Views& views, const DrawOptions& opt, bool active_only, int phase);
    void draw_mesh(const Scene& scene, Views& views, bool active_only);
    void draw_frames(const Views& views);
    // Copies the scene image into the saved image (the whole image, or one rectangle).
    void save_image(const Rect* only = nullptr);
    void restore_image(const Rect* only = nullptr);
    void clear_black();
    void present();
    // Makes the target's context current (for picking).
    bool make_current() { return m_target.make_current(); }

private:
    struct MeshArrays;
    void clear_pane(const Rect& drawing, unsigned gl_buffers);  // depth and/or colour bits
    void begin_pane(const Scene& scene, const Views& views, int pane, bool mesh_shown);
    void set_camera(const Views& views, int pane);
    void draw_objects(const Scene& scene, const Pane& pane, const DrawOptions& opt, bool skip_selected,
                      bool only_selected);
    void draw_cube(const Scene& scene);
    void draw_spline_overlay(const DrawOptions& opt);
    void draw_mesh_in_pane(const Scene& scene, const Pane& pane);
    void draw_mesh_wire(const GeneratedMesh& mesh, const Pane& pane);
    void draw_mesh_triangles(const GeneratedMesh& mesh, const Pane& pane, const std::vector<GLuint>& corners);
    void paint_pane_decor(const Views& views, int first, int end);
    void draw_label_and_tripod(const Pane& pane);

    // Puts an area of the saved image back into the picture.
    void copy_saved(const Rect& area);
    // The picture changed by other means: the overlay's areas are forgotten;
    // `saved_matches` tells whether it is the saved image again.
    void forget_overlay(bool saved_matches);

    platform::GlRenderTarget m_target;
    bool m_saved_matches = false;                         // picture = saved image + m_overlay_drawn
    std::array<std::optional<Rect>, 4> m_overlay_drawn;  // per pane, what the last overlay frame drew
    SceneBox m_drawn;  // what the current redraw can draw: its depth planes fit around it
    platform::Bitmap m_saved;
    std::unique_ptr<MeshArrays> m_mesh;
};

}  // namespace gelvo::ui
