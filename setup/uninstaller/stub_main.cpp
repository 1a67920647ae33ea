// The relaunch stub at the front of gelvo3d_ui.
#include "platform/desktop.h"
#include "stub.h"

int main() {
    if (!platform::init("gelvo3d_ui"))
        return 1;
    int code = setup::run_stub();
    platform::shutdown();
    return code;
}
