// Replacement global new/delete that keep a count of live bytes.
#include "heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Live bytes across all blocks from these operators, measured with malloc_usable_size, and the
// highest live value since the last reset_peak.
std::atomic<size_t> g_live{0}, g_peak{0};

void* allocate(size_t size) {
    // A zero-byte request is turned into a one-byte request, so new of size 0 still gets a real
    // block.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    // Counts the usable size, which can exceed the request. release subtracts the same measure, so
    // the total balances.
    const size_t now = g_live += malloc_usable_size(p);
    size_t peak = g_peak.load();
    // Raises the peak only while now is higher. A failed exchange reloads peak and retries, so a
    // concurrent allocation cannot lower it.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void release(void* p) {
    if (!p) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* aligned(size_t size, std::align_val_t align) {
    // aligned_alloc wants the size to be a multiple of the alignment; for example, 100 bytes at 64
    // becomes 128.
    void* p = std::aligned_alloc(size_t(align), (size + size_t(align) - 1) / size_t(align) * size_t(align));
    // Returns null rather than throwing, so the throwing and nothrow operators can each handle
    // failure their own way.
    if (!p) return nullptr;
    const size_t now = g_live += malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void* operator new(size_t size) { return allocate(size); }
void* operator new(size_t size, std::align_val_t a) {
    if (void* p = aligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return aligned(size, a); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { release(p); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

namespace bench {
// Sets the peak down to the current live count, so peak_bytes minus live_bytes taken now gives the
// growth after this point.
void reset_peak() { g_peak = g_live.load(); }
size_t peak_bytes() { return g_peak; }
size_t live_bytes() { return g_live; }
}  // namespace bench
