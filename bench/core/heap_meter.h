// Counts live heap bytes through the global allocation functions, so the
// benchmark can report the peak memory of one call.
#pragma once

#include <cstddef>

namespace bench {

void reset_peak();
size_t peak_bytes();    // highest live bytes since reset_peak
size_t live_bytes();

}  // namespace bench
