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

// The language of the boxes' buttons: the program's own. Spanish unless the
// program chooses otherwise at its start.
enum class BoxLanguage { Spanish, English };
void set_box_language(BoxLanguage language);
BoxLanguage box_language();

// The label of a box's button (IdOk, IdCancel, IdYes, IdNo, IdRetry) in that language.
const char* box_button_text(int answer);

} // namespace platform
