// What the host can see and do of a plug-in's dialog through the window
// layer: its fields as "label: value" pairs and a user's clicks and typing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"

namespace tshost {

// The open top-level dialog with that caption, or null.
platform::Dialog* find_dialog(const std::string& caption);

// Each static label followed by an edit box or a list, with the control's text.
std::vector<std::pair<std::string, std::string>> dialog_fields(platform::Dialog* dialog);

// The user's actions; false when the dialog has no such control.
bool press_button(platform::Dialog* dialog, const std::string& label);
bool type_into(platform::Dialog* dialog, const std::string& label, const std::string& text);
bool choose_in_list(platform::Dialog* dialog, const std::string& label, const std::string& item);

// Handles everything queued without waiting.
void pump_messages();

} // namespace tshost
