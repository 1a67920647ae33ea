// The four entry points the host calls. Nothing thrown inside may cross
// into the host: each entry turns it into its failure value.
#include "plugin.h"

#define TSX_EXPORT extern "C" __attribute__((visibility("default")))

TSX_EXPORT int tsxGetData(char* name_buffer, int host_value) {
    try {
        return polytally::get_data(name_buffer, host_value);
    } catch (...) {
        return -1;
    }
}

TSX_EXPORT int tsxOnLeftClick() {
    try {
        return polytally::on_left_click();
    } catch (...) {
        return 0;
    }
}

TSX_EXPORT void tsxOnRightClick() {
    try {
        polytally::on_right_click();
    } catch (...) {
    }
}

TSX_EXPORT void tsxDeactivate() {
    try {
        polytally::deactivate();
    } catch (...) {
    }
}
