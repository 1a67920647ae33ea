/*
 * Lets one swappable hook veto allocations by size and caller name; with no hook, every request
 * passes.
 */
#include "meshpeek/Alloc.h"

#include <utility>

namespace meshpeek {

namespace {
AllocHook g_hook;
}

bool may_allocate(std::size_t bytes, const char* what) {
    return !g_hook || g_hook(bytes, what);
}

AllocHook set_alloc_hook(AllocHook hook) {
    return std::exchange(g_hook, std::move(hook));
}

}  // namespace meshpeek
