// Message boxes: caption, text, buttons, icon; the answer is returned.
#pragma once

#include <string>

#include "platform/forward.h"

namespace platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Error, Question };

// Shows a modal box owned by owner (may be null) and returns IdOk, IdCancel,
// IdYes, IdNo or IdRetry. Closing the box answers IdCancel, or IdOk / IdNo
// when the box has no Cancel button.
int message_box(Window* owner, const std::string& text, const std::string& caption,
                Buttons buttons = Buttons::Ok, Icon icon = Icon::None);

} // namespace platform
