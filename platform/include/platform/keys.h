// Virtual-key numbers as the classic desktop programs know them.
#pragma once

namespace platform::vk {

inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48; // '0'..'9' are 48..57
inline constexpr int A = 65;      // 'A'..'Z' are 65..90
inline constexpr int Numpad0 = 96; // keypad digits 96..105
inline constexpr int Multiply = 106;
inline constexpr int Add = 107;
inline constexpr int Separator = 108;
inline constexpr int Subtract = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
inline constexpr int F1 = 112; // F1..F12 are 112..123

// Lower-case letters map onto the upper-case key codes, so letter('c') is 2 + 65 = 67; any other
// character comes back as its own value, which for digits and capitals already is the key code
// ('7' gives 55, 'Q' gives 81).
constexpr int letter(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + A : c; }
// Counts from one: function_key(1) is F1 (112) and function_key(12) is 112 + 11 = 123.
constexpr int function_key(int n) { return F1 + n - 1; }

} // namespace platform::vk
