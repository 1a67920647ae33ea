// The setup programs' pictures, drawn in code: the backdrop tile (FONDO), the
// title banner (TITULO) and the picture of the last dialog.
#pragma once

#include "platform/bitmap.h"

namespace setup {

platform::Bitmap draw_fondo();
platform::Bitmap draw_titulo();
platform::Bitmap draw_congratulations();

} // namespace setup
