// Time in ticks (160 per frame, 4800 per second), validity intervals and the
// host's animate mode and animation range.
#pragma once

#include "qvsdk/base.h"

constexpr TimeValue TIME_NegInfinity = -0x7FFFFFFF;
constexpr TimeValue TIME_PosInfinity = 0x7FFFFFFF;
constexpr TimeValue TIME_TICKSPERSEC = 4800;

class Interval {
public:
    constexpr Interval() : m_start(TIME_NegInfinity), m_end(TIME_NegInfinity) {}  // empty
    constexpr Interval(TimeValue s, TimeValue e) : m_start(s), m_end(e) {}
    TimeValue Start() const { return m_start; }
    TimeValue End() const { return m_end; }
    void Set(TimeValue s, TimeValue e) { m_start = s; m_end = e; }
    void SetInfinite() { *this = Interval(TIME_NegInfinity, TIME_PosInfinity); }
    void SetEmpty() { *this = Interval(); }
    void SetInstant(TimeValue t) { *this = Interval(t, t); }
    bool Empty() const { return m_start == TIME_NegInfinity && m_end == TIME_NegInfinity; }
    BOOL InInterval(TimeValue t) const { return !Empty() && t >= m_start && t <= m_end; }
    // Intersection; disjoint intervals give the empty one.
    Interval& operator&=(const Interval& o);
    Interval operator&(const Interval& o) const { Interval r = *this; return r &= o; }
    bool operator==(const Interval&) const = default;

private:
    TimeValue m_start, m_end;
};

inline const Interval FOREVER(TIME_NegInfinity, TIME_PosInfinity);
inline const Interval NEVER;

int GetTicksPerFrame();
TimeValue GetAnimStart();
TimeValue GetAnimEnd();
void SetAnimRange(TimeValue start, TimeValue end);

// Animate mode: while on, setting a value at a time makes a key there.
// SuspendAnimate puts the mode aside and switches it off; ResumeAnimate
// brings the put-aside mode back. They nest.
BOOL Animating();
void AnimateOn();
void AnimateOff();
void SuspendAnimate();
void ResumeAnimate();
