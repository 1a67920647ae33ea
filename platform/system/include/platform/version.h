// The Windows version the layer reports to programs that check it.
#pragma once

#include <string>

namespace platform {

// Platform ids with their classic numbers.
enum class WindowsPlatform { Win32s = 0, Windows9x = 1, WindowsNT = 2 };

struct WindowsVersion {
    WindowsPlatform platform = WindowsPlatform::WindowsNT;
    unsigned major = 4;
    unsigned minor = 0;
    unsigned build = 1381;
};

// NT 4.0 unless $GELVO_WINDOWS_VERSION says otherwise, for tests:
// "nt 4.0", "nt 3.51", "nt 5.0.2195", "9x 4.10", "win32s 3.1". A value that
// cannot be read gives the default and a system notice.
WindowsVersion windows_version();

} // namespace platform
