#include "platform/system_wall_clock.h"

qint64 SystemWallClock::msecsSinceEpoch() {
    return QDateTime::currentMSecsSinceEpoch();
}
