#include "qvsdk/assert.h"

#include <cstdio>

namespace {
std::vector<AssertReport>& reports() {
    static std::vector<AssertReport> r;
    return r;
}
bool g_print = true;
}  // namespace

void assert1(int line, const char* file) {
    reports().push_back({line, file ? file : ""});
    if (g_print) std::fprintf(stderr, "assert1: check failed at line %d of %s\n", line, file ? file : "?");
}

const std::vector<AssertReport>& assert_reports() { return reports(); }
void clear_assert_reports() { reports().clear(); }
void set_assert_printing(bool on) { g_print = on; }
