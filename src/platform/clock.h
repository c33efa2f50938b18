#pragma once
#include <cstdint>

// Millisecond clock that wraps at 2^32; callers compare readings by difference only.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t milliseconds() = 0;
};
