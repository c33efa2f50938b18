#pragma once
#include "platform/wall_clock.h"

class SystemWallClock final : public WallClock {
public:
    qint64 msecsSinceEpoch() override;
};
