// The program's pseudo-random draws.
//
// A linear congruential generator with a 32-bit state (state = state * 214013
// + 2531011, yielding bits 16 to 30), seeded from the millisecond tick count
// plus a running adder, so two seeds taken within one millisecond differ.
#pragma once

#include <cstdint>

namespace values {

class RandomGenerator {
public:
    // Seeds from tick count `t`: s = t + adder; adder += (s mod 256) + 100,
    // all modulo 2^32; the state becomes s. Returns s.
    uint32_t SeedFromTick(uint32_t t);

    // The next value from 0 to 32767.
    [[nodiscard]] int32_t Next();

    // A whole number from the inclusive range of the two bounds. A bound below
    // 0 counts as 0, swapped bounds give the same range, and equal bounds give
    // that bound without drawing.
    [[nodiscard]] int32_t Int(int32_t minimum, int32_t maximum);

    [[nodiscard]] uint32_t Adder() const { return adder_; }
    [[nodiscard]] uint32_t State() const { return state_; }

private:
    uint32_t adder_ = 0;
    uint32_t state_ = 1;
};

// The system's millisecond tick count, a 32-bit value that wraps around.
[[nodiscard]] uint32_t TickCount();

// Reseeds the program's generator from TickCount().
void RandomSeed();

// A draw from the program's generator; see RandomGenerator::Int.
[[nodiscard]] int32_t RandomInt(int32_t minimum, int32_t maximum);

}  // namespace values
