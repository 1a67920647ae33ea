// The real uninstaller, run from its copy in the Windows Temp folder.
#include "platform/desktop.h"
#include "uninstaller.h"

int main() {
    if (!platform::init("gelvo3d_ui"))
        return 1;
    int code = setup::run_uninstaller();
    platform::shutdown();
    return code;
}
