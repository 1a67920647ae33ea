// The C library rand of the host platform the plug-ins were written for:
// 15-bit results (0 ... PLATFORM_RAND_MAX), seeded like srand. The native C
// library's rand runs to 2^31 - 1 on this system, so plug-ins that divide by
// 32767 take their values from here. Each generator holds its own state.
#pragma once

#include <cstdint>

constexpr int PLATFORM_RAND_MAX = 32767;

class PlatformRand {
public:
    explicit PlatformRand(uint32_t seed = 1) : m_state(seed) {}
    // As srand: the sequence restarts from seed.
    void srand(uint32_t seed) { m_state = seed; }
    // As rand: state = state * 214013 + 2531011 (32-bit wrap-around), the
    // result bits 16 to 30 of the new state.
    int rand();

private:
    uint32_t m_state;
};
