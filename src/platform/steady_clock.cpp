#include "platform/steady_clock.h"

#include <chrono>

uint32_t SteadyClock::milliseconds() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count()); // wraps, as the game expects
}
