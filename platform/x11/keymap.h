// X key symbols to the classic virtual-key numbers.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

// 0 when the key has no virtual-key number.
int virtual_key(KeySym sym);

} // namespace platform::x11
