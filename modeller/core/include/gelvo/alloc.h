// Allocation through one hook, so out-of-memory paths can be tested.
//
// Core code allocates records and arrays with the helpers below instead of
// bare new / resize. Each helper asks alloc_permitted() first and also turns a
// real std::bad_alloc into a failed result. Tests arm a FailAllocations guard
// to make the n-th allocation from now (and optionally all later ones) fail.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace gelvo {

// Counts one allocation of `bytes`; false when fault injection says it fails.
bool alloc_permitted(size_t bytes);
// Allocations counted so far (for tests that first count, then fail each one).
long alloc_count();

// While alive, the allocation numbered `nth` (1 = the next one) fails, and
// every later one as well when `and_after` is set.
class FailAllocations {
public:
    explicit FailAllocations(long nth, bool and_after = false);
    ~FailAllocations();
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;
    // True when at least one allocation was made to fail.
    bool triggered() const;
};

// A new zero-initialised T, or nullptr.
template <class T, class... Args>
std::unique_ptr<T> try_make(Args&&... args) {
    if (!alloc_permitted(sizeof(T))) return nullptr;
    try {
        return std::make_unique<T>(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Resizes a vector; false (vector unchanged) on failure.
template <class T>
bool try_resize(std::vector<T>& v, size_t n) {
    if (n > v.capacity() && !alloc_permitted((n - v.size()) * sizeof(T))) return false;
    try {
        v.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

template <class T>
bool try_reserve(std::vector<T>& v, size_t n) {
    if (n <= v.capacity()) return true;
    if (!alloc_permitted((n - v.size()) * sizeof(T))) return false;
    try {
        v.reserve(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Makes room for one more element, growing geometrically; false on failure.
template <class T>
bool try_grow(std::vector<T>& v) {
    if (v.size() < v.capacity()) return true;
    return try_reserve(v, v.capacity() ? v.capacity() * 2 : 8);
}

// Appends one element; false (vector unchanged) on failure.
template <class T, class U>
bool try_push_back(std::vector<T>& v, U&& value) {
    if (!try_grow(v)) return false;
    v.push_back(std::forward<U>(value));
    return true;
}

}  // namespace gelvo
