// The modal about box.
#pragma once

namespace polytally {

void show_about();

} // namespace polytally
