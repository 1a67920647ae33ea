// The reported Windows version, NT 4.0 unless a test asks for another.
#include "platform/version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/notices.h"

namespace platform {
namespace {

// Ignores case, so "NT" and "nt" both match; for any other word it returns false and leaves out
// unchanged.
bool parse_platform(const char* name, WindowsPlatform& out) {
    if (strcasecmp(name, "nt") == 0)
        out = WindowsPlatform::WindowsNT;
    else if (strcasecmp(name, "9x") == 0)
        out = WindowsPlatform::Windows9x;
    else if (strcasecmp(name, "win32s") == 0)
        out = WindowsPlatform::Win32s;
    else
        return false;
    return true;
}

bool parse_version(const char* text, WindowsVersion& out) {
    char name[16] = {};
    unsigned major = 0, minor = 0, build = 0;
    int used = 0;
    // %15s stops at whitespace and keeps room for name's terminator, and %n stores how far the
    // major.minor part reached without counting as a field: "nt 4.0.1381" gives 3 fields and used
    // pointing at ".1381".
    int fields = std::sscanf(text, " %15s %u.%u%n", name, &major, &minor, &used);
    if (fields != 3)
        return false;
    const char* rest = text + used;
    // The build after a second dot is optional; without one, build stays 0.
    if (*rest == '.') {
        int more = 0;
        if (std::sscanf(rest, ".%u%n", &build, &more) != 1)
            return false;
        rest += more;
    }
    while (*rest == ' ')
        ++rest;
    // Anything but trailing spaces, as in "nt 4.0 x", rejects the text; out is changed only after
    // every check passes.
    if (*rest != '\0' || !parse_platform(name, out.platform))
        return false;
    out.major = major;
    out.minor = minor;
    out.build = build;
    return true;
}

} // namespace

WindowsVersion windows_version() {
    WindowsVersion version;
    const char* text = std::getenv("GELVO_WINDOWS_VERSION");
    // An unset or empty variable yields the default-constructed version without a notice.
    if (!text || !*text)
        return version;
    WindowsVersion parsed;
    if (parse_version(text, parsed))
        return parsed;
    // Unreadable text does not fail the call: it raises one notice and the default version is
    // still returned.
    raise_system_notice(std::string("GELVO_WINDOWS_VERSION \"") + text +
                        "\" is not like \"nt 4.0\"; reporting NT 4.0.");
    return version;
}

} // namespace platform
