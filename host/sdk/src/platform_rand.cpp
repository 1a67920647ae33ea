/*
 * Steps a linear congruential state and returns its bits 16 to 30, from 0 to 32767.
 */
#include "qvsdk/platform_rand.h"

int PlatformRand::rand() {
    m_state = m_state * 214013u + 2531011u;
    return int((m_state >> 16) & 0x7FFFu);
}
