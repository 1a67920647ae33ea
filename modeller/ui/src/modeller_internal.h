// Pieces shared by the frame's source files.
#pragma once

#include <string>

#include "gelvo/progress.h"
#include "gelvo/ui/modeller.h"

namespace gelvo::ui {

// Images of the scene tree's entries, in the order of its image list.
enum TreeImage {
    ImageSphere = 0, ImageSpline = 1, ImageGhostSphere = 2, ImageGhostSpline = 3, ImageGroup = 4, ImageMesh = 5,
    ImageFaces = 6, ImageVertices = 7
};

// The product's web page ("&Página Web de Gelvo 3D" and its help text).
inline constexpr const char* kWebAddress = "https://gelvo3d.example.org/";

// Menu "MENUPRINCIPAL" and the status-bar help text of each item.
std::unique_ptr<platform::Menu> build_main_menu();
const char* menu_help_text(int id);
const char* tooltip_text(int id);
const char* tool_prompt(int button_id);
// Status help of the scene tree's popup items (nullptr for other ids).
const char* popup_help_text(int id);

// Dialog templates of the progress dialogs.
platform::DialogTemplate making_mesh_dialog();
platform::DialogTemplate free_memory_dialog();
platform::DialogTemplate saving_file_dialog(const char* caption);
platform::DialogTemplate about_dialog();

// A progress sink backed by one of the progress dialogs.
class DialogProgress final : public ProgressSink {
public:
    DialogProgress(platform::Dialog* dialog, bool* cancel) : m_dialog(dialog), m_cancel(cancel) {}
    void set_title(std::string_view t) override;
    void set_text(std::string_view t) override;
    void set_detail(std::string_view t) override;
    void set_range(uint32_t r) override;
    void set_position(uint32_t p) override;
    void step() override;
    bool pump() override;
    void drop_message() override;

private:
    platform::ProgressBar* bar() const;
    platform::Dialog* m_dialog;
    bool* m_cancel;
};

// Dispatches pending messages (bounded, never waits).
void pump_messages();

// One number through a printf format, for the status bar ("R: %.0f").
std::string format_number(const char* format, double value);

// Text of a Windows-1252 record name for display.
std::string display_name(const char* cp1252);

}  // namespace gelvo::ui
