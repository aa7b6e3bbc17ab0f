#pragma once
// Windows virtual-key codes for Qt's key codes, as the window's key handler
// reads them (F2 113, F5 116, F7 118, Esc 27, Enter 13, Tab 9, ...).

#include <Qt>

namespace quenlith {

namespace vk {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
                     Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
                     Left = 37, Up = 38, Right = 39, Down = 40, Snapshot = 44, Insert = 45, Delete = 46,
                     F1 = 112, F2 = 113, F5 = 116, F7 = 118;
} // namespace vk

// The virtual-key code of a key; 0 for a key that has none. Keys of the
// numeric keypad (KeypadModifier) give the keypad codes. Shifted symbols give
// the code of their key on a US keyboard ("!" is the key "1").
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace quenlith
