/*
 * One function-local generator, built on first use, stands behind both RandomSeed and RandomInt,
 * so a reseed changes the draws of later RandomInt calls. Without a reseed the draws follow from
 * the fixed initial state.
 */
#include "values/random.h"

#include <algorithm>
#include <chrono>

namespace values {

namespace {

RandomGenerator& ProgramGenerator() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace

uint32_t RandomGenerator::SeedFromTick(uint32_t t) {
    const uint32_t seed = t + adder_;  // unsigned arithmetic wraps modulo 2^32
    // The adder grows by 100 to 355, so tick 1000 taken twice seeds 1000 and then 1332.
    adder_ += (seed % 256u) + 100u;
    state_ = seed;
    return seed;
}

int32_t RandomGenerator::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFFu);
}

int32_t RandomGenerator::Int(int32_t minimum, int32_t maximum) {
    minimum = std::max(minimum, 0);
    maximum = std::max(maximum, 0);
    const int32_t lo = std::min(minimum, maximum);
    const int32_t hi = std::max(minimum, maximum);
    if (lo == hi)
        return lo;
    // Neither bound is negative after the clamping, so bounds 0 and 2147483647 make span + 1 equal
    // 2^31, which uint32_t holds and int32_t does not.
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
    const uint32_t r = static_cast<uint32_t>(Next());
    return static_cast<int32_t>(static_cast<uint32_t>(lo) + r % (span + 1u));
}

uint32_t TickCount() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void RandomSeed() {
    ProgramGenerator().SeedFromTick(TickCount());
}

int32_t RandomInt(int32_t minimum, int32_t maximum) {
    return ProgramGenerator().Int(minimum, maximum);
}

}  // namespace values
