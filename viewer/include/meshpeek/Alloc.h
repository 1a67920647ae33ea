// Allocation gate for the viewer's growing arrays: lets tests make a chosen
// allocation fail so the out-of-memory paths run without exhausting memory.
#pragma once

#include <cstddef>
#include <functional>

namespace meshpeek {

// Returns false when the hook refuses an allocation of `bytes` for `what`.
bool may_allocate(std::size_t bytes, const char* what);

// Installs a hook (empty function: allow everything). Returns the old one.
using AllocHook = std::function<bool(std::size_t bytes, const char* what)>;
AllocHook set_alloc_hook(AllocHook hook);

}  // namespace meshpeek
