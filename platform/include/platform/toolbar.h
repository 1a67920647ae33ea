// Toolbar of image buttons taken from one image strip, with check buttons and tooltips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace platform {

enum class ToolStyle { Button, Check, Separator };

struct ToolButton {
    int id = 0;
    int image = 0; // index into the strip
    ToolStyle style = ToolStyle::Button;
    bool pressed = false;
    bool enabled = true;
};

class ToolBar : public Window {
public:
    // The strip holds image_size.width x image_size.height images side by side.
    void set_images(const Bitmap& strip, Size image_size);
    void add_button(int id, int image, ToolStyle style = ToolStyle::Button, bool pressed = false);
    void add_separator();
    void set_pressed(int id, bool pressed);
    bool is_pressed(int id) const;
    void set_button_enabled(int id, bool enabled);
    bool is_button_enabled(int id) const;
    void set_flat(bool flat);
    bool flat() const { return m_flat; }
    const std::vector<ToolButton>& buttons() const { return m_buttons; }
    Rect button_rect(int id) const;  // client coordinates; empty when absent
    int button_at(Point p) const;     // id, or 0
    int height() const;               // wanted height
    void fit_to_parent();             // spans the parent's top edge (forward parent Size here too)

    void user_click(int id); // toggles a check button, posts Command(id) to the parent
    // Asks the parent for the tooltip (Notify NeedToolTip) and returns it.
    std::string tooltip_for(int id);

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    explicit ToolBar(const WindowDesc& desc);
    std::intptr_t on_message(Message& message) override;
    void paint(Bitmap& surface) override;
    void hover(int id);
    std::vector<ToolButton> m_buttons;
    std::unique_ptr<Bitmap> m_strip;
    Size m_image_size{16, 15};
    bool m_flat = false;
    int m_hot = 0;
    int m_down = 0;
    std::uint32_t m_hover_since = 0;
    Window* m_tip = nullptr;
};

class StatusBar : public Window {
public:
    // Right edges of the parts in client coordinates; -1 reaches the right end.
    void set_parts(std::vector<int> right_edges);
    const std::vector<int>& parts() const { return m_parts; }
    void set_part_text(int part, std::string text); // logged for tests
    const std::string& part_text(int part) const;
    int height() const;
    void fit_to_parent(); // spans the parent's bottom edge

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    explicit StatusBar(const WindowDesc& desc);
    std::intptr_t on_message(Message& message) override;
    void paint(Bitmap& surface) override;
    std::vector<int> m_parts{-1};
    std::vector<std::string> m_texts{""};
};

// Shows a tooltip window with text near a screen point; hide_tooltip() removes it.
void show_tooltip(const std::string& text, Point screen);
void hide_tooltip();
// Whether a tooltip window is up.
bool tooltip_shown();

} // namespace platform
