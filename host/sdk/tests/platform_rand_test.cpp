#include <gtest/gtest.h>

#include "qvsdk/platform_rand.h"

// The well-known first values of the 15-bit generator after srand(1).
TEST(PlatformRand, GivesTheFifteenBitSequence) {
    PlatformRand r;
    EXPECT_EQ(r.rand(), 41);
    EXPECT_EQ(r.rand(), 18467);
    EXPECT_EQ(r.rand(), 6334);
    EXPECT_EQ(r.rand(), 26500);
    r.srand(1);
    EXPECT_EQ(r.rand(), 41);
    // Every value stays within 15 bits.
    for (int i = 0; i < 100000; ++i) ASSERT_LE(r.rand(), PLATFORM_RAND_MAX);
}
