/*
 * Runs a modal about box from its template; OK, Escape or the close box end it, and other messages
 * return 0.
 */
#include "about.h"

#include "dialog_layout.h"

namespace polytally {

void show_about() {
    platform::dialog_box(nullptr, about_template(), [](platform::Dialog& d, platform::Message& m) -> std::intptr_t {
        if (m.kind == platform::MessageKind::Command && (m.id == platform::IdOk || m.id == platform::IdCancel)) {
            platform::end_dialog(&d, m.id);
            return 1;
        }
        return 0;
    });
}

} // namespace polytally
