#pragma once
#include "platform/clock.h"

class SteadyClock final : public Clock {
public:
    uint32_t milliseconds() override;
};
