// gelvo3d_es: the modeller's installer.
#include "installer.h"
#include "platform/desktop.h"

int main() {
    // Exits with 1 before any window if the platform layer cannot start.
    if (!platform::init("gelvo3d_es"))
        return 1;
    int code = setup::run_installer();
    platform::shutdown();
    return code;
}
