// Failed internal checks of plug-ins: recorded, printed, and execution goes on.
#pragma once

#include <string>
#include <vector>

struct AssertReport {
    int line;
    std::string file;
};

// Reports a failed check at (line, source name). Never aborts. Any thread
// may call it (and the functions below).
void assert1(int line, const char* file);

// A copy of the reports so far, oldest first; the host shows them and tests
// inspect them.
std::vector<AssertReport> assert_reports();
void clear_assert_reports();
// When false, reports are only recorded (tests and fuzzing keep stderr quiet).
void set_assert_printing(bool on);
