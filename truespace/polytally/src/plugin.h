// The plug-in's state between the host's calls: the host value, whether it
// is active, and its one dialog. The exports call these.
#pragma once

#include "dialog.h"

namespace polytally {

int get_data(char* name_buffer, int host_value);
int on_left_click();
void on_right_click();
void deactivate();

bool is_active();
int host_value();
MeasureDialog& measure_dialog();

} // namespace polytally
