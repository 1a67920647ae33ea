// Allocation fault injection: one counter shared by every core allocation.
#include "gelvo/alloc.h"

namespace gelvo {
namespace {

long g_count = 0;
long g_fail_at = 0;  // allocation number that fails; 0 = none
bool g_fail_after = false;
bool g_triggered = false;

}  // namespace

bool alloc_permitted(size_t) {
    ++g_count;
    if (g_fail_at == 0) return true;
    if (g_count == g_fail_at || (g_fail_after && g_count > g_fail_at)) {
        g_triggered = true;
        return false;
    }
    return true;
}

long alloc_count() { return g_count; }

FailAllocations::FailAllocations(long nth, bool and_after) {
    g_fail_at = g_count + nth;
    g_fail_after = and_after;
    g_triggered = false;
}

FailAllocations::~FailAllocations() {
    g_fail_at = 0;
    g_fail_after = false;
}

bool FailAllocations::triggered() const { return g_triggered; }

}  // namespace gelvo
