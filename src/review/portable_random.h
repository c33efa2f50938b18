#pragma once
#include <cmath>
#include <cstdint>

// Draws that are the same numbers from every standard library and machine (std's distributions
// differ between libraries): a splitmix64 sequence, for the fit's fixed seed and the simulations.
class PortableRandom {
public:
    explicit PortableRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double normal() {
        const double u = 1 - uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * uniform());
    }

private:
    std::uint64_t m_state;
};
