/*
 * Provides interval intersection and the process-wide animation state: one lazily built TimeState
 * holds the range, the animate flag and a stack of flags that SuspendAnimate pushes and
 * ResumeAnimate pops, so the two calls must pair.
 */
#include "qvsdk/time.h"

#include <algorithm>
#include <vector>

// Empty inputs or ranges that do not overlap give an empty interval; 0..100 with 50..200 gives
// 50..100.
Interval& Interval::operator&=(const Interval& o) {
    if (Empty() || o.Empty()) return *this = Interval();
    const TimeValue s = std::max(m_start, o.m_start), e = std::min(m_end, o.m_end);
    if (s > e) return *this = Interval();
    m_start = s;
    m_end = e;
    return *this;
}

namespace {
struct TimeState {
    TimeValue start = 0, end = 100 * 160;
    bool animate = false;
    std::vector<bool> saved;  // states put aside by SuspendAnimate
};
TimeState& state() {
    static TimeState s;
    return s;
}
}  // namespace

int GetTicksPerFrame() { return 160; }
TimeValue GetAnimStart() { return state().start; }
TimeValue GetAnimEnd() { return state().end; }
void SetAnimRange(TimeValue start, TimeValue end) {
    state().start = start;
    state().end = end;
}
BOOL Animating() { return state().animate; }
void AnimateOn() { state().animate = true; }
void AnimateOff() { state().animate = false; }
void SuspendAnimate() {
    state().saved.push_back(state().animate);
    state().animate = false;
}
void ResumeAnimate() {
    if (state().saved.empty()) return;
    state().animate = state().saved.back();
    state().saved.pop_back();
}
