// The window mode's viewport: the scene's meshes, shapes and nodes drawn
// with OpenGL into the platform's render target, seen by an orbiting
// camera, and screen points mapped onto the construction plane z = 0.
#pragma once

#include <platform/gl_render_target.h>

#include "qvsdk/graphics_window.h"
#include "qvsdk/object.h"
#include "scene.h"

namespace qvhost {

enum class ShadeMode { Wire, Smooth };

struct Camera {
    float yaw = 0.6f, pitch = 1.0f;  // radians: turn about z, tilt from the vertical
    float distance = 120.0f;
    Point3 target;
};

class Viewport {
public:
    // Draws the scene at t into a width x height picture; false when the
    // render target cannot be made (error() says why).
    bool render(Scene& scene, TimeValue t, int width, int height);
    const platform::Bitmap& picture() const { return m_gl.color(); }
    const std::string& error() const { return m_gl.error(); }

    // The point of the plane z = 0 under a pixel of the last picture (the
    // camera's target when the ray misses the plane).
    Point3 plane_point(int x, int y) const;
    Camera& camera() { return m_camera; }
    // The node drawn nearest to a pixel of the last picture (within a few
    // pixels of one of its points), or null.
    Node* pick(Scene& scene, TimeValue t, int x, int y) const;
    ShadeMode mode = ShadeMode::Smooth;
    // Faces drawn by the last render.
    long faces_drawn() const { return m_faces; }

private:
    void setup_camera(int width, int height);
    void draw_grid();
    void draw_node(Node* n, TimeValue t);
    void draw_mesh(const Mesh& mesh, bool selected);

    platform::GlRenderTarget m_gl;
    Camera m_camera;
    double m_model[16] = {}, m_proj[16] = {};
    int m_view[4] = {};
    long m_faces = 0;
};

// Creation as the viewport sees it: screen points through the camera.
class CameraView : public ViewExp {
public:
    explicit CameraView(const Viewport& v) : m_view(v) {}
    Point3 SnapPoint(IPoint2 in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0) override;

private:
    const Viewport& m_view;
};

// The active viewport the host offers plug-ins: creation through the camera
// and the picture of the scene at the current time, drawn when asked for.
class ActiveViewport : public CameraView, public GraphicsWindow {
public:
    ActiveViewport(Viewport& v, Scene& scene, int width, int height)
        : CameraView(v), m_viewport(v), m_scene(scene), m_width(width), m_height(height) {}
    GraphicsWindow* getGW() override { return this; }
    int getWinSizeX() override { return m_width; }
    int getWinSizeY() override { return m_height; }
    BOOL getDIB(void* buffer, int* size) override;
    void set_size(int width, int height) { m_width = width, m_height = height; }

private:
    Viewport& m_viewport;
    Scene& m_scene;
    int m_width, m_height;
};

}  // namespace qvhost
