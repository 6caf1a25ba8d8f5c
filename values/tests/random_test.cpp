#include "values/random.h"

#include <gtest/gtest.h>

#include <set>

namespace values {
namespace {

// The generator seeded with 1, as the classic C library rand() starts.
RandomGenerator SeededWithOne() {
    RandomGenerator generator;
    generator.SeedFromTick(1);  // the adder is 0, so the seed is the tick itself
    return generator;
}

TEST(RandomGenerator, ReproducesTheLinearCongruentialSequence) {
    RandomGenerator generator = SeededWithOne();
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int32_t value : expected)
        EXPECT_EQ(generator.Next(), value);
}

TEST(RandomGenerator, SeedAdderGrowsOnEveryCall) {
    RandomGenerator generator;
    EXPECT_EQ(generator.SeedFromTick(1000), 1000u);
    EXPECT_EQ(generator.Adder(), 1000u % 256 + 100);          // 232 + 100
    EXPECT_EQ(generator.SeedFromTick(1000), 1000u + 332u);    // same tick, another seed
    EXPECT_EQ(generator.Adder(), 332u + (1332u % 256) + 100);
}

TEST(RandomGenerator, SeedWrapsModulo2To32) {
    RandomGenerator generator;
    (void)generator.SeedFromTick(0xFFFFFFFFu);               // adder becomes 255 + 100
    EXPECT_EQ(generator.SeedFromTick(0xFFFFFFFFu), 354u);    // 0xFFFFFFFF + 355 wraps
    EXPECT_EQ(generator.State(), 354u);
}

TEST(RandomGenerator, TwoSeedsInOneMillisecondDrawDifferently) {
    RandomGenerator generator;
    (void)generator.SeedFromTick(5000);
    const int32_t first[] = {generator.Int(1, 20), generator.Int(1, 99), generator.Int(1, 99)};
    (void)generator.SeedFromTick(5000);
    const int32_t second[] = {generator.Int(1, 20), generator.Int(1, 99), generator.Int(1, 99)};
    EXPECT_NE(std::vector<int32_t>(std::begin(first), std::end(first)),
              std::vector<int32_t>(std::begin(second), std::end(second)));
}

TEST(RandomGenerator, IntMapsTheDrawIntoTheRange) {
    RandomGenerator generator = SeededWithOne();
    EXPECT_EQ(generator.Int(1, 20), 1 + 41 % 20);
    EXPECT_EQ(generator.Int(1, 99), 1 + 18467 % 99);
    EXPECT_EQ(generator.Int(20, 1), 1 + 6334 % 20);   // swapped bounds
    EXPECT_EQ(generator.Int(-5, 3), 0 + 26500 % 4);   // a negative bound counts as 0
}

TEST(RandomGenerator, EqualBoundsDrawNothing) {
    RandomGenerator generator = SeededWithOne();
    EXPECT_EQ(generator.Int(5, 5), 5);
    EXPECT_EQ(generator.Int(-3, -8), 0);
    EXPECT_EQ(generator.Next(), 41);  // the sequence did not move
}

TEST(RandomGenerator, CoversEveryValueAndNoOther) {
    RandomGenerator generator;
    std::set<int32_t> prefixes, percentages;
    for (uint32_t tick = 0; tick < 5000; ++tick) {
        (void)generator.SeedFromTick(tick);
        prefixes.insert(generator.Int(1, 20));
        percentages.insert(generator.Int(1, 99));
    }
    EXPECT_EQ(prefixes.size(), 20u);
    EXPECT_EQ(*prefixes.begin(), 1);
    EXPECT_EQ(*prefixes.rbegin(), 20);
    EXPECT_EQ(percentages.size(), 99u);
    EXPECT_EQ(*percentages.begin(), 1);
    EXPECT_EQ(*percentages.rbegin(), 99);
}

TEST(ProgramGenerator, BackToBackSeedsDiffer) {
    // Two reseeds that almost certainly read the same millisecond still give
    // different batches, because the adder moves the seed.
    RandomSeed();
    const int32_t a1 = RandomInt(0, 32767), a2 = RandomInt(0, 32767);
    RandomSeed();
    const int32_t b1 = RandomInt(0, 32767), b2 = RandomInt(0, 32767);
    EXPECT_FALSE(a1 == b1 && a2 == b2);
}

}  // namespace
}  // namespace values
