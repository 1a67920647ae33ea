/*
 * Implements the host entry points over one State holding the host value, the active flag and the
 * dialog. get_data checks the host version and writes the plug-in name; a left click opens the
 * dialog and marks the plug-in active, while the dialog's close callback or deactivate clears that
 * flag.
 */
#include "plugin.h"

#include <cstring>

#include "about.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "texts.h"
#include "tsx/tsxapi.h"

namespace polytally {

namespace {

struct State {
    int host_value = 0;
    bool active = false;
    MeasureDialog dialog;
};

State& state() {
    // A function-local static, made on first use, so it exists whichever entry point runs first.
    static State s;
    return s;
}

// Version 3.1 or later (310 in the host's numbering).
bool host_recent_enough() {
    int major = 0, minor = 0, sub = 0;
    tsxGetTsVersionNbrs(&major, &minor, &sub);
    // E.g. 3.0 fails while 3.1 and 4.0 pass.
    return major > 3 || (major == 3 && minor >= 1);
}

} // namespace

int get_data(char* name_buffer, int host_value) {
    platform::init();
    platform::set_box_language(platform::BoxLanguage::English);
    if (!host_recent_enough()) {
        platform::message_box(nullptr, text::kTooOld, text::kCaption, platform::Buttons::Ok, platform::Icon::Error);
        return -1;
    }
    if (name_buffer) {
        std::strncpy(name_buffer, text::kName, TSX_NAME_BUFFER_SIZE - 1);
        // strncpy leaves no terminator when the name fills the buffer, so the last byte is set.
        name_buffer[TSX_NAME_BUFFER_SIZE - 1] = '\0';
    }
    state().host_value = host_value;
    return 0;
}

int on_left_click() {
    platform::init();
    State& s = state();
    // A captureless lambda, so it converts to the plain function pointer the dialog stores.
    s.dialog.on_closed([] { state().active = false; });
    if (s.dialog.open())
        s.active = true;
    return 0;
}

void on_right_click() {
    platform::init();
    show_about();
}

void deactivate() {
    State& s = state();
    // Deactivating while inactive does nothing, so the dialog is closed at most once here.
    if (!s.active)
        return;
    s.active = false;
    s.dialog.close();
}

bool is_active() { return state().active; }
int host_value() { return state().host_value; }
MeasureDialog& measure_dialog() { return state().dialog; }

} // namespace polytally
