#pragma once
#include "platform/random_source.h"

#include <cstdint>
#include <random>

class MtRandomSource final : public RandomSource {
public:
    explicit MtRandomSource(uint32_t seed = 0) : m_engine(seed) {}
    void seed(uint32_t value) override { m_engine.seed(value); }
    int Random(int n) override;

private:
    std::mt19937 m_engine;
};
