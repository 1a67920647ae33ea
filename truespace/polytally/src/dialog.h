// The modeless "polytally" dialog: its fields, the exchange between fields
// and controls, and what its buttons and its unit list do.
#pragma once

#include <string>

#include "platform/dialog.h"
#include "scaling.h"

namespace polytally {

enum ControlId : int {
    IdArea = 1001,
    IdVolume = 1002,
    IdTarget = 1003,
    IdUnits = 1004,
    IdFetch = 1010,
    IdSetArea = 1011,
    IdSetVolume = 1012,
    IdClose = platform::IdCancel, // Escape and the close box close it too
};

class MeasureDialog {
public:
    // Field values, in the chosen unit.
    float area = 0;
    float volume = 0;
    float target = 1.0f;
    std::string unit = "Meters";

    // Opens the dialog (measuring at once when a polyhedron is selected);
    // false when the window cannot be made.
    bool open();
    void close();
    bool is_open() const;
    platform::Dialog* window() const { return m_dialog; }
    // Runs after the dialog closed itself (Close, Escape, close box).
    void on_closed(void (*handler)()) { m_on_closed = handler; }

    // save: controls -> fields, checking the target (false and a message,
    // fields unchanged, when it is not a number above 0); else fields -> controls.
    bool update_data(bool save);

    void fetch();
    void set_to_target(Target kind);
    void unit_changed();

private:
    void measure();
    void message(const char* text) const;
    platform::Dialog* m_dialog = nullptr;
    void (*m_on_closed)() = nullptr;
};

} // namespace polytally
