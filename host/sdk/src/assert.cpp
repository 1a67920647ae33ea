#include "qvsdk/assert.h"

#include <cstdio>
#include <mutex>

namespace {
// Worker threads (the Blur filter's) report too: one lock over the record
// and the printing, so lines never interleave.
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<AssertReport>& reports() {
    static std::vector<AssertReport> r;
    return r;
}
bool g_print = true;
}  // namespace

void assert1(int line, const char* file) {
    const std::lock_guard<std::mutex> hold(lock());
    reports().push_back({line, file ? file : ""});
    if (g_print) std::fprintf(stderr, "assert1: check failed at line %d of %s\n", line, file ? file : "?");
}

std::vector<AssertReport> assert_reports() {
    const std::lock_guard<std::mutex> hold(lock());
    return reports();
}

void clear_assert_reports() {
    const std::lock_guard<std::mutex> hold(lock());
    reports().clear();
}

void set_assert_printing(bool on) {
    const std::lock_guard<std::mutex> hold(lock());
    g_print = on;
}
