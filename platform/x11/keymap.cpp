/*
 * Maps X key symbols to the program's virtual-key numbers. Letters of either case, digits, F1 to
 * F12 and keypad digits are turned by their offset within the X range. Named keys go through a
 * switch, where each keypad navigation and editing key shares the number of its main-block key.
 * Any symbol not covered gives 0, which callers read as no virtual key.
 */
#include "keymap.h"

#include <X11/keysym.h>

#include "platform/keys.h"

namespace platform::x11 {

int virtual_key(KeySym s) {
    // Both cases land on the same key, so XK_c and XK_C both give vk::A + 2.
    if (s >= XK_a && s <= XK_z)
        return vk::A + int(s - XK_a);
    if (s >= XK_A && s <= XK_Z)
        return vk::A + int(s - XK_A);
    if (s >= XK_0 && s <= XK_9)
        return vk::Digit0 + int(s - XK_0);
    if (s >= XK_F1 && s <= XK_F12)
        return vk::F1 + int(s - XK_F1);
    // Keypad digits keep their own numbers, unlike keypad arrows and Home, which reuse the main
    // keys' numbers below.
    if (s >= XK_KP_0 && s <= XK_KP_9)
        return vk::Numpad0 + int(s - XK_KP_0);
    switch (s) {
    case XK_BackSpace: return vk::Back;
    // Tab and its left-tab symbol both give vk::Tab, so the Shift variant still reads as Tab.
    case XK_Tab: case XK_ISO_Left_Tab: return vk::Tab;
    case XK_Return: case XK_KP_Enter: return vk::Return;
    case XK_Shift_L: case XK_Shift_R: return vk::Shift;
    case XK_Control_L: case XK_Control_R: return vk::Control;
    case XK_Alt_L: case XK_Alt_R: return vk::Alt;
    case XK_Escape: return vk::Escape;
    case XK_space: return vk::Space;
    case XK_Prior: case XK_KP_Prior: return vk::PageUp;
    case XK_Next: case XK_KP_Next: return vk::PageDown;
    case XK_End: case XK_KP_End: return vk::End;
    case XK_Home: case XK_KP_Home: return vk::Home;
    case XK_Left: case XK_KP_Left: return vk::Left;
    case XK_Up: case XK_KP_Up: return vk::Up;
    case XK_Right: case XK_KP_Right: return vk::Right;
    case XK_Down: case XK_KP_Down: return vk::Down;
    case XK_Insert: case XK_KP_Insert: return vk::Insert;
    case XK_Delete: case XK_KP_Delete: return vk::Delete;
    case XK_KP_Multiply: return vk::Multiply;
    case XK_KP_Add: return vk::Add;
    case XK_KP_Separator: return vk::Separator;
    case XK_KP_Subtract: return vk::Subtract;
    case XK_KP_Decimal: return vk::Decimal;
    case XK_KP_Divide: return vk::Divide;
    // Every symbol not listed returns 0, including modifier keys other than Shift, Control and
    // Alt.
    default: return 0;
    }
}

} // namespace platform::x11
