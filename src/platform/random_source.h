#pragma once
#include <cstdint>

// The game's one random generator.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(uint32_t value) = 0;
    // Uniform integer in 0..n-1; 0 when n <= 0.
    virtual int Random(int n) = 0;
};
