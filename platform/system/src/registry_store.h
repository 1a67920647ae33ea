// Loading and changing the registry file: lock, re-read, change, replace.
#pragma once

#include <functional>

#include "platform/registry.h"
#include "registry_tree.h"

namespace platform::detail {

// Reads the current registry (a missing file gives the seeded defaults, a
// damaged one is put aside with a notice and gives them too).
void load_registry(RegTree& tree);

// Runs `change` on the freshly read registry under the exclusive lock. When
// it returns Ok and sets `changed`, the file is replaced; a failed write
// turns the status into IoError.
RegStatus change_registry(const std::function<RegStatus(RegTree&, bool& changed)>& change);

} // namespace platform::detail
