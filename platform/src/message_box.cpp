// Message boxes: scripted under headless, a real modal dialog otherwise.
#include "platform/message_box.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/font.h"
#include "platform/headless.h"
#include "platform/painter.h"

namespace platform {

namespace {

// A process-wide setting that only changes button captions. Boxes built after set_box_language
// pick up the new language.
BoxLanguage g_language = BoxLanguage::Spanish;

struct BoxButton {
    int id;
    const char* text;
};

// The first button becomes the default button in real_box. An enum value outside the switch falls
// back to a single OK.
std::vector<BoxButton> buttons_of(Buttons b) {
    auto button = [](int id) { return BoxButton{id, box_button_text(id)}; };
    switch (b) {
    case Buttons::Ok: return {button(IdOk)};
    case Buttons::OkCancel: return {button(IdOk), button(IdCancel)};
    case Buttons::YesNo: return {button(IdYes), button(IdNo)};
    case Buttons::YesNoCancel: return {button(IdYes), button(IdNo), button(IdCancel)};
    case Buttons::RetryCancel: return {button(IdRetry), button(IdCancel)};
    }
    return {button(IdOk)};
}

// What closing the box (Escape, close box) answers.
int close_answer(Buttons b) {
    // Only OkCancel, YesNoCancel and RetryCancel have a Cancel button matching the default
    // branch's answer.
    switch (b) {
    case Buttons::Ok: return IdOk;
    case Buttons::YesNo: return IdNo;
    default: return IdCancel;
    }
}

bool is_answer_of(Buttons b, int answer) {
    auto list = buttons_of(b);
    return std::any_of(list.begin(), list.end(), [&](const BoxButton& x) { return x.id == answer; });
}

// Draws the icon: a round sign with a letter, or a triangle for warnings.
Bitmap icon_bitmap(Icon icon) {
    Bitmap b;
    b.create(32, 32, PixelFormat::Bgra32);
    b.fill(sys_colors::face.to_pixel());
    Painter p(b);
    Color fill = icon == Icon::Error ? Color::rgb(255, 0, 0)
                 : icon == Icon::Warning ? Color::rgb(255, 255, 0)
                                         : Color::rgb(255, 255, 255);
    const char* letter = icon == Icon::Error ? "X" : icon == Icon::Warning ? "!" : icon == Icon::Question ? "?" : "i";
    // Warning triangle: rows 2 to 29, half-width (y-2)*15/28, which at y=29 lets |x-16| reach 14.
    // Other icons are a disc of radius 14 centred at (16,16).
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside;
            if (icon == Icon::Warning)
                inside = y >= 2 && y < 30 && std::abs(x - 16) * 28 <= (y - 2) * 15;
            else
                inside = (x - 16) * (x - 16) + (y - 16) * (y - 16) <= 14 * 14;
            if (inside)
                p.set_pixel({x, y}, fill);
        }
    Color ink = icon == Icon::Error ? colors::white : icon == Icon::Warning ? colors::black : Color::rgb(0, 0, 255);
    const Font& bold = Font::ui(FontWeight::Bold);
    // The letter is drawn twice, one pixel apart horizontally, to thicken it.
    for (int d = 0; d < 2; ++d)
        p.draw_text_in(Rect{d, icon == Icon::Warning ? 6 : 2, 32 + d, 32}, letter, bold, ink, HAlign::Center);
    return b;
}

int real_box(Window* owner, const std::string& text, const std::string& caption, Buttons buttons, Icon icon) {
    const Font& f = Font::ui();
    auto list = buttons_of(buttons);
    int icon_w = icon == Icon::None ? 0 : 32 + 16;
    // The wrap width is clamped to 120..420. Text measuring 600 wraps at 420, and the box then
    // uses the widest wrapped line rather than 420.
    int text_w = std::clamp(f.text_width(text), 120, 420);
    auto lines = f.wrap(text, text_w);
    int widest = 0;
    for (auto& l : lines)
        widest = std::max(widest, f.text_width(l));
    int text_h = int(lines.size()) * f.line_height();
    // Buttons are 75 wide with 7-pixel gaps, so three buttons span 3*82-7=239.
    int buttons_w = int(list.size()) * 82 - 7;
    // Wide enough for the caption too, which is never cut.
    int caption_w = Font::ui(FontWeight::Bold).text_width(caption) + 2 * 3 + 4 + 16 + 2 + 8;
    int w = std::max({icon_w + widest + 40, buttons_w + 40, caption_w});
    int body_h = std::max(text_h, icon == Icon::None ? 0 : 32);
    DialogTemplate t;
    t.caption = caption;
    // 18 above the body, 20 below it, a 23-high button row and 12 under it. That puts the buttons
    // at height-35.
    t.size = {w, 18 + body_h + 20 + 23 + 12};
    if (icon != Icon::None)
        t.controls.push_back({ControlKind::Picture, 0x7F00, "", Rect::from_xywh(14, 14, 32, 32)});
    t.controls.push_back({ControlKind::Static, 0xFFFF, text,
                          Rect::from_xywh(14 + icon_w, 18 + std::max(0, (body_h - text_h) / 2), widest + 8, text_h)});
    int x = (w - buttons_w) / 2;
    for (size_t i = 0; i < list.size(); ++i, x += 82)
        t.controls.push_back({i == 0 ? ControlKind::DefaultButton : ControlKind::Button, list[i].id, list[i].text,
                              Rect::from_xywh(x, t.size.height - 35, 75, 23)});
    int answer = dialog_box(owner, t, [&](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::InitDialog && icon != Icon::None)
            d.item_as<Static>(0x7F00)->set_bitmap(icon_bitmap(icon));
        if (m.kind == MessageKind::Command) {
            // Escape and the close box arrive as IdCancel. In a box without Cancel they map to the
            // close answer, so YesNo ends with IdNo. Commands that match no button are swallowed
            // without closing.
            int id = m.id == IdCancel && !is_answer_of(buttons, IdCancel) ? close_answer(buttons) : m.id;
            if (is_answer_of(buttons, id))
                end_dialog(&d, id);
            return 1;
        }
        return 0;
    });
    // A negative dialog result is turned into the close answer.
    return answer < 0 ? close_answer(buttons) : answer;
}

} // namespace

void set_box_language(BoxLanguage language) { g_language = language; }
BoxLanguage box_language() { return g_language; }

// IdNo reads the same in both languages. Any unlisted id, IdOk included, gets the OK caption.
const char* box_button_text(int answer) {
    const bool english = g_language == BoxLanguage::English;
    switch (answer) {
    case IdCancel: return english ? "Cancel" : "Cancelar";
    case IdYes: return english ? "&Yes" : "&Sí";
    case IdNo: return "&No";
    case IdRetry: return english ? "&Retry" : "&Reintentar";
    default: return english ? "OK" : "Aceptar";
    }
}

int message_box(Window* owner, const std::string& text, const std::string& caption, Buttons buttons, Icon icon) {
    if (backend() == BackendKind::Headless) {
        headless::BoxRecord r{text, caption, buttons, icon, 0};
        auto& script = headless::Script::get();
        // A scripted answer of 0 means none was given and yields the close answer. A nonzero
        // answer that fits no button is reported through fail and then also falls back to the
        // close answer.
        int answer = script.take_box(r);
        if (answer != 0 && !is_answer_of(buttons, answer))
            script.fail("scripted answer " + std::to_string(answer) + " does not fit the box \"" + text + "\"");
        return is_answer_of(buttons, answer) ? answer : close_answer(buttons);
    }
    return real_box(owner, text, caption, buttons, icon);
}

} // namespace platform
